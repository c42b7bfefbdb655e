// The mapping engine object: holds the map rule, the model and the template text, and
// expands the template on RunMapping.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "components/mapengine/language/delimiters.h"
#include "components/mapengine/language/syntax.h"
#include "components/mapengine/frame/class_table.h"
#include "components/mapengine/mapengine.h"
#include "components/mapengine/model/model_snapshot.h"
#include "platform/com/auto_object.h"
#include "platform/com/class_identity.h"

namespace velmora::mapengine {

class TModelMap final : public velmora::com::server::AutoObject<TModelMap, IModelMap2> {
public:
    using BaseInterface = IModelMap;
    static const velmora::com::server::ClassIdentity& identity() { return velmora::mapengine::identity(ClassId::ModelMap); }
    static std::span<const velmora::com::dispatch::Member> members();

    HRESULT STDMETHODCALLTYPE GetMapRule(ISysMapRule** Value) override;
    HRESULT STDMETHODCALLTYPE SetMapRule(ISysMapRule* Value) override;
    HRESULT STDMETHODCALLTYPE GetModel(ISysModel** Value) override;
    HRESULT STDMETHODCALLTYPE SetModel(ISysModel* Value) override;
    HRESULT STDMETHODCALLTYPE GetTemplateText(BSTR* Value) override;
    HRESULT STDMETHODCALLTYPE SetTemplateText(BSTR Value) override;
    HRESULT STDMETHODCALLTYPE GetResultText(BSTR* Value) override;
    HRESULT STDMETHODCALLTYPE GetErrorText(BSTR* Value) override;
    HRESULT STDMETHODCALLTYPE GetEngineOption(LONG* Value) override;
    HRESULT STDMETHODCALLTYPE SetEngineOption(LONG Value) override;
    HRESULT STDMETHODCALLTYPE RunMapping() override;
    HRESULT STDMETHODCALLTYPE SetTemplateSource(ITabulonManager* Value) override;

private:
    ModelSnapshot& snapshot();
    const Block& parsed(const Delimiters& delimiters);

    velmora::com::ComPtr<ISysMapRule> rule_;
    velmora::com::ComPtr<ISysModel> model_;
    velmora::com::ComPtr<ITabulonManager> templates_;
    std::u16string template_text_, result_, error_;
    LONG option_ = 0;
    std::unique_ptr<ModelSnapshot> snapshot_;
    // The last parsed template, reused while its text (but for a quoted text) and delimiters stay the same.
    std::string parsed_text_;
    // Storage kept from run to run: the template text in UTF-8 and the text a run writes.
    std::string text_utf8_, rendered_;
    Delimiters parsed_delimiters_;
    std::unique_ptr<Block> parsed_;
};

}  // namespace velmora::mapengine
