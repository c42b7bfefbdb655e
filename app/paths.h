// Where the program finds its read-only data and keeps the user's state.
#pragma once

#include <QString>

namespace velmora::app {

// Help pages, the example model and the default settings: $VELMORA_DATA_DIR, else
// "share/velmora" beside the folder of the program.
QString data_dir();
// Files the program writes for the user: $XDG_CONFIG_HOME/velmora (~/.config/velmora).
QString settings_dir();

}  // namespace velmora::app
