/*
 * Implements the mapping engine object: setters store the rule, the model, the template text, the
 * option and the template source, and RunMapping expands the template against a ModelSnapshot
 * built from the model and the rule. The snapshot lasts from run to run until SetMapRule or
 * SetModel drops it. The parsed template lasts while only a quoted literal in it changes. Result
 * and error text are kept as UTF-16 for the getters, and members() pairs dispatch names with ids.
 */
#include "components/mapengine/objects/model_map.h"

#include <optional>

#include "components/mapengine/language/literal_edit.h"
#include "components/mapengine/language/parser.h"
#include "components/mapengine/language/renderer.h"
#include "components/mapengine/model/template_library.h"
#include "platform/com/ansi_text.h"
#include "platform/com/bstr.h"
#include "platform/com/error.h"

namespace velmora::mapengine {

using namespace velmora::com;

namespace {

// Compares the eight markers one by one. A cached parse is only valid for the markers it was
// parsed with.
bool same(const Delimiters& a, const Delimiters& b) {
    return a.expression_start == b.expression_start && a.expression_end == b.expression_end &&
           a.statement_start == b.statement_start && a.statement_end == b.statement_end &&
           a.model_start == b.model_start && a.model_end == b.model_end && a.element_start == b.element_start &&
           a.element_end == b.element_end;
}

}  // namespace

HRESULT TModelMap::GetMapRule(ISysMapRule** Value) {
    // The temporary copy's reference is detached into *Value, so the caller gets a reference of
    // its own.
    return guarded(Value, [&] { *Value = ComPtr<ISysMapRule>(rule_).detach(); });
}
// Setting the rule or the model, even the same object again, makes the next run read their
// current values; runs between two such calls (a per-object strategy's) share what was read.
HRESULT TModelMap::SetMapRule(ISysMapRule* Value) {
    return guarded([&] {
        rule_ = ComPtr<ISysMapRule>(Value);
        snapshot_.reset();
    });
}
HRESULT TModelMap::GetModel(ISysModel** Value) {
    return guarded(Value, [&] { *Value = ComPtr<ISysModel>(model_).detach(); });
}
HRESULT TModelMap::SetModel(ISysModel* Value) {
    return guarded([&] {
        model_ = ComPtr<ISysModel>(Value);
        snapshot_.reset();
    });
}
HRESULT TModelMap::GetTemplateText(BSTR* Value) {
    return guarded(Value, [&] { *Value = alloc_bstr(template_text_); });
}
HRESULT TModelMap::SetTemplateText(BSTR Value) {
    // The text is copied now and parsed only when RunMapping needs it.
    return guarded([&] { template_text_ = bstr_view(Value); });
}
HRESULT TModelMap::GetResultText(BSTR* Value) {
    return guarded(Value, [&] { *Value = alloc_bstr(result_); });
}
HRESULT TModelMap::GetErrorText(BSTR* Value) {
    return guarded(Value, [&] { *Value = alloc_bstr(error_); });
}
HRESULT TModelMap::GetEngineOption(LONG* Value) {
    return guarded(Value, [&] { *Value = option_; });
}
HRESULT TModelMap::SetEngineOption(LONG Value) {
    return guarded([&] { option_ = Value; });
}

ModelSnapshot& TModelMap::snapshot() {
    // Built on first use from the current model_ and rule_, and kept until a setter resets
    // snapshot_.
    if (!snapshot_) snapshot_ = std::make_unique<ModelSnapshot>(model_, rule_);
    return *snapshot_;
}

const Block& TModelMap::parsed(const Delimiters& delimiters) {
    std::string& text = text_utf8_;
    // Converts into the kept buffer text_utf8_, so its storage is reused from run to run.
    to_utf8(template_text_, text);
    // Per-object runs set the same template with another name in it: only that literal changes.
    if (parsed_ && same(delimiters, parsed_delimiters_) && edit_literal(*parsed_, parsed_text_, text)) {
        std::swap(parsed_text_, text);
        return *parsed_;
    }
    // The old block is dropped before parsing. If the parse throws, parsed_ stays null and the
    // next run parses afresh, instead of patching a block whose text no longer matches
    // parsed_text_.
    parsed_.reset();
    parsed_ = std::make_unique<Block>(parse_template(text, delimiters));
    std::swap(parsed_text_, text);
    parsed_delimiters_ = delimiters;
    return *parsed_;
}

// A template error fails the run with its line and column; the result stays empty.
HRESULT TModelMap::RunMapping() {
    return guarded([&] {
        // Both are cleared first, so after a failed run result_ stays empty and error_ holds only
        // this run's message.
        result_.clear();
        error_.clear();
        try {
            ModelSnapshot& s = snapshot();
            const Delimiters delimiters = s.delimiters();
            // Other templates are read afresh for each run, as the template text is.
            std::optional<TemplateLibrary> library;
            // A library exists only when SetTemplateSource gave a data manager. It lives in this
            // frame, so the snapshot must not keep its address after the run.
            if (templates_) library.emplace(templates_, delimiters);
            s.set_templates(library ? &*library : nullptr);
            // Unset is declared after library, so it is destroyed first. The snapshot's pointer is
            // therefore cleared on every exit, thrown ones included, before the library goes away.
            struct Unset {
                ModelSnapshot& s;
                ~Unset() { s.set_templates(nullptr); }
            } unset{s};
            render_template(parsed(delimiters), s, rendered_);
            // The text reaches result_ only after render_template returns, so a run that throws
            // leaves result_ empty.
            append_utf8(rendered_, result_);
        } catch (const TemplateError& e) {
            // A template error is recorded, then thrown again as a ComError with E_FAIL and the
            // same text. Other exceptions are recorded and rethrown unchanged.
            error_ = from_utf8(e.what());
            throw ComError(E_FAIL, e.what());
        } catch (const std::exception& e) {
            error_ = from_utf8(e.what());
            throw;
        }
    });
}

HRESULT TModelMap::SetTemplateSource(ITabulonManager* Value) {
    return guarded([&] { templates_ = ComPtr<ITabulonManager>(Value); });
}

std::span<const dispatch::Member> TModelMap::members() {
    using namespace dispatch;
    static const Member table[] = {
        function<&IModelMap::GetMapRule>(u"GetMapRule", 201),
        method<&IModelMap::SetMapRule>(u"SetMapRule", 202),
        function<&IModelMap::GetModel>(u"GetModel", 203),
        method<&IModelMap::SetModel>(u"SetModel", 204),
        function<&IModelMap::GetTemplateText>(u"GetTemplateText", 205),
        method<&IModelMap::SetTemplateText>(u"SetTemplateText", 206),
        function<&IModelMap::GetResultText>(u"GetResultText", 207),
        function<&IModelMap::GetErrorText>(u"GetErrorText", 208),
        function<&IModelMap::GetEngineOption>(u"GetEngineOption", 209),
        method<&IModelMap::SetEngineOption>(u"SetEngineOption", 210),
        method<&IModelMap::RunMapping>(u"RunMapping", 211),
    };
    return table;
}

}  // namespace velmora::mapengine
