// The graph: its objects in graph order (the order they were added, nodes and links mixed),
// the events its host relies on, the links it refuses, the conversion of a node to another
// class, nested updates and a modified flag. It knows nothing of what its objects stand for.
#pragma once

#include <unordered_map>
#include <vector>

#include <QGraphicsScene>

#include "platform/graph/graph_objects.h"

namespace velmora::graph {

class GraphScene : public QGraphicsScene {
    Q_OBJECT
public:
    explicit GraphScene(QObject* parent = nullptr);
    ~GraphScene() override;

    const std::vector<GraphObject*>& objects() const { return objects_; }
    std::vector<GraphNode*> nodes() const;
    std::vector<GraphLink*> links() const;
    // The links that start or end at the node.
    const std::vector<GraphLink*>& links_at(const GraphNode* node) const;

    // A new node of the class at that index (0 when out of range); raises object_inserted.
    GraphNode* add_node(int class_index, const QRectF& bounds);
    // A new link, or null when refused: from a node to itself, or a second link between the
    // same two nodes in either direction. Raises object_inserted.
    GraphLink* add_link(GraphNode* from, GraphNode* to);
    // Frees the object; a node's links go first. Raises object_removed for each, once.
    void remove(GraphObject* object);
    // Replaces the node by one of another class that takes over its attributes, tag, text,
    // bounds, lock, place in the object list and in the selection, and its links; raises no
    // event. Returns the node that stands there now.
    GraphNode* convert(GraphNode* node, int class_index);
    // Selects every object, in graph order.
    void select_all();
    // Puts each object in turn last (drawn on top) or first (drawn under all others) in graph
    // order, so the last one given ends on top or at the bottom.
    void bring_to_front(const std::vector<GraphObject*>& objects);
    void send_to_back(const std::vector<GraphObject*>& objects);
    void bring_to_front(GraphObject* object) { bring_to_front(std::vector<GraphObject*>{object}); }
    void send_to_back(GraphObject* object) { send_to_back(std::vector<GraphObject*>{object}); }
    // The detail view: nodes drawn with their detail rows under a title band.
    bool detail_view() const { return detail_view_; }
    void set_detail_view(bool on);
    // The colour of the marks around selected nodes.
    QColor marker_color = QColor(0, 0, 0x80);
    // Frees every object without raising events and clears the modified flag.
    void clear_graph();

    // Nested updates: the selection event waits for the outermost end.
    void begin_update();
    void end_update();

    // The selected objects in the order they were selected: by click, in click order; by a
    // rubber band or select all, in graph order.
    const std::vector<GraphObject*>& selection() const { return selection_; }
    // Sets a node's bounds unless the host refuses them (node_moving); true when they changed.
    bool move_node(GraphNode* node, const QRectF& bounds);

    bool modified() const { return modified_; }
    void set_modified(bool modified) { modified_ = modified; }

signals:
    void object_inserted(velmora::graph::GraphObject* object);
    void object_removed(velmora::graph::GraphObject* object);
    void graph_selection_changed();
    // A node is about to get new bounds (moved, resized, or set by the host); clearing
    // *accept refuses them.
    void node_moving(velmora::graph::GraphNode* node, const QRectF& bounds, bool* accept);

private:
    void insert(GraphObject* object);
    // Stacking follows graph order: links under nodes, each in its list's order.
    void restack();
    void on_selection_changed();
    void gather_selection();

    std::vector<GraphObject*> objects_;
    std::vector<GraphObject*> selection_;
    // The links at each node, so that finding a node's links costs what it has.
    std::unordered_map<const GraphNode*, std::vector<GraphLink*>> links_at_;
    int update_depth_ = 0;
    bool selection_pending_ = false;
    bool modified_ = false;
    bool clearing_ = false;
    bool detail_view_ = false;
};

// One graph update for as long as it lives, ended however the scope is left.
class GraphUpdate {
public:
    explicit GraphUpdate(GraphScene& graph) : graph_(graph) { graph_.begin_update(); }
    ~GraphUpdate() { graph_.end_update(); }
    GraphUpdate(const GraphUpdate&) = delete;
    GraphUpdate& operator=(const GraphUpdate&) = delete;

private:
    GraphScene& graph_;
};

}  // namespace velmora::graph
