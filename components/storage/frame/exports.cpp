// The four entry points of the storage component as an in-process component server.
#include <array>

#include "components/storage/objects/file_manager.h"
#include "components/storage/objects/kind_objects.h"
#include "components/storage/objects/xml_manager.h"
#include "platform/com/server_registration.h"

namespace velmora::storage {
namespace {

using velmora::com::server::factory_of;

struct ServedClass {
    ClassId id;
    IClassFactory* (*factory)();
};

constexpr ServedClass kServed[] = {
    {ClassId::FileManager, &factory_of<TFileManager>},
    {ClassId::XMLManager, &factory_of<TXMLManager>},
    {ClassId::StorageDocument, &factory_of<TStorageDocument>},
    {ClassId::XmlNode, &factory_of<TXmlNode>},
#define TABULON_KIND_BEGIN                                                                  \
    {ClassId::TABULON_CAT(TABULON_KIND, File), &factory_of<TABULON_CAT3(T, TABULON_KIND, File)>}, \
        {ClassId::TABULON_CAT(TABULON_KIND, XML), &factory_of<TABULON_CAT3(T, TABULON_KIND, XML)>},
#define TABULON_PROPERTY(pos, name, type, caption, size)
#define TABULON_PARENT(parent)
#define TABULON_CHILD(child, dispid)
#define TABULON_KIND_END
#include "store/kinds/all.inc"
};

static_assert(std::size(kServed) == kClassTable.size(), "every class of the component is served");

const auto kServedIdentities = [] {
    std::array<velmora::com::server::ClassIdentity, std::size(kServed)> ids{};
    for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = kClassTable[static_cast<std::size_t>(kServed[i].id)];
    return ids;
}();

velmora::com::server::ServerDescription description() {
    return {kLibraryName, kLibraryHelp, LIBID_VelmoraStorage, kLibraryVersion, kServedIdentities};
}

}  // namespace
}  // namespace velmora::storage

using namespace velmora::storage;

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    for (const ServedClass& c : kServed)
        if (kClassTable[static_cast<std::size_t>(c.id)].clsid == clsid) return c.factory()->QueryInterface(riid, object);
    return CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow() {
    return velmora::com::server::module_counts().can_unload() ? S_OK : S_FALSE;
}

extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer() {
    // An internal object's address names this library's file.
    return velmora::com::server::register_server(description(), &kServedIdentities);
}

extern "C" __attribute__((visibility("default"))) HRESULT DllUnregisterServer() {
    return velmora::com::server::unregister_server(description());
}
