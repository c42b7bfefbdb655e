// The mapping engine as clients see it: it expands a template text against a model and a
// map rule. Clients create it by class identifier through the component object service.
#pragma once

#include "store/tabulon.h"

namespace velmora::mapengine {
#define SERVER_CLASS_LIST "components/mapengine/classes.def"
#define SERVER_CLASS_IDS
#include "platform/com/server_classes.inc"
inline constexpr GUID LIBID_VelmoraMapEngine = velmora::com::make_guid("{4B8CE594-C106-46A1-A23A-521FD39AEC37}");
inline constexpr const char* kLibraryName = "Velmora";
inline constexpr const char* kLibraryHelp = "Velmora Mapping Engine Library";
inline constexpr const char* kLibraryVersion = "1.0";
}  // namespace velmora::mapengine

#define SERVER_CLASS_LIST "components/mapengine/classes.def"
#define SERVER_CLASS_INTERFACES
#include "platform/com/server_classes.inc"

// Set the map rule, the model and the template text, then RunMapping; GetResultText gives
// the whole output of the last run. A template that does not parse or fails while rendering
// makes RunMapping fail with "第 L 行，第 C 列: what is wrong", kept for GetErrorText, and
// leaves the result empty. The engine reads the model and the map rule as templates reach
// them; the runs between two calls of SetMapRule or SetModel share what was read (a
// per-object strategy reads each value once), and each such call makes the next run read
// the current values.
struct IModelMap : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE GetMapRule(ISysMapRule** Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetMapRule(ISysMapRule* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetModel(ISysModel** Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetModel(ISysModel* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTemplateText(BSTR* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetTemplateText(BSTR Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetResultText(BSTR* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetErrorText(BSTR* Value) = 0;
    // 0 is the default behaviour; other values are kept and reserved.
    virtual HRESULT STDMETHODCALLTYPE GetEngineOption(LONG* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetEngineOption(LONG Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE RunMapping() = 0;

protected:
    ~IModelMap() = default;
};

// The engine with the templates of a data manager at hand: {% include "NAME" %} and
// {% import "NAME" as m %} render or import the SysTemplate of that Name (the first in list
// order). Without a source, or for a name that matches nothing, the run fails with the line
// and column of the statement. IModelMap stays exactly as it was for its callers.
struct IModelMap2 : IModelMap {
    virtual HRESULT STDMETHODCALLTYPE SetTemplateSource(ITabulonManager* Value) = 0;

protected:
    ~IModelMap2() = default;
};
VELMORA_DECLARE_IID(IModelMap2, "{6E0D7A34-2B1C-4F8E-9D35-8C41A7B2E960}");
