// The four entry points of the library as an in-process component server.
#include <array>

#include "platform/com/server_registration.h"
#include "store/fields/field.h"
#include "store/fields/fields.h"
#include "store/frame/base_data_object.h"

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
    {ClassId::BaseDataObject, &factory_of<TBaseDataObject>},
};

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
