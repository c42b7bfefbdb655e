// The four entry points of the library as an in-process component server.
#include <array>

#include "platform/com/server_registration.h"
#include "store/fields/field.h"
#include "store/fields/fields.h"
#include "store/frame/base_data_object.h"
#include "store/lists/lists.h"
#include "store/manager/manager.h"
#include "store/params/filter_param_list.h"
#include "store/params/filter_params.h"
#include "store/params/index_list.h"
#include "store/params/index_list2.h"
#include "store/params/sort_param_list.h"
#include "store/params/sort_params.h"

namespace tabulon {
namespace {

using velmora::com::server::factory_of;

struct ServedClass {
    ClassId id;
    IClassFactory* (*factory)();
};

// The classes this library serves; each is registered once it works.
constexpr ServedClass kServed[] = {
    {ClassId::Field, &factory_of<TField>},
    {ClassId::Fields, &factory_of<TFields>},
    {ClassId::FilterParams, &factory_of<TFilterParams>},
    {ClassId::SortParams, &factory_of<TSortParams>},
    {ClassId::FilterParamList, &factory_of<TFilterParamList>},
    {ClassId::SortParamList, &factory_of<TSortParamList>},
    {ClassId::IndexList, &factory_of<TIndexList>},
    {ClassId::IndexList2, &factory_of<TIndexList2>},
    {ClassId::BaseDataObject, &factory_of<TBaseDataObject>},
#define TABULON_KIND_BEGIN                                                        \
    {ClassId::TABULON_KIND, &factory_of<TABULON_CAT(T, TABULON_KIND)>},           \
        {ClassId::TABULON_CAT(TABULON_KIND, List), &factory_of<TABULON_CAT3(T, TABULON_KIND, List)>},
#define TABULON_PROPERTY(pos, name, type, caption, size)
#define TABULON_PARENT(parent)
#define TABULON_CHILD(child, dispid)
#define TABULON_KIND_END
#include "store/kinds/all.inc"
    {ClassId::TabulonManager, &factory_of<TTabulonManager>},
};

static_assert(std::size(kServed) == kClassTable.size(), "every class of the type library is served");

const auto kServedIdentities = [] {
    std::array<velmora::com::server::ClassIdentity, std::size(kServed)> ids{};
    for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = identity(kServed[i].id);
    return ids;
}();

velmora::com::server::ServerDescription description() {
    return {kLibraryName, kLibraryHelp, LIBID_Tabulon, kLibraryVersion, kServedIdentities};
}

// Every factory exists from the moment the library is loaded.
[[maybe_unused]] const bool kFactoriesCreated = [] {
    for (const ServedClass& c : kServed) c.factory();
    return true;
}();

}  // namespace
}  // namespace tabulon

using namespace tabulon;

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid,
                                                                             void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    for (const ServedClass& c : kServed)
        if (identity(c.id).clsid == clsid) return c.factory()->QueryInterface(riid, object);
    return CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow() {
    return velmora::com::server::module_counts().can_unload() ? S_OK : S_FALSE;
}

extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer() {
    // The address of an internal object names this library's file; an exported function's
    // address could resolve to another library that exports the same name.
    return velmora::com::server::register_server(description(), &kServedIdentities);
}

extern "C" __attribute__((visibility("default"))) HRESULT DllUnregisterServer() {
    return velmora::com::server::unregister_server(description());
}
