/*
 * Expands each strategy of a group through the mapping engine and writes the results below an
 * output folder, logging every step. run_generation checks that the folder exists, then builds a
 * Run, which trims the folder, opens a FolderWriter on it, creates the engine and fetches the
 * manager's template, map rule and model lists. For each strategy, Run looks up those three by id;
 * if any is missing the strategy is logged and skipped, otherwise the engine gets rule, template
 * and model and writes one file, or one per object when the path holds "*". Written paths are kept
 * across all strategies of the run to spot overwrites, and any exception is logged and rethrown.
 */
#include "codegen/generation_run.h"

#include <filesystem>
#include <set>

#include "app/object_name.h"
#include "codegen/output_file.h"
#include "codegen/output_path.h"
#include "components/mapengine/mapengine.h"
#include "platform/com/ansi_text.h"
#include "platform/com/bstr.h"
#include "platform/com/error.h"
#include "platform/com/loader.h"
#include "platform/files/file_error.h"
#include "platform/files/folder_writer.h"
#include "store/list_items.h"

namespace velmora::codegen {

namespace {

using velmora::com::Bstr;
using velmora::com::check;
using velmora::com::ComPtr;

// Reads one string property of a strategy through a member pointer; a failing getter throws
// through check.
std::u16string text_of(HRESULT (STDMETHODCALLTYPE ISysStrategy::*get)(BSTR*), ISysStrategy* s) {
    Bstr v;
    check((s->*get)(v.out()));
    return std::u16string(v.view());
}

// Blanks and control characters at both ends go, as a typed path is trimmed.
std::u16string trimmed(const std::u16string& text) {
    // Every unit up to U+0020 counts as blank, so u"  out\r\n" becomes u"out", and all-blank text
    // becomes empty.
    std::size_t b = 0, e = text.size();
    while (b < e && text[b] <= u' ') ++b;
    while (e > b && text[e - 1] <= u' ') --e;
    return text.substr(b, e - b);
}

// Looks an id up through the list's own find method; strategy treats a null result as "not there".
template <class Item, class List>
ComPtr<Item> find(List* list, HRESULT (STDMETHODCALLTYPE List::*find_by)(BSTR, Item**), const std::u16string& id) {
    ComPtr<Item> found;
    Bstr key(id);
    check((list->*find_by)(key.get(), found.out()));
    return found;
}

class Run {
public:
    // Members initialise in declaration order: folder_ is declared before writer_, so the writer
    // opens the trimmed folder. log_ only refers to the caller's LogLine, so a Run must not
    // outlive it.
    Run(ITabulonManager* manager, const std::u16string& folder, const LogLine& log)
        : folder_(trimmed(folder)), log_(log), writer_(opened(folder_)) {
        engine_ = velmora::com::create_instance<IModelMap>(velmora::mapengine::CLSID_ModelMap);
        // Templates include and import the model's other templates by name.
        if (const auto with_templates = engine_.as<IModelMap2>()) check(with_templates->SetTemplateSource(manager));
        check(manager->get_SysTemplateList(templates_.out()));
        check(manager->get_SysMapRuleList(rules_.out()));
        check(manager->get_SysModelList(models_.out()));
    }

    void strategy(ISysStrategy* s, std::size_t number) {
        const std::u16string template_id = text_of(&ISysStrategy::get_SysTemplateID, s);
        const std::u16string rule_id = text_of(&ISysStrategy::get_SysMapRuleID, s);
        const std::u16string model_id = text_of(&ISysStrategy::get_SysModelID, s);
        const auto tmpl = find(templates_.get(), &ISysTemplateList::FindbySysTemplateID, template_id);
        const auto rule = find(rules_.get(), &ISysMapRuleList::FindbySysMapRuleID, rule_id);
        const auto model = find(models_.get(), &ISysModelList::FindbySysModelID, model_id);
        // Each missing part adds "未指定…" when its id is empty or "找不到… <id>" when the id is
        // unknown, joined by "; ". number is the strategy's 1-based place in the group.
        if (!tmpl || !rule || !model) {
            std::u16string missing;
            auto note = [&missing](bool found, std::u16string_view what, const std::u16string& id) {
                if (found) return;
                if (!missing.empty()) missing += u"; ";
                missing += id.empty() ? u"未指定" + std::u16string(what) : u"找不到" + std::u16string(what) + u" " + id;
            };
            note(tmpl.get() != nullptr, u"模板", template_id);
            note(rule.get() != nullptr, u"映射规则", rule_id);
            note(model.get() != nullptr, u"模型", model_id);
            log_(std::u16string(kLogSkipped) + u"第 " + velmora::com::from_utf8(std::to_string(number)) + u" 个策略 (路径 \"" +
                 text_of(&ISysStrategy::get_Path, s) + u"\"): " + missing);
            return;
        }
        Bstr text, name;
        check(tmpl->get_Template(text.out()));
        check(tmpl->get_Name(name.out()));
        // Kept so engine errors from expand name the template.
        template_name_ = std::u16string(name.view());
        const std::u16string template_text(text.view());
        const std::u16string path = text_of(&ISysStrategy::get_Path, s);

        check(engine_->SetMapRule(rule.get()));
        check(engine_->SetTemplateText(text.get()));
        check(engine_->SetModel(model.get()));
        check(engine_->SetEngineOption(0));
        // Without "*" there is one expansion and one file at the path as given.
        if (path.find(u'*') == std::u16string::npos) {
            write(output_path(path), path, expand());
            return;
        }
        // Per object, the object's name is substituted into the template text using the rule's
        // markers, and the engine reruns with that text while rule and model stay set.
        const velmora::app::TemplateMarkers markers = velmora::app::template_markers(rule.get());
        ComPtr<ISysObjectList> objects;
        check(model->get_SysObjectList(objects.out()));
        tabulon::for_each_item<ISysObject>(objects.get(), [&](ISysObject* object) {
            Bstr object_name;
            check(object->get_ObjectName(object_name.out()));
            const std::u16string name_text(object_name.view());
            Bstr per_object(velmora::app::substitute_object_name(template_text, name_text, markers));
            check(engine_->SetTemplateText(per_object.get()));
            const std::u16string generated = expand();
            // When path_with_name yields nothing, no output path is formed and write only logs the
            // path, with "*" replaced by the name, as outside the folder.
            const auto relative = path_with_name(path, name_text, [this](std::u16string_view filters, std::u16string_view n) {
                return filtered_name(filters, n);
            });
            write(relative ? output_path(*relative) : std::nullopt, relative ? *relative : replace_all(path, u"*", name_text),
                  generated);
        });
    }

private:
    // A FileError from opening the folder becomes a ComError with E_FAIL, so callers catch a
    // single error type.
    static velmora::files::FolderWriter opened(const std::u16string& folder) {
        try {
            return velmora::files::FolderWriter(velmora::com::to_utf8(folder));
        } catch (const velmora::files::FileError& e) {
            throw velmora::com::ComError(E_FAIL, e.what());
        }
    }

    // One run of engine: its whole result, or its error (with line and column) after what.
    static std::u16string run_engine(IModelMap* engine, const std::string& what) {
        // The engine's own error text, which carries line and column, is preferred over the
        // generic one; the message is prefixed with what, either the template name or the path
        // filter.
        if (const HRESULT hr = engine->RunMapping(); FAILED(hr)) {
            velmora::com::ComError error = velmora::com::take_error(hr);
            Bstr detail;
            engine->GetErrorText(detail.out());
            const std::string why = detail.view().empty() ? error.what() : velmora::com::to_utf8(detail.view());
            throw velmora::com::ComError(hr, what + ": " + why);
        }
        Bstr result;
        check(engine->GetResultText(result.out()));
        return std::u16string(result.view());
    }

    std::u16string expand() { return run_engine(engine_.get(), velmora::com::to_utf8(template_name_)); }

    // The object's name through the filters a path names, rendered by the template language.
    std::u16string filtered_name(std::u16string_view filters, std::u16string_view name) {
        // A second engine is created once and reused; only template text is set on it, never a
        // rule or model.
        if (!names_engine_) names_engine_ = velmora::com::create_instance<IModelMap>(velmora::mapengine::CLSID_ModelMap);
        Bstr text(filtered_name_template(filters, name));
        check(names_engine_->SetTemplateText(text.get()));
        return run_engine(names_engine_.get(), "策略路径中的 {*|" + velmora::com::to_utf8(filters) + "}");
    }

    void write(const std::optional<std::filesystem::path>& file, const std::u16string& relative,
               const std::u16string& text) {
        const std::u16string shown = folder_ + u"/" + relative;
        if (!file) {
            log_(std::u16string(kLogOutside) + shown);
            return;
        }
        try {
            // An OutsideFolder error is only logged and the run goes on, while any other FileError
            // stops the run as a ComError.
            writer_.write(*file, output_bytes(text));
        } catch (const velmora::files::OutsideFolder&) {
            log_(std::u16string(kLogOutside) + shown);
            return;
        } catch (const velmora::files::FileError& e) {
            throw velmora::com::ComError(E_FAIL, e.what());
        }
        const std::filesystem::path written = std::filesystem::path(velmora::com::to_utf8(folder_)) / *file;
        const std::u16string written_text = velmora::com::from_utf8(written.string());
        log_(std::u16string(kLogFile) + written_text);
        // Paths are compared after lexical normalisation, so "a/./b.cs" and "a/b.cs" count as one
        // file. A repeat logs the overwrite right after its file line.
        if (!written_.insert(file->lexically_normal()).second) log_(std::u16string(kLogOverwritten) + written_text);
    }

    std::u16string folder_;
    const LogLine& log_;
    ComPtr<IModelMap> engine_;
    ComPtr<IModelMap> names_engine_;  // made for the first filtered name in a path
    ComPtr<ISysTemplateList> templates_;
    ComPtr<ISysMapRuleList> rules_;
    ComPtr<ISysModelList> models_;
    std::u16string template_name_;
    velmora::files::FolderWriter writer_;
    std::set<std::filesystem::path> written_;
};

}  // namespace

RunOutcome run_generation(ITabulonManager* manager, ISysStrategyGrp* group, const std::u16string& folder,
                          const LogLine& log) {
    std::error_code ec;
    // The error_code overload does not throw, so a failing check counts as a missing folder. The
    // run then logs it and returns without throwing or writing anything.
    if (!std::filesystem::is_directory(std::filesystem::path(velmora::com::to_utf8(folder)), ec)) {
        log(kLogMissingFolder);
        return RunOutcome::MissingFolder;
    }
    try {
        // Run is built inside the try, so a folder the writer cannot open or a failing list fetch
        // is also logged as a failure; kLogStart comes only after construction succeeds.
        Run run(manager, folder, log);
        log(kLogStart);
        ComPtr<ISysStrategyList> strategies;
        check(group->get_SysStrategyList(strategies.out()));
        std::size_t number = 0;
        // The pre-increment numbers strategies from 1.
        tabulon::for_each_item<ISysStrategy>(strategies.get(), [&](ISysStrategy* s) { run.strategy(s, ++number); });
    } catch (const std::exception& e) {
        // The log tells what stopped the run before the error goes on to the caller.
        log(std::u16string(kLogFailed) + velmora::com::from_utf8(e.what()));
        throw;
    }
    // Reached only when no strategy threw.
    log(kLogDone);
    return RunOutcome::Completed;
}

}  // namespace velmora::codegen
