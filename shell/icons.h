// The program's own pictures, drawn at run time: the main window's 32 x 32 command images
// and the model browser's 16 x 16 tree images.
#pragma once

#include <QIcon>

namespace velmora::shell {

// By image index: 0 new, 1 template editing, 2 reverse engineering, 3 model map, 4 open,
// 5 save, 6 model diagram.
QIcon large_icon(int index);
// 0 a list node, 1 the root.
QIcon tree_icon(int index);
// The program's own icon.
QIcon application_icon();

}  // namespace velmora::shell
