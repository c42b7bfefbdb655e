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
// them and keeps what it read while the same model is set again, so the runs of a
// generation read each value once; another model object, or a new engine, reads afresh.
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
