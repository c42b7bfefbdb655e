// The user's own settings: how grids, panes and the window were left, kept in
// $XDG_CONFIG_HOME/velmora/velmora.conf (~/.config/velmora).
#pragma once

#include <memory>

#include <QSettings>

namespace velmora::app {

// A fresh handle each time, so that a changed XDG_CONFIG_HOME is followed.
std::unique_ptr<QSettings> user_settings();

}  // namespace velmora::app
