// Programs register the component servers that ship beside them on first use, so that a
// fresh build or install runs without a manual registration step.
#pragma once

#include <span>
#include <string>

#include "platform/com/types.h"

namespace velmora::com {

struct ShippedServer {
    const char* file;  // "libtabulon.so"
    CLSID probe;       // a class the server serves
};

// Registers each server's library found in "../lib" or the folder of the program at
// program_dir unless the registry already names that very file for its probe class; a
// server not found there must already be reachable. Throws ComError naming the server that
// cannot be found or registered.
VELMORA_COM_API void register_shipped_servers(const std::string& program_dir, std::span<const ShippedServer> servers);

}  // namespace velmora::com
