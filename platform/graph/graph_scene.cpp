/*
 * Keeps the graph's objects in objects_ in graph order, together with a map from each node to its
 * links and an ordered selection list. Insertion goes through insert and removal through remove,
 * and both keep these three in step with the scene's items. Z values come from an object's place
 * in objects_: links lie in [0, 1) and nodes in [1, 2), so links are drawn under nodes. Qt's
 * selection changes are collected by gather_selection. While begin_update and end_update are
 * nested, that collection waits for the outermost end. The destructor frees everything through
 * clear_graph, which raises no events.
 */
#include "platform/graph/graph_scene.h"

#include <algorithm>
#include <unordered_set>

#include "platform/graph/node_classes.h"

namespace velmora::graph {

GraphScene::GraphScene(QObject* parent) : QGraphicsScene(parent) {
    // No spatial index: keeping one up to date while thousands of nodes are placed costs more
    // than a linear look over them when drawing or hit testing.
    setItemIndexMethod(QGraphicsScene::NoIndex);
    // All selection bookkeeping starts from Qt's selectionChanged signal.
    connect(this, &QGraphicsScene::selectionChanged, this, &GraphScene::on_selection_changed);
}

GraphScene::~GraphScene() { clear_graph(); }

std::vector<GraphNode*> GraphScene::nodes() const {
    std::vector<GraphNode*> found;
    for (GraphObject* o : objects_)
        if (o->is_node()) found.push_back(static_cast<GraphNode*>(o));
    return found;
}

std::vector<GraphLink*> GraphScene::links() const {
    std::vector<GraphLink*> found;
    for (GraphObject* o : objects_)
        if (!o->is_node()) found.push_back(static_cast<GraphLink*>(o));
    return found;
}

const std::vector<GraphLink*>& GraphScene::links_at(const GraphNode* node) const {
    // A static empty vector lets a node without links get a valid reference without adding an
    // entry to the map.
    static const std::vector<GraphLink*> none;
    const auto found = links_at_.find(node);
    return found == links_at_.end() ? none : found->second;
}

void GraphScene::insert(GraphObject* object) {
    objects_.push_back(object);
    // Base plus 0.999999 puts a new object above every restacked object of its kind, since restack
    // stays below base + 1, while it stays under the next kind. For example, a new link at
    // 0.999999 is still below every node.
    object->setZValue((object->is_node() ? 1.0 : 0.0) + 0.999999);
    addItem(object);
    modified_ = true;
    emit object_inserted(object);
}

GraphNode* GraphScene::add_node(int class_index, const QRectF& bounds) {
    // An out-of-range class falls back to class 0.
    if (class_index < 0 || class_index >= static_cast<int>(node_classes().size())) class_index = 0;
    auto* node = new GraphNode(class_index, bounds);
    insert(node);
    return node;
}

GraphLink* GraphScene::add_link(GraphNode* from, GraphNode* to) {
    if (!from || !to || from == to) return nullptr;
    // Looking only at from's links is enough, because every link is listed under both of its ends.
    for (GraphLink* l : links_at(from))
        if ((l->from() == from && l->to() == to) || (l->from() == to && l->to() == from)) return nullptr;
    auto* link = new GraphLink(from, to);
    links_at_[from].push_back(link);
    links_at_[to].push_back(link);
    insert(link);
    return link;
}

void GraphScene::remove(GraphObject* object) {
    const auto at = std::find(objects_.begin(), objects_.end(), object);
    // An object not in the list, including one already removed, is ignored. Only pointers are
    // compared here, so the object is not read.
    if (at == objects_.end()) return;
    if (object->is_node()) {
        // The links are copied first, because remove(l) erases entries from this very vector.
        const std::vector<GraphLink*> attached = links_at(static_cast<GraphNode*>(object));
        for (GraphLink* l : attached) remove(l);
        links_at_.erase(static_cast<GraphNode*>(object));
    } else {
        auto* link = static_cast<GraphLink*>(object);
        for (const GraphNode* end : {link->from(), link->to()}) std::erase(links_at_[end], link);
    }
    // The object is searched for again, because removing the node's links erased other entries and
    // invalidated `at`.
    objects_.erase(std::find(objects_.begin(), objects_.end(), object));
    std::erase(selection_, object);
    // The signal is raised while the object is still in the scene and not yet freed, so handlers
    // can read it.
    emit object_removed(object);
    removeItem(object);
    delete object;
    modified_ = true;
}

// A null node, a node already of that class, or a class out of range is returned unchanged.
GraphNode* GraphScene::convert(GraphNode* node, int class_index) {
    if (!node || node->class_index() == class_index || class_index < 0 ||
        class_index >= static_cast<int>(node_classes().size()))
        return node;
    auto* fresh = new GraphNode(class_index, node->bounds());
    fresh->tag = node->tag;
    fresh->text = node->text;
    fresh->style = node->style;
    fresh->locked = node->locked;
    // Copying the z value keeps the node's place in the stacking.
    fresh->setZValue(node->zValue());
    *std::find(objects_.begin(), objects_.end(), node) = fresh;
    std::replace(selection_.begin(), selection_.end(), static_cast<GraphObject*>(node), static_cast<GraphObject*>(fresh));
    // Each link's ends are rewritten in place, so the links survive the replacement.
    for (GraphLink* l : links_at(node)) {
        if (l->from_ == node) l->from_ = fresh;
        if (l->to_ == node) l->to_ = fresh;
    }
    // Extracting the map node re-keys the links vector without copying it.
    if (auto attached = links_at_.extract(node)) {
        attached.key() = fresh;
        links_at_.insert(std::move(attached));
    }
    // Selection is read before the old node leaves the scene. Signals are blocked because
    // selection_ was already updated by the replace above.
    const bool selected = node->isSelected();
    {
        const QSignalBlocker quiet(this);
        removeItem(node);
        addItem(fresh);
        fresh->setSelected(selected);
    }
    delete node;
    // Links are refreshed only after their ends point to the new node.
    for (GraphLink* l : links_at(fresh)) l->refresh();
    modified_ = true;
    return fresh;
}

void GraphScene::set_detail_view(bool on) {
    if (on == detail_view_) return;
    detail_view_ = on;
    // Setting the same bounds again makes each node recompute its drawn size for the new view.
    for (GraphNode* n : nodes()) n->set_bounds(n->bounds());  // the drawn size follows
    for (GraphLink* l : links()) l->refresh();
    update();
}

void GraphScene::select_all() {
    // Selecting many objects inside one update raises a single graph_selection_changed.
    begin_update();
    for (GraphObject* o : objects_) o->setSelected(true);
    end_update();
}

void GraphScene::restack() {
    // Spreads objects evenly below each base. With 3 objects they get i/4 = 0, 0.25 and 0.5, and
    // nodes add 1.
    for (std::size_t i = 0; i < objects_.size(); ++i)
        objects_[i]->setZValue((objects_[i]->is_node() ? 1.0 : 0.0) + static_cast<double>(i) / (objects_.size() + 1));
}

void GraphScene::bring_to_front(const std::vector<GraphObject*>& objects) {
    // The rotate moves the object to the end and keeps the others' order. Objects are taken in the
    // order given, so the last one ends on top.
    for (GraphObject* object : objects)
        if (const auto at = std::find(objects_.begin(), objects_.end(), object); at != objects_.end())
            std::rotate(at, at + 1, objects_.end());
    restack();
    modified_ = true;
}

void GraphScene::send_to_back(const std::vector<GraphObject*>& objects) {
    // The rotate moves the object to the front, ahead of all others.
    for (GraphObject* object : objects)
        if (const auto at = std::find(objects_.begin(), objects_.end(), object); at != objects_.end())
            std::rotate(objects_.begin(), at, at + 1);
    restack();
    modified_ = true;
}

void GraphScene::clear_graph() {
    // The clearing flag makes on_selection_changed ignore any selection change while objects are
    // removed.
    clearing_ = true;
    {
        const QSignalBlocker quiet(this);
        for (GraphObject* o : objects_) {
            removeItem(o);
            delete o;
        }
        objects_.clear();
        selection_.clear();
        links_at_.clear();
    }
    clearing_ = false;
    modified_ = false;
}

void GraphScene::begin_update() { ++update_depth_; }

void GraphScene::end_update() {
    // An unbalanced end at depth 0 is ignored. Inner ends only count down.
    if (update_depth_ == 0 || --update_depth_ > 0) return;
    if (selection_pending_) {
        selection_pending_ = false;
        gather_selection();
        emit graph_selection_changed();
    }
}

bool GraphScene::move_node(GraphNode* node, const QRectF& bounds) {
    // A null node or unchanged bounds is neither an event nor a change.
    if (!node || node->bounds() == bounds) return false;
    bool accept = true;
    // Handlers refuse the bounds by clearing *accept, so the node keeps its bounds and false is
    // returned.
    emit node_moving(node, bounds, &accept);
    if (!accept) return false;
    node->set_bounds(bounds);
    for (GraphLink* l : links_at(node)) l->refresh();
    modified_ = true;
    return true;
}

void GraphScene::on_selection_changed() {
    if (clearing_) return;
    // Inside an update the selection is gathered once, when the update ends: removing or
    // selecting thousands of objects raises this for each of them.
    if (update_depth_ > 0) {
        selection_pending_ = true;
        return;
    }
    gather_selection();
    emit graph_selection_changed();
}

void GraphScene::gather_selection() {
    // Still selected ones keep their places; newly selected ones follow in graph order.
    std::erase_if(selection_, [](GraphObject* o) { return !o->isSelected(); });
    std::unordered_set<GraphObject*> kept(selection_.begin(), selection_.end());
    for (GraphObject* o : objects_)
        if (o->isSelected() && kept.insert(o).second) selection_.push_back(o);
}

}  // namespace velmora::graph
