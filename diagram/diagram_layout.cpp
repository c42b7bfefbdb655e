// Automatic layout of the diagram, kept in the model.
#include "diagram/diagram_attributes.h"
#include "diagram/entity_tag.h"
#include "diagram/model_diagram_form.h"
#include "platform/graph/graph_layout.h"

namespace velmora::diagram {

using velmora::graph::GraphNode;
using velmora::graph::GraphObject;

void TModelDiagramForm::AutoLayoutExecute() {
    std::vector<GraphNode*> nodes;
    for (GraphObject* object : graph_->selection())
        if (object->is_node()) nodes.push_back(static_cast<GraphNode*>(object));
    // With zero or one node selected, the whole graph is arranged instead, so an empty graph ends
    // here.
    if (nodes.size() < 2) nodes = graph_->nodes();
    if (nodes.empty()) return;
    // places[i] is the new top-left corner for nodes[i]; each node keeps its width and height and
    // only moves.
    const std::vector<QPointF> places = velmora::graph::arrange_nodes(*graph_, nodes, SimpleGraph->grid_size);
    velmora::graph::GraphUpdate update(*graph_);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        QRectF bounds = nodes[i]->bounds();
        bounds.moveTopLeft(places[i]);
        graph_->move_node(nodes[i], bounds);
        // A node whose entity is still being created moves, but nothing is stored for it.
        if (const Entity object = entity_of(nodes[i])) StoreNodePlace(object.get(), nodes[i]);
    }
    SimpleGraph->fit_scene_rect();
}

}  // namespace velmora::diagram
