/*
 * Pairs each of the three shipped shared libraries with the class id of its entry object, and has
 * the platform register them for program_dir.
 */
#include "components/shipped/shipped_servers.h"

#include <array>

#include "components/mapengine/mapengine.h"
#include "components/storage/storage.h"
#include "platform/com/self_registration.h"
#include "store/tabulon.h"

namespace velmora::components {

void register_shipped_servers(const std::string& program_dir) {
    const std::array<velmora::com::ShippedServer, 3> servers = {{
        {"libtabulon.so", tabulon::CLSID_TabulonManager},
        {"libvelmora-storage.so", velmora::storage::CLSID_FileManager},
        {"libvelmora-mapengine.so", velmora::mapengine::CLSID_ModelMap},
    }};
    velmora::com::register_shipped_servers(program_dir, servers);
}

}  // namespace velmora::components
