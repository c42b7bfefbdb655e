// The node classes of the graph, in the order they are registered: a node's shape index is
// its class's position here, and model files keep that number.
#pragma once

#include <span>
#include <string_view>

#include <QPainterPath>
#include <QRectF>

namespace velmora::graph {

struct NodeClass {
    std::string_view name;     // "TRectangularNode"
    std::string_view caption;  // "Rectangular", as the shape list shows it
    QPainterPath (*outline)(const QRectF& bounds);
};

std::span<const NodeClass> node_classes();
// The index of the class with that name, or -1.
int node_class_index(std::string_view name);

}  // namespace velmora::graph
