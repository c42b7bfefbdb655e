// Automatic layout of nodes through Graphviz: layered along the links among them (a referenced
// node in an earlier rank than the nodes that refer to it), packed when there are none. A pure
// computation: it moves nothing.
#pragma once

#include <vector>

#include <QPointF>

#include "platform/graph/graph_scene.h"

namespace velmora::graph {

// New top-left corners for the given nodes (graph coordinates at zoom 100), in the order given:
// on the grid (grid_size <= 1: none), no two of them overlapping as drawn now, and none
// overlapping the graph's other nodes, which stay where they are. Links to those others are
// ignored. Throws std::runtime_error with Graphviz's messages when its layout fails.
std::vector<QPointF> arrange_nodes(const GraphScene& graph, const std::vector<GraphNode*>& nodes, int grid_size);

}  // namespace velmora::graph
