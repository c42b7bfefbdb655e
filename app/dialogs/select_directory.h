// The folder chooser.
#pragma once

#include <QString>

class QWidget;

namespace velmora::app {

// The folder browser: true with the chosen folder, or false (folder empty) on cancel.
// A non-empty root limits the browser to that folder's subtree.
bool SelectDirectory(const QString& caption, const QString& root, QString& folder, QWidget* parent = nullptr);

}  // namespace velmora::app
