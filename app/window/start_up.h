// What the program does around its main window: registering the component libraries
// beside it, and keeping the recent files from one run to the next.
#pragma once

#include <QString>

namespace velmora::app {

// Registers the data store, the storage component and the mapping engine from the
// program's folder when they cannot be reached yet. Throws ComError.
void register_components(const QString& program_dir);

}  // namespace velmora::app
