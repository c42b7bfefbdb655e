// Generation through velmora-cli on the shop model (2,000 objects of 20 properties): one
// per-object strategy writing a C# class per object and one whole-model strategy writing the
// DDL, beside a Jinja2 script writing the same files from the same model exported to JSON.
// Both are whole program runs (start, model load, rendering, files); the best of three counts.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/file_text.h"
#include "bench/private_registry.h"
#include "bench/shop_model.h"
#include "components/storage/storage.h"

namespace {

using namespace velmora::bench;

// Each command runs three times and the fastest run counts.
constexpr int kRepeats = 3;

// Best wall time of a shell command, in milliseconds; -1 when it fails.
double best_ms(const std::string& command) {
    // Starts above any real time, so the first run always becomes the best.
    double best = 1e300;
    for (int i = 0; i < kRepeats; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        // A non-zero status ends the repeats at once and returns -1, which main reports as a
        // failed run.
        if (std::system(command.c_str()) != 0) return -1;
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

// The strategy group "bench": classes\*.cs from the class template, schema.sql from the DDL.
void add_strategies(Fixture& f) {
    ComPtr<ISysTemplateList> templates;
    f.manager->get_SysTemplateList(templates.out());
    ComPtr<ISysStrategyGrpList> groups;
    f.manager->get_SysStrategyGrpList(groups.out());
    ComPtr<ISysStrategyGrp> group;
    check(groups->New(group.out()), "New group");
    group->put_Name(text(u"bench").get());
    ComPtr<ISysStrategyList> strategies;
    group->get_SysStrategyList(strategies.out());
    // The strategies refer to the model, map rule and templates by identifier, so the fixture's
    // model and rule get the fixed identifiers {MODEL} and {RULE} first.
    f.model->put_SysModelID(text(u"{MODEL}").get());
    f.rule->put_SysMapRuleID(text(u"{RULE}").get());
    const std::pair<const char16_t*, const char16_t*> plan[] = {{kClassTemplate, u"classes\\*.cs"},
                                                                {kDdlTemplate, u"schema.sql"}};
    int n = 0;
    for (const auto& [body, path] : plan) {
        ComPtr<ISysTemplate> t;
        check(templates->New(t.out()), "New template");
        // n counts from 0, so the class template gets {T0} and the DDL template {T1}, each
        // strategy naming its own.
        const std::u16string id = u"{T" + velmora::com::from_utf8(std::to_string(n++)) + u"}";
        t->put_SysTemplateID(text(id).get());
        t->put_Template(text(body).get());
        ComPtr<ISysStrategy> s;
        check(strategies->New(s.out()), "New strategy");
        s->put_SysModelID(text(u"{MODEL}").get());
        s->put_SysMapRuleID(text(u"{RULE}").get());
        s->put_SysTemplateID(text(id).get());
        s->put_Path(text(path).get());
    }
}

void save(const Fixture& f, const std::filesystem::path& file) {
    // Writes the whole manager, the strategy group included, so velmora-cli reads the model and
    // finds the group "bench" in the saved file.
    auto files = velmora::com::create_instance<IFileManager>(velmora::storage::CLSID_FileManager);
    ComPtr<IStorageDocument> document;
    check(files->CreateDocument(text(file.string()).get(), document.out()), "CreateDocument");
    check(files->WriteModel(f.manager.get(), document.get(), VARIANT_TRUE), "WriteModel");
}

}  // namespace

int main() {
    // setenv changes this process's environment, which the commands started by std::system
    // inherit, so both programs run under the same locale.
    setenv("LC_ALL", "C.UTF-8", 1);
    velmora::bench::PrivateRegistry registry(TABULON_LIBRARY);
    // The registry file is named in VELMORA_REGISTRY, which the spawned velmora-cli inherits;
    // storage and the mapping engine must be registered into it as well as the store.
    if (!registry.ok() || !registry.add(STORAGE_LIBRARY) || !registry.add(MAPENGINE_LIBRARY)) {
        std::fprintf(stderr, "could not register the components\n");
        return 1;
    }
    Fixture f = make_fixture();
    add_strategies(f);
    const std::filesystem::path dir = registry.dir();
    save(f, dir / "shop.vmd");
    write(dir / "model.json", f.json);
    write(dir / "class.j2", kJinjaClass);
    write(dir / "ddl.j2", kJinjaDdl);
    // Each side writes into its own directory, so outputs can be compared file by file at the same
    // relative paths.
    for (const char* out : {"ours", "jinja"}) std::filesystem::create_directories(dir / out);

    // The program's standard output is discarded, so console printing is not part of what is
    // compared with the peer.
    const double ours = best_ms(std::string(CLI_TOOL) + " generate " + (dir / "shop.vmd").string() +
                                " --group bench --out " + (dir / "ours").string() + " > /dev/null");
    const std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    const double theirs = best_ms(python + " " GENERATE_PEER " " + (dir / "model.json").string() + " " +
                                  (dir / "class.j2").string() + " " + (dir / "ddl.j2").string() + " " +
                                  (dir / "jinja").string());
    if (ours < 0 || theirs < 0) {
        std::fprintf(stderr, "a run failed (velmora-cli %s, Jinja2 peer %s)\n", ours < 0 ? "failed" : "ok",
                     theirs < 0 ? "failed (is python3-jinja2 installed?)" : "ok");
        return 1;
    }
    int files = 0;
    bool same = true;
    // Walks every regular file velmora-cli wrote and compares it byte for byte with the file at
    // the same relative path under jinja; only the first difference is printed, but every file is
    // counted.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir / "ours")) {
        if (!entry.is_regular_file()) continue;
        ++files;
        const auto relative = std::filesystem::relative(entry.path(), dir / "ours");
        if (read(entry.path()) != read(dir / "jinja" / relative)) {
            if (same) std::fprintf(stderr, "differs: %s\n", relative.string().c_str());
            same = false;
        }
    }
    std::printf("velmora-cli generate: %d objects x %d properties, %d files, identical to Jinja2's: %s\n", kObjects,
                kProperties, files, same ? "yes" : "NO");
    // Files per second is files / ms × 1000; for example 2,001 files in 500.0 ms print 4002
    // files/s.
    std::printf("  velmora-cli  %8.1f ms   %8.0f files/s\n", ours, files / ours * 1000);
    std::printf("  Jinja2       %8.1f ms   %8.0f files/s\n", theirs, files / theirs * 1000);
    std::printf("  ratio (Jinja2 time / ours) %.2fx; best of %d whole program runs each\n", theirs / ours, kRepeats);
    // Exit status 2 marks differing outputs, apart from status 1 for a run that failed.
    return same ? 0 : 2;
}
