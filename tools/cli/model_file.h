// A model file opened into a fresh data manager through the storage component.
#pragma once

#include <string>

#include "platform/com/comptr.h"
#include "store/tabulon.h"

namespace velmora::cli {

velmora::com::ComPtr<ITabulonManager> open_model(const std::string& path);
// The model of a command that only reads it, kept until the process ends: it holds nothing
// but memory, and releasing hundreds of thousands of small objects just before exit would
// cost more than the rest of a check.
ITabulonManager* open_model_until_exit(const std::string& path);
// The model whose name is wanted, or whose identifier is (letter case ignored); null if none.
velmora::com::ComPtr<ISysModel> find_model(ITabulonManager* manager, const std::u16string& wanted);
// Writes the manager's model to the file, replacing it.
void save_model(ITabulonManager* manager, const std::string& path);

}  // namespace velmora::cli
