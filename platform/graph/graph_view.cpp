/*
 * Edits a GraphScene by mouse, depending on the current mode. A press records the kind of drag,
 * moves act on it, and the release finishes it and resets it. New nodes and links are made on
 * release. Moves and resizes go through move_node, so the host may refuse them. Background drags
 * use Qt's rubber band. The scene rectangle always starts at the origin and runs 200 units past
 * the furthest item. Zoom is a percentage scale, and the background draws grid dots.
 */
#include "platform/graph/graph_view.h"

#include <algorithm>
#include <cmath>

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "platform/graph/graph_pictures.h"

namespace velmora::graph {

namespace {
// A node inserted by a click, not a drag, gets this size.
constexpr QSizeF kDefaultNodeSize(100, 50);
}  // namespace

GraphView::GraphView(GraphScene* scene, QWidget* parent) : QGraphicsView(scene, parent), scene_(scene) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // With no anchor and top-left alignment, zooming keeps the origin in the top-left corner
    // instead of recentring the view.
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setRenderHint(QPainter::Antialiasing);
    setBackgroundBrush(Qt::white);
    // The scene rectangle grows whenever an object is inserted.
    connect(scene_, &GraphScene::object_inserted, this, [this] { fit_scene_rect(); });
    fit_scene_rect();
}

void GraphView::set_mode(GraphMode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    // Any rubber-band drag mode from a previous press is dropped.
    setDragMode(QGraphicsView::NoDrag);
    emit mode_changed(mode);
}

void GraphView::set_zoom(int zoom) {
    // A zoom of 150 clamps within the limits and becomes a 1.5 scale.
    zoom_ = std::clamp(zoom, kMinZoom, max_zoom_);
    setTransform(QTransform::fromScale(zoom_ / 100.0, zoom_ / 100.0));
}

void GraphView::zoom_to_fit() {
    const QRectF whole = graph_bounds(*scene_);
    if (whole.isEmpty()) return;
    // The graph starts at the origin, so the view must reach its right and bottom edges.
    const QSizeF room = viewport()->size();
    // One grid cell of room is added past the far edges. A viewport of 800×600 and a graph
    // reaching 1590 by 590 with a grid of 10 give min(0.5, 1.0), so the zoom is 50.
    const qreal fit = std::min(room.width() / (whole.right() + grid_size), room.height() / (whole.bottom() + grid_size));
    set_zoom(static_cast<int>(std::floor(fit * 100)));
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

void GraphView::set_max_zoom(int zoom) {
    max_zoom_ = std::max(kMinZoom, zoom);
    // The current zoom is reapplied so that it obeys the new maximum.
    set_zoom(zoom_);
}

QPointF GraphView::snapped(QPointF p) const {
    if (!snap_to_grid || grid_size <= 0) return p;
    // Unlike snap_to_grid in the placement code, a grid of 1 still rounds to whole units here.
    return QPointF(std::round(p.x() / grid_size) * grid_size, std::round(p.y() / grid_size) * grid_size);
}

void GraphView::fit_scene_rect() {
    // The graph's top-left corner stays at the origin: nothing scrolls to negative coordinates.
    const QRectF items = scene_->itemsBoundingRect();
    // The max with 0 keeps the rectangle from starting past the origin, and the 200 units leave
    // room to drag or insert beyond the last item.
    scene_->setSceneRect(QRectF(QPointF(0, 0), QSizeF(std::max<qreal>(items.right(), 0) + 200,
                                                        std::max<qreal>(items.bottom(), 0) + 200)));
}

GraphObject* GraphView::object_at(QPoint view_point) const {
    // Items come topmost first, so the first graph object found is the one on top. Items of other
    // types are skipped.
    for (QGraphicsItem* item : items(view_point))
        if (auto* o = dynamic_cast<GraphObject*>(item)) return o;
    return nullptr;
}

GraphNode* GraphView::node_at(QPoint view_point) const {
    for (QGraphicsItem* item : items(view_point))
        if (auto* o = dynamic_cast<GraphObject*>(item); o && o->is_node()) return static_cast<GraphNode*>(o);
    return nullptr;
}

void GraphView::mousePressEvent(QMouseEvent* event) {
    // In view-only mode every press is swallowed. Other buttons go to Qt's default handling.
    if (event->button() != Qt::LeftButton || mode_ == GraphMode::ViewOnly) {
        if (mode_ == GraphMode::ViewOnly) return;
        QGraphicsView::mousePressEvent(event);
        return;
    }
    // The press is kept in scene coordinates for every kind of drag.
    press_ = mapToScene(event->position().toPoint());
    switch (mode_) {
    case GraphMode::InsertNode: drag_ = Drag::Insert; return;
    case GraphMode::LinkNodes:
        link_from_ = node_at(event->position().toPoint());
        // A link drag only starts on a node.
        drag_ = link_from_ ? Drag::Link : Drag::None;
        return;
    default: break;
    }
    // A handle at a corner of a selected node resizes it, the opposite corner staying; not in
    // the detail view, where a node is drawn at the size its rows need.
    for (GraphObject* o : scene_->detail_view() ? std::vector<GraphObject*>() : scene_->selection()) {
        auto* node = o->is_node() ? static_cast<GraphNode*>(o) : nullptr;
        if (!node || node->locked || nodes_locked) continue;
        const QRectF b = node->bounds();
        const std::pair<QPointF, QPointF> corners[] = {{b.topLeft(), b.bottomRight()}, {b.topRight(), b.bottomLeft()},
                                                       {b.bottomLeft(), b.topRight()}, {b.bottomRight(), b.topLeft()}};
        for (const auto& [corner, opposite] : corners) {
            const qreal h = GraphNode::kHandle;
            // A handle is a square of side kHandle centred on the corner, in scene units.
            if (QRectF(corner - QPointF(h / 2, h / 2), QSizeF(h, h)).contains(press_)) {
                drag_ = Drag::Resize;
                resizing_ = node;
                anchor_ = opposite;
                return;
            }
        }
    }
    GraphObject* hit = object_at(event->position().toPoint());
    if (!hit) {
        // A rubber band over the background.
        drag_ = Drag::Band;
        // Rubber-band mode lasts for this press only. The release turns it off again.
        setDragMode(QGraphicsView::RubberBandDrag);
        QGraphicsView::mousePressEvent(event);
        return;
    }
    // Ctrl or Shift toggles the object. A plain click on an unselected object selects it alone,
    // while a click on a selected one keeps the selection so the whole group moves together.
    if (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) {
        hit->setSelected(!hit->isSelected());
    } else if (!hit->isSelected()) {
        scene_->clearSelection();
        hit->setSelected(true);
    }
    drag_ = Drag::Move;
    moving_.clear();
    // Starting bounds are recorded for the unlocked selected nodes. Each move places nodes from
    // these starts, so snapping errors do not build up.
    for (GraphObject* o : scene_->selection())
        if (o->is_node() && !static_cast<GraphNode*>(o)->locked && !nodes_locked)
            moving_.emplace_back(static_cast<GraphNode*>(o), static_cast<GraphNode*>(o)->bounds());
}

void GraphView::mouseMoveEvent(QMouseEvent* event) {
    if (drag_ == Drag::Resize && resizing_) {
        // Normalising lets the cursor cross over the anchor. Every size is kept at least 8×8.
        QRectF bounds = QRectF(anchor_, snapped(mapToScene(event->position().toPoint()))).normalized();
        bounds.setSize(bounds.size().expandedTo(QSizeF(8, 8)));
        scene_->move_node(resizing_, bounds);
        return;
    }
    if (drag_ == Drag::Move) {
        const QPointF now = mapToScene(event->position().toPoint());
        QPointF delta = now - press_;
        // Snapping is applied to the first node's top-left, and the same offset moves every node,
        // so their spacing is kept. A start at 95 with a delta of 12 on a grid of 10 snaps to 110,
        // so the delta becomes 15.
        if (!moving_.empty()) delta = snapped(moving_.front().second.topLeft() + delta) - moving_.front().second.topLeft();
        scene_->begin_update();
        for (const auto& [node, start] : moving_) {
            QRectF moved = start.translated(delta);
            // The graph's corner stays at the origin.
            moved.moveTo(std::max<qreal>(0, moved.left()), std::max<qreal>(0, moved.top()));
            scene_->move_node(node, moved);
        }
        scene_->end_update();
        return;
    }
    QGraphicsView::mouseMoveEvent(event);
}

void GraphView::mouseReleaseEvent(QMouseEvent* event) {
    // The drag is reset before anything else, so every path below leaves the view idle.
    const Drag drag = std::exchange(drag_, Drag::None);
    const QPointF at = mapToScene(event->position().toPoint());
    if (drag == Drag::Band) {
        // Qt finishes the band and its selection first, then the drag mode is reset.
        QGraphicsView::mouseReleaseEvent(event);
        setDragMode(QGraphicsView::NoDrag);
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QGraphicsView::mouseReleaseEvent(event);
        return;
    }
    // Objects drawn by the user are made once the mouse is let go, so that the host may do
    // anything with them in the insertion event, freeing them included.
    if (drag == Drag::Insert) {
        QRectF bounds = QRectF(snapped(press_), snapped(at)).normalized();
        // A drag under 4 units in either direction counts as a click. The node gets the default
        // size at the snapped press point.
        if (bounds.width() < 4 || bounds.height() < 4) bounds = QRectF(snapped(press_), kDefaultNodeSize);
        scene_->add_node(default_node_class, bounds);
    } else if (drag == Drag::Link) {
        GraphNode* to = node_at(event->position().toPoint());
        // The start node is cleared whatever happens next.
        GraphNode* from = std::exchange(link_from_, nullptr);
        // A self-link or a duplicate link is refused by add_link.
        if (from && to) scene_->add_link(from, to);
    }
    // Moves and resizes raise no insertion signal, so the scene rectangle is refitted here.
    if (drag == Drag::Move || drag == Drag::Resize) fit_scene_rect();
    moving_.clear();
    resizing_ = nullptr;
}

void GraphView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // A double-click only reports the hit. It does not change the selection.
    if (GraphObject* hit = object_at(event->position().toPoint()))
        emit object_double_clicked(hit);
    else
        emit background_double_clicked(mapToScene(event->position().toPoint()));
}

void GraphView::contextMenuEvent(QContextMenuEvent* event) {
    // The hit test uses the menu event's position in view coordinates.
    GraphObject* hit = object_at(event->pos());
    if (!hit) {
        emit background_context_menu(event->globalPos());
        return;
    }
    // A right-click on an object that is not selected selects it alone first.
    if (!hit->isSelected()) {
        scene_->clearSelection();
        hit->setSelected(true);
    }
    emit object_context_menu(hit, event->globalPos());
}

void GraphView::drawBackground(QPainter* painter, const QRectF& rect) {
    QGraphicsView::drawBackground(painter, rect);
    // At small zoom the grid would be a grey wash: only every fourth line is drawn there.
    if (!show_grid || grid_size <= 0) return;
    // With a grid of 10 at zoom 40, dots are drawn every 40 units.
    const int step = grid_size * (zoom_ < 50 ? 4 : 1);
    // A width of 0 gives a cosmetic pen, so dots stay one pixel at any zoom.
    painter->setPen(QPen(grid_color, 0));
    // Starting at multiples of the step keeps the dots fixed in the scene while the view scrolls.
    const qreal left = std::floor(rect.left() / step) * step, top = std::floor(rect.top() / step) * step;
    QVector<QPointF> points;
    for (qreal x = left; x < rect.right(); x += step)
        for (qreal y = top; y < rect.bottom(); y += step) points.append(QPointF(x, y));
    painter->drawPoints(points.constData(), static_cast<int>(points.size()));
}

}  // namespace velmora::graph
