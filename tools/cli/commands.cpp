/*
 * Implements the velmora-cli commands that work on one model file. Each command opens the file
 * through model_file, then either finds a strategy group or model by its exact Name or its
 * identifier (letter case ignored) and hands it to code generation or schema import, or walks
 * every entity list to count entities by kind. Progress goes to standard output and failures to
 * standard error. Each returns the exit code: 0 on success, 1 when the named item is missing or
 * the work fails. generate and check keep their manager until exit; import_schema holds its own
 * and saves the file only after a successful import.
 */
#include "tools/cli/commands.h"

#include <cstdio>
#include <functional>
#include <type_traits>

#include "codegen/generation_run.h"
#include "reverse/db_access.h"
#include "platform/com/ansi_text.h"
#include "platform/com/bstr.h"
#include "platform/com/error.h"
#include "store/kind_walk.h"
#include "store/list_items.h"
#include "tools/cli/model_file.h"

namespace velmora::cli {

namespace {

using velmora::com::Bstr;
using velmora::com::check;
using velmora::com::ComPtr;

void print_line(std::u16string_view line) { std::printf("%s\n", velmora::com::to_utf8(line).c_str()); }

// A failure goes to standard error, everything else to standard output.
void print_log_line(std::u16string_view line) {
    using namespace velmora::codegen;
    // A log line is a failure only if it starts with one of these three codegen prefixes; all
    // other lines, progress included, go to standard output.
    for (std::u16string_view failure : {kLogMissingFolder, kLogOutside, kLogFailed})
        if (line.starts_with(failure)) {
            // Flushing standard output first keeps the lines in the order they were produced when
            // both streams go to the same terminal or file.
            std::fflush(stdout);
            std::fprintf(stderr, "%s\n", velmora::com::to_utf8(line).c_str());
            return;
        }
    print_line(line);
}

bool same_ignoring_case(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only ASCII A–Z are folded, by adding 32 ('A' 0x41 becomes 'a' 0x61); any other
        // character, accented letters included, must match exactly.
        auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The entity of a list whose name is wanted, or whose identifier is, ignoring letter case.
template <class Item, class List>
ComPtr<Item> find_named(List* list, HRESULT (STDMETHODCALLTYPE Item::*get_name)(BSTR*),
                        HRESULT (STDMETHODCALLTYPE Item::*get_id)(BSTR*), const std::u16string& wanted) {
    return tabulon::for_each_item<Item>(list, [&](Item* item) {
        Bstr name, id;
        check((item->*get_name)(name.out()));
        check((item->*get_id)(id.out()));
        // The Name must match exactly, case included; only the identifier is compared ignoring
        // case. So "abc" finds an item whose identifier is "ABC", but not one whose Name is "ABC".
        return name.view() == wanted || same_ignoring_case(id.view(), wanted);
    });
}

ComPtr<ISysStrategyGrp> find_group(ITabulonManager* manager, const std::u16string& wanted) {
    ComPtr<ISysStrategyGrpList> groups;
    check(manager->get_SysStrategyGrpList(groups.out()));
    return find_named(groups.get(), &ISysStrategyGrp::get_Name, &ISysStrategyGrp::get_SysStrategyGrpID, wanted);
}


// Entities of each kind below a list and its entities' child lists, counted by object type.
struct Counts {
    // One counter per object kind, indexed by KindOf<Item>::type, every counter starting at zero.
    long of[tabulon::kKindCount] = {};
};

template <class Item>
void count_list(typename tabulon::KindOf<Item>::List* list, Counts& counts) {
    tabulon::for_each_item<Item>(list, [&](Item* item) {
        ++counts.of[tabulon::KindOf<Item>::type];
        // Recurses into every child list of each item. The tag's pointee type names the item kind
        // of that child list, so entities at any depth are counted under their own kind.
        tabulon::for_each_child_list(item, check, [&](auto* children, auto* tag) {
            count_list<std::remove_pointer_t<decltype(tag)>>(children, counts);
        });
    });
}

}  // namespace

ComPtr<ISysModel> find_model(ITabulonManager* manager, const std::u16string& wanted) {
    ComPtr<ISysModelList> models;
    check(manager->get_SysModelList(models.out()));
    return find_named(models.get(), &ISysModel::get_SysModelName, &ISysModel::get_SysModelID, wanted);
}

int generate(const std::string& model, const std::string& group_name, const std::string& out) {
    // The manager is kept until the process ends, so this raw pointer stays valid for the whole
    // command.
    ITabulonManager* manager = open_model_until_exit(model);
    const auto group = find_group(manager, velmora::com::from_utf8(group_name));
    if (!group) {
        std::fprintf(stderr, "velmora-cli: %s holds no strategy group named %s\n", model.c_str(), group_name.c_str());
        return 1;
    }
    const auto outcome =
        velmora::codegen::run_generation(manager, group.get(), velmora::com::from_utf8(out), print_log_line);
    // Any outcome other than Completed gives exit code 1, even though the log has already been
    // printed.
    return outcome == velmora::codegen::RunOutcome::Completed ? 0 : 1;
}

int import_schema(const std::string& model_file, const std::string& model_name, const std::string& connection,
                  const std::vector<std::string>& schemas) {
    const auto manager = open_model(model_file);
    const auto model = find_model(manager.get(), velmora::com::from_utf8(model_name));
    if (!model) {
        std::fprintf(stderr, "velmora-cli: %s holds no model named %s\n", model_file.c_str(), model_name.c_str());
        return 1;
    }
    velmora::reverse::TReserveEngineer engineer;
    engineer.ConnectionString = velmora::com::from_utf8(connection);
    for (const std::string& schema : schemas) engineer.Schemas.push_back(velmora::com::from_utf8(schema));
    const bool imported = engineer.ImportSchema(model.get());
    // The engine is disconnected whether or not the import worked, before any error is reported.
    engineer.Disconnect();
    if (!imported) {
        std::fprintf(stderr, "%s\n%s\n", velmora::com::to_utf8(u"反向导入失败!").c_str(),
                     velmora::com::to_utf8(engineer.LastError).c_str());
        return 1;
    }
    // The file is written only after a successful import; on failure the command returns before
    // this point and the file on disk is left as it was.
    save_model(manager.get(), model_file);
    print_line(u"反向导入成功!");
    // Tables whose columns could not be read were imported without properties; say which.
    for (const auto& failure : engineer.QueryFailures)
        std::fprintf(stderr, "velmora-cli: %s\n", velmora::com::to_utf8(failure).c_str());
    return 0;
}

int check_model(const std::string& model) {
    ITabulonManager* manager = open_model_until_exit(model);
    Counts counts;
    // Visits each top-level list of the manager. count_list counts its entities and everything
    // below them.
    tabulon::for_each_top_list(manager, check, [&](auto* list, auto* tag) {
        count_list<std::remove_pointer_t<decltype(tag)>>(list, counts);
    });
    // Prints one line per kind, kinds with no entities included, as "<kind name> <count>".
    for (int k = 0; k < tabulon::kKindCount; ++k) std::printf("%s %ld\n", tabulon::kKindNames[k], counts.of[k]);
    return 0;
}

}  // namespace velmora::cli
