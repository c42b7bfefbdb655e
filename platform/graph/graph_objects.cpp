#include "platform/graph/graph_objects.h"

#include <cmath>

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
    prepareGeometryChange();
    setPos(bounds.topLeft());
    size_ = bounds.size();
}

QRectF GraphNode::boundingRect() const {
    const qreal margin = std::max(style.pen_width / 2.0 + 1, kHandle / 2 + 1);
    return QRectF(QPointF(0, 0), size_).adjusted(-margin, -margin, margin, margin);
}

QPainterPath GraphNode::shape() const { return node_classes()[static_cast<std::size_t>(class_index_)].outline(QRectF(QPointF(0, 0), size_)); }

void GraphNode::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) {
    painter->setBrush(style.brush());
    painter->setPen(style.pen());
    painter->drawPath(shape());
    if (isSelected()) {
        // Marks at the corners, where the handles that resize the node are.
        const QColor marker = scene() ? static_cast<const GraphScene*>(scene())->marker_color : QColor(0, 0, 0x80);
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
    painter->drawText(QRectF(QPointF(0, 0), size_).adjusted(4, 2, -4, -2), horizontal | Qt::AlignVCenter, text);
}

GraphLink::GraphLink(GraphNode* from, GraphNode* to) : from_(from), to_(to) {
    setFlag(ItemIsSelectable);
    refresh();
}

void GraphLink::refresh() {
    prepareGeometryChange();
    line_ = QLineF(from_->bounds().center(), to_->bounds().center());
}

QRectF GraphLink::boundingRect() const {
    const qreal margin = 8 + style.pen_width;
    return QRectF(line_.p1(), line_.p2()).normalized().adjusted(-margin, -margin, margin, margin);
}

void GraphLink::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    // The line ends where it leaves the to-node's bounds, with the arrow head there.
    QPointF tip = line_.p2();
    const QRectF box = to_->bounds();
    const QLineF sides[] = {{box.topLeft(), box.topRight()}, {box.topRight(), box.bottomRight()},
                            {box.bottomRight(), box.bottomLeft()}, {box.bottomLeft(), box.topLeft()}};
    for (const QLineF& side : sides) {
        QPointF crossing;
        if (line_.intersects(side, &crossing) == QLineF::BoundedIntersection) {
            tip = crossing;
            break;
        }
    }
    painter->setPen(style.pen());
    painter->drawLine(line_.p1(), tip);
    const double angle = std::atan2(line_.dy(), line_.dx());
    const QPointF a = tip - QPointF(std::cos(angle - 0.4) * 10, std::sin(angle - 0.4) * 10);
    const QPointF b = tip - QPointF(std::cos(angle + 0.4) * 10, std::sin(angle + 0.4) * 10);
    painter->setBrush(style.brush());
    painter->drawPolygon(QPolygonF({tip, a, b}));
}

}  // namespace velmora::graph
