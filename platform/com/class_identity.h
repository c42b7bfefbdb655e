// The identity of one creatable class of a component server.
#pragma once

#include <string>

#include "platform/com/types.h"

namespace velmora::com::server {

struct ClassIdentity {
    const char* library;         // type library name, e.g. "Tabulon"
    const char* name;            // class name, e.g. "Field"
    GUID clsid;
    const char* interface_name;  // default interface, e.g. "IField"
    GUID iid;
    GUID event_iid;              // outgoing event interface (no members)

    // "Tabulon.Field"
    std::string progid() const { return std::string(library) + "." + name; }
    // "Field Object"
    std::string help_string() const { return std::string(name) + " Object"; }
};

}  // namespace velmora::com::server
