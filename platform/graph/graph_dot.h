// A layered layout of boxes through Graphviz's dot.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include <QPointF>
#include <QSizeF>

namespace velmora::graph {

using Edges = std::vector<std::pair<std::size_t, std::size_t>>;

// Top-left corners, y running down, of boxes of the given sizes (points) laid out in ranks, the
// first box of each edge a rank above the second, at least `gap` apart. The edges must form no
// cycle. Throws std::runtime_error with Graphviz's messages when its layout fails.
std::vector<QPointF> layered_layout(const std::vector<QSizeF>& sizes, const Edges& edges, qreal gap);

}  // namespace velmora::graph
