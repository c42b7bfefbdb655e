// A model file opened into a fresh data manager through the storage component.
#pragma once

#include <string>

#include "platform/com/comptr.h"
#include "store/tabulon.h"

namespace velmora::cli {

velmora::com::ComPtr<ITabulonManager> open_model(const std::string& path);
// Writes the manager's model to the file, replacing it.
void save_model(ITabulonManager* manager, const std::string& path);

}  // namespace velmora::cli
