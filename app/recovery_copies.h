// Copies of an unsaved model kept while the program runs, so that work survives a crash: one
// file per running program in the per-user settings folder, named after its process. A copy
// whose process is gone was left by a crash and can be restored.
#pragma once

#include <QString>
#include <QStringList>

namespace velmora::app {

// This program's copy.
QString recovery_copy_path();
// Copies left by programs that are no longer running, oldest first.
QStringList abandoned_recovery_copies();
// How often a copy is written, in minutes (the setting Recovery/Minutes, 5 unless set).
int recovery_interval_minutes();

}  // namespace velmora::app
