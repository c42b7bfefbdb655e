// The component servers that ship with Velmora, and their registration from the folder of
// the program that uses them (the program, velmora-cli, the build's data generator).
#pragma once

#include <string>

namespace velmora::components {

// Registers the data store, the storage component and the mapping engine from the shared
// libraries in the folder lib/ beside program_dir (or program_dir itself) when they cannot
// be reached yet. Throws ComError.
void register_shipped_servers(const std::string& program_dir);

}  // namespace velmora::components
