// The four entry points of the storage component as an in-process component server.
#include <array>

#include "components/storage/objects/file_manager.h"
#include "components/storage/objects/kind_objects.h"
#include "components/storage/objects/xml_manager.h"
#include "platform/com/server_exports.h"

namespace velmora::storage {
namespace {

using velmora::com::server::factory_of;
using velmora::com::server::ServedClass;

// One row per served class: the four fixed classes, then a File class and an XML class for each
// data store kind. Redefining the TABULON_ macros makes all.inc expand each kind into those two
// rows and its property, parent and child entries into nothing.
constexpr ServedClass kServed[] = {
    {&identity(ClassId::FileManager), &factory_of<TFileManager>},
    {&identity(ClassId::XMLManager), &factory_of<TXMLManager>},
    {&identity(ClassId::StorageDocument), &factory_of<TStorageDocument>},
    {&identity(ClassId::XmlNode), &factory_of<TXmlNode>},
#define TABULON_KIND_BEGIN                                                                  \
    {&identity(ClassId::TABULON_CAT(TABULON_KIND, File)), &factory_of<TABULON_CAT3(T, TABULON_KIND, File)>}, \
        {&identity(ClassId::TABULON_CAT(TABULON_KIND, XML)), &factory_of<TABULON_CAT3(T, TABULON_KIND, XML)>},
#define TABULON_PROPERTY(pos, name, type, caption, size)
#define TABULON_PARENT(parent)
#define TABULON_CHILD(child, dispid)
#define TABULON_KIND_END
#include "store/kinds/all.inc"
};

// The build fails when the class table and the served rows differ in count.
static_assert(std::size(kServed) == kClassTable.size(), "every class of the component is served");

// Computed once from kServed, and given both to description() and to the export macro.
const auto kServedIdentities = velmora::com::server::identities_of(kServed);

// Library name, help text, type library id, version and served identities, for the exported entry
// points.
velmora::com::server::ServerDescription description() {
    return {kLibraryName, kLibraryHelp, LIBID_VelmoraStorage, kLibraryVersion, kServedIdentities};
}

}  // namespace
}  // namespace velmora::storage

using namespace velmora::storage;

// An internal object's address names this library's file.
VELMORA_SERVER_EXPORTS(kServed, description, &kServedIdentities)
