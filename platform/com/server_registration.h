// Writing and removing the registry keys of a component server: per class its class key,
// in-process server, programmatic name, version and type library; the type library and
// the interfaces it describes.
#pragma once

#include <span>
#include <string>

#include "platform/com/class_identity.h"

namespace velmora::com::registry {
class Hive;
}

namespace velmora::com::server {

struct ServerDescription {
    const char* library;  // "Tabulon"
    const char* help;     // "Tabulon Library"
    GUID libid;
    const char* version;  // "1.0"
    std::span<const ClassIdentity> classes;  // the classes the server serves
};

VELMORA_COM_API void write_registration(registry::Hive& hive, const ServerDescription& server,
                                        const std::string& module_path);
VELMORA_COM_API void remove_registration(registry::Hive& hive, const ServerDescription& server);

// What DllRegisterServer / DllUnregisterServer do: one registry transaction for the
// server library that contains module_address. S_OK, or E_FAIL with error information.
VELMORA_COM_API HRESULT register_server(const ServerDescription& server, const void* module_address);
VELMORA_COM_API HRESULT unregister_server(const ServerDescription& server);

}  // namespace velmora::com::server
