#include "shell/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace velmora::shell {

namespace {

// A rounded tile in the command's colour with a short sign on it.
QIcon tile(int size, QColor colour, const QString& sign) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(1, 1, size - 2, size - 2);
    p.setPen(QPen(colour.darker(140), size / 16.0));
    p.setBrush(colour);
    p.drawRoundedRect(r, size / 6.0, size / 6.0);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(size * (sign.size() > 1 ? 9 : 13) / 20);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, sign);
    return QIcon(pixmap);
}

}  // namespace

QIcon large_icon(int index) {
    switch (index) {
    case 0: return tile(32, QColor(0x3b, 0x82, 0xf6), QStringLiteral("+"));
    case 1: return tile(32, QColor(0x8b, 0x5c, 0xf6), QStringLiteral("{}"));
    case 2: return tile(32, QColor(0x0e, 0xa5, 0xe9), QStringLiteral("DB"));
    case 3: return tile(32, QColor(0x16, 0xa3, 0x4a), QStringLiteral(">>"));
    case 4: return tile(32, QColor(0xf5, 0x9e, 0x0b), QStringLiteral("O"));
    case 5: return tile(32, QColor(0x25, 0x63, 0xeb), QStringLiteral("S"));
    case 6: return tile(32, QColor(0xdb, 0x27, 0x77), QStringLiteral("[]"));
    default: return {};
    }
}

QIcon tree_icon(int index) {
    return index == 1 ? tile(16, QColor(0x25, 0x63, 0xeb), QStringLiteral("V"))
                      : tile(16, QColor(0x64, 0x74, 0x8b), QString());
}

QIcon application_icon() { return tile(64, QColor(0x25, 0x63, 0xeb), QStringLiteral("V")); }

}  // namespace velmora::shell
