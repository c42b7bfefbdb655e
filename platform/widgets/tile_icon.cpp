/*
 * Paints a transparent square pixmap holding a rounded tile in the given colour, outlined a darker
 * shade, with the sign centred in bold white.
 */
#include "platform/widgets/tile_icon.h"

#include <QPainter>
#include <QPixmap>

namespace velmora::widgets {

QIcon tile_icon(int size, QColor colour, const QString& sign) {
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
    // Example: a size of 32 gives 32*13/20 = 20 px for a one-character sign and 32*9/20 = 14 px
    // for a longer one.
    font.setPixelSize(size * (sign.size() > 1 ? 9 : 13) / 20);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, sign);
    return QIcon(pixmap);
}

}  // namespace velmora::widgets
