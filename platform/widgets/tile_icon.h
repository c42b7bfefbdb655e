// Icons drawn by the program itself: a rounded tile in a command's colour with a short sign.
#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

namespace velmora::widgets {

QIcon tile_icon(int size, QColor colour, const QString& sign);

}  // namespace velmora::widgets
