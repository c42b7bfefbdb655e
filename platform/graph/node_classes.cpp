/*
 * Builds the outline of each node shape from its bounding rectangle and keeps the shape classes in
 * one fixed table. node_classes() hands out that table, and node_class_index() finds a class's
 * position in it by exact name. That position is the number a node's shape is stored as.
 */
#include "platform/graph/node_classes.h"

#include <QPolygonF>

namespace velmora::graph {

namespace {

// Closes the polygon so that the last point joins the first; triangle, rhombus and pentagon are
// all built on this.
QPainterPath polygon(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(points));
    path.closeSubpath();
    return path;
}

QPainterPath rectangle(const QRectF& r) {
    QPainterPath path;
    path.addRect(r);
    return path;
}
QPainterPath round_rectangle(const QRectF& r) {
    QPainterPath path;
    // The corner radius is a quarter of the shorter side, so an 80×40 box gets radius 10.
    const qreal radius = std::min(r.width(), r.height()) / 4;
    path.addRoundedRect(r, radius, radius);
    return path;
}
QPainterPath ellipse(const QRectF& r) {
    QPainterPath path;
    path.addEllipse(r);
    return path;
}
QPainterPath triangle(const QRectF& r) { return polygon({{r.center().x(), r.top()}, r.bottomRight(), r.bottomLeft()}); }
QPainterPath rhombus(const QRectF& r) {
    return polygon({{r.center().x(), r.top()}, {r.right(), r.center().y()}, {r.center().x(), r.bottom()}, {r.left(), r.center().y()}});
}
QPainterPath pentagon(const QRectF& r) {
    // The side vertices sit 38% of the height down, and the bottom ones sit 19% of the width in
    // from each side. For a 100×100 box at the origin this gives (50,0), (100,38), (81,100),
    // (19,100) and (0,38).
    const qreal shoulder = r.top() + r.height() * 0.38;
    return polygon({{r.center().x(), r.top()}, {r.right(), shoulder}, {r.right() - r.width() * 0.19, r.bottom()},
                    {r.left() + r.width() * 0.19, r.bottom()}, {r.left(), shoulder}});
}

constexpr NodeClass kClasses[] = {
    {"TRectangularNode", "Rectangular", &rectangle},   {"TRoundRectangularNode", "Round Rectangular", &round_rectangle},
    {"TEllipticNode", "Elliptic", &ellipse},           {"TTriangularNode", "Triangular", &triangle},
    {"TRhomboidalNode", "Rhomboidal", &rhombus},       {"TPentagonalNode", "Pentagonal", &pentagon},
};

}  // namespace

std::span<const NodeClass> node_classes() { return kClasses; }

// Compares names exactly, with letter case counting; a linear scan over the six entries.
int node_class_index(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kClasses); ++i)
        if (kClasses[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace velmora::graph
