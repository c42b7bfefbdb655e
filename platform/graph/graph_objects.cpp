/*
 * Nodes and links are drawn as Qt graphics items. A node is drawn at its stored size, except in
 * the scene's detail view when it has rows: then it is drawn as a table sized to fit its title and
 * rows. That drawn size is cached against the text, font, stored size and row count, and its
 * bounding rectangle, shape and the ends of the links attached to it all follow it. A link keeps a
 * straight line between its ends, recomputed by refresh(). It paints the line only up to where the
 * line crosses the to-node's drawn box, and puts its arrow head there.
 */
#include "platform/graph/graph_objects.h"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include "platform/graph/graph_scene.h"
#include "platform/graph/node_classes.h"

namespace velmora::graph {

GraphNode::GraphNode(int class_index, const QRectF& bounds) : class_index_(class_index) {
    setFlag(ItemIsSelectable);
    set_bounds(bounds);
}

void GraphNode::set_bounds(const QRectF& bounds) {
    // The bounding rectangle depends on pos and size_, so Qt must be told before they change, or
    // stale areas stay painted and item lookups go wrong.
    prepareGeometryChange();
    setPos(bounds.topLeft());
    size_ = bounds.size();
}

void GraphNode::set_details(std::vector<DetailRow> rows) {
    prepareGeometryChange();
    // The cache compares only the row count, not the rows' contents, so it is cleared here to
    // force a new measurement whenever rows are replaced.
    details = std::move(rows);
    drawn_key_.reset();
}

bool GraphNode::detailed() const {
    // With no scene, or a scene that is not a GraphScene, the node is never detailed.
    const auto* graph = dynamic_cast<const GraphScene*>(scene());
    return graph && graph->detail_view() && !details.empty();
}

// Where a detail row's text starts: after the widest marker of the node's rows.
qreal GraphNode::marker_column() const {
    const QFontMetricsF metrics(style.font.to_qfont());
    qreal widest = 0;
    for (const DetailRow& r : details) widest = std::max(widest, metrics.horizontalAdvance(r.marker));
    // With a widest marker of 20, row text starts at 30; with no markers it starts at 4, the same
    // inset the marker text uses.
    return widest > 0 ? widest + 10 : 4;
}

QSizeF GraphNode::drawn_size() const {
    if (!detailed()) return size_;
    // Measuring every row's text is slow and the size is asked for often: it is kept until the
    // rows, the title, the font or the stored size change.
    const DrawnKey key{text, style.font.name, style.font.height, style.font.bold, style.font.italic, size_};
    if (drawn_key_ && *drawn_key_ == key && drawn_rows_ == details.size()) return drawn_size_;
    const QSizeF size = measured_size();
    drawn_key_ = key;
    drawn_rows_ = details.size();
    drawn_size_ = size;
    return size;
}

QSizeF GraphNode::measured_size() const {
    const QFontMetricsF metrics(style.font.to_qfont());
    // The width is the widest of three: the title plus 16, each row's marker column plus its text,
    // two spaces, its second column and 8, and the stored width.
    qreal width = metrics.horizontalAdvance(text) + 16;
    const qreal column = marker_column();
    for (const DetailRow& r : details)
        width = std::max(width, column + metrics.horizontalAdvance(r.text + QStringLiteral("  ") + r.second) + 8);
    // There is one band for the title and one per row, plus 4: three rows give 18 × 4 + 4 = 76.
    return QSizeF(std::max(width, size_.width()), kRowHeight * static_cast<qreal>(details.size() + 1) + 4);
}

QRectF GraphNode::drawn_bounds() const { return QRectF(pos(), drawn_size()); }

QRectF GraphNode::row_band(int row) const {
    // Row 0 starts 20 below the top, under the title band and the divider drawn at 19; the band is
    // in the node's parent coordinates.
    return QRectF(pos() + QPointF(0, kRowHeight * (row + 1) + 2), QSizeF(drawn_size().width(), kRowHeight));
}

QRectF GraphNode::boundingRect() const {
    // The margin covers half the pen width and the corner handles, which reach kHandle / 2 outside
    // the box.
    const qreal margin = std::max(style.pen_width / 2.0 + 1, kHandle / 2 + 1);
    return QRectF(QPointF(0, 0), drawn_size()).adjusted(-margin, -margin, margin, margin);
}

QPainterPath GraphNode::shape() const {
    const QRectF r(QPointF(0, 0), drawn_size());
    // The detail view draws every node as a table.
    if (detailed()) return node_classes()[0].outline(r);
    return node_classes()[static_cast<std::size_t>(class_index_)].outline(r);
}

void GraphNode::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) {
    painter->setBrush(style.brush());
    painter->setPen(style.pen());
    painter->drawPath(shape());
    if (isSelected()) {
        // Marks at the corners, where the handles that resize the node are.
        const QColor marker = scene() ? static_cast<const GraphScene*>(scene())->marker_color : QColor(0, 0, 0x80);
        // The handles mark the corners of the stored size, not of the drawn size.
        const QRectF r(QPointF(0, 0), size_);
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->setBrush(marker);
        for (const QPointF& corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
            painter->drawRect(QRectF(corner - QPointF(kHandle / 2, kHandle / 2), QSizeF(kHandle, kHandle)));
        painter->restore();
    }
    // Text smaller than a few pixels cannot be read: it is left out.
    if (option && option->levelOfDetailFromTransform(painter->worldTransform()) * std::abs(style.font.height) < 4) return;
    painter->setPen(to_qcolor(style.font.color));
    painter->setFont(style.font.to_qfont());
    const int horizontal = style.alignment == Alignment::Left    ? Qt::AlignLeft
                           : style.alignment == Alignment::Right ? Qt::AlignRight
                                                                 : Qt::AlignHCenter;
    if (!detailed()) {
        painter->drawText(QRectF(QPointF(0, 0), size_).adjusted(4, 2, -4, -2), horizontal | Qt::AlignVCenter, text);
        return;
    }
    // The title band, then one band per row: marker, text and second column.
    const QSizeF drawn = drawn_size();
    painter->drawText(QRectF(4, 0, drawn.width() - 8, kRowHeight), horizontal | Qt::AlignVCenter, text);
    painter->setPen(style.pen());
    painter->drawLine(QPointF(0, kRowHeight + 1), QPointF(drawn.width(), kRowHeight + 1));
    painter->setPen(to_qcolor(style.font.color));
    const qreal column = marker_column();
    for (std::size_t i = 0; i < details.size(); ++i) {
        // row_band includes the node's position; removing it gives item coordinates for painting.
        const QRectF band = row_band(static_cast<int>(i)).translated(-pos());
        painter->drawText(band.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, details[i].marker);
        painter->drawText(band.adjusted(column, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, details[i].text);
        // The second column shares the band, aligned to its right edge.
        painter->drawText(band.adjusted(4, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, details[i].second);
    }
}

GraphLink::GraphLink(GraphNode* from, GraphNode* to) : from_(from), to_(to) {
    setFlag(ItemIsSelectable);
    refresh();
}

void GraphLink::refresh() {
    prepareGeometryChange();
    const QRectF from = from_->drawn_bounds(), to = to_->drawn_bounds();
    // Rows are only used in the detail view of a GraphScene.
    const bool rows = dynamic_cast<const GraphScene*>(scene()) && static_cast<const GraphScene*>(scene())->detail_view();
    auto end = [rows](const GraphNode* node, int row, const QRectF& box, const QRectF& other) {
        // A row of -1 or past the node's rows makes the link end at the box centre.
        if (!rows || row < 0 || row >= static_cast<int>(node->details.size())) return box.center();
        // A row is reached at the side of its band that faces the other end.
        const QRectF band = node->row_band(row);
        return other.center().x() < box.center().x() ? QPointF(band.left(), band.center().y())
                                                     : QPointF(band.right(), band.center().y());
    };
    // Each end picks its band side by comparing the other end's box centre with its own.
    line_ = QLineF(end(from_, from_row, from, to), end(to_, to_row, to, from));
}

QRectF GraphLink::boundingRect() const {
    // The margin leaves room for the pen and the arrow head around the line's box.
    const qreal margin = 8 + style.pen_width;
    return QRectF(line_.p1(), line_.p2()).normalized().adjusted(-margin, -margin, margin, margin);
}

QPointF GraphLink::tip() const {
    // The line ends where it leaves the to-node's bounds.
    const QRectF box = to_->drawn_bounds();
    const QLineF sides[] = {{box.topLeft(), box.topRight()}, {box.topRight(), box.bottomRight()},
                            {box.bottomRight(), box.bottomLeft()}, {box.bottomLeft(), box.topLeft()}};
    for (const QLineF& side : sides) {
        QPointF crossing;
        // The sides are tried in the order top, right, bottom, left, and the first crossing wins;
        // if no side is crossed, the line's own end is used.
        if (line_.intersects(side, &crossing) == QLineF::BoundedIntersection) return crossing;
    }
    return line_.p2();
}

QPolygonF GraphLink::arrow_head() const {
    const QPointF at = tip();
    // The head's two back corners lie 10 back from the tip, 0.4 radians either side of the line's
    // direction.
    const double angle = std::atan2(line_.dy(), line_.dx());
    return QPolygonF({at, at - QPointF(std::cos(angle - 0.4) * 10, std::sin(angle - 0.4) * 10),
                      at - QPointF(std::cos(angle + 0.4) * 10, std::sin(angle + 0.4) * 10)});
}

void GraphLink::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setPen(style.pen());
    // The line stops at the tip, so it does not run across the to-node's face.
    painter->drawLine(line_.p1(), tip());
    painter->setBrush(style.brush());
    painter->drawPolygon(arrow_head());
}

}  // namespace velmora::graph
