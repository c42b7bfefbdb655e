// The four entry points of the mapping engine as an in-process component server.
#include "components/mapengine/objects/model_map.h"
#include "platform/com/server_exports.h"

namespace velmora::mapengine {
namespace {

using velmora::com::server::factory_of;
using velmora::com::server::ServedClass;

const ServedClass kServed[] = {{&identity(ClassId::ModelMap), &factory_of<TModelMap>}};

const auto kServedIdentities = velmora::com::server::identities_of(kServed);

velmora::com::server::ServerDescription description() {
    return {kLibraryName, kLibraryHelp, LIBID_VelmoraMapEngine, kLibraryVersion, kServedIdentities};
}

}  // namespace
}  // namespace velmora::mapengine

using namespace velmora::mapengine;

// An internal object's address names this library's file.
VELMORA_SERVER_EXPORTS(kServed, description, &kServedIdentities)
