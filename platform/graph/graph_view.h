// The view of a graph and what the mouse does in it: the four modes, insertion of nodes of
// the default class, drawing links, selecting (click, Ctrl / Shift click, rubber band),
// moving the selected nodes together (locked ones stay), zoom within its bounds, the grid
// and snapping to it, with the top-left corner of the graph always at the view's origin.
#pragma once

#include <vector>

#include <QGraphicsView>

#include "platform/graph/graph_scene.h"

namespace velmora::graph {

enum class GraphMode : int { ViewOnly = 0, Edit = 1, InsertNode = 2, LinkNodes = 3 };

class GraphView : public QGraphicsView {
    Q_OBJECT
public:
    explicit GraphView(GraphScene* scene, QWidget* parent = nullptr);

    GraphScene* graph() const { return scene_; }

    GraphMode mode() const { return mode_; }
    void set_mode(GraphMode mode);
    int default_node_class = 0;

    // Zoom in percent, kept between kMinZoom and max_zoom(); steps of kZoomStep.
    static constexpr int kMinZoom = 10;
    static constexpr int kZoomStep = 25;
    int zoom() const { return zoom_; }
    void set_zoom(int zoom);
    int max_zoom() const { return max_zoom_; }
    void set_max_zoom(int zoom);
    void zoom_in() { set_zoom(zoom_ + kZoomStep); }
    void zoom_out() { set_zoom(zoom_ - kZoomStep); }
    // The largest zoom at which the whole graph is visible, within the zoom limits.
    void zoom_to_fit();
    // The graph's node lock: while it is on, the mouse moves and resizes no node.
    bool nodes_locked = false;

    int grid_size = 8;
    bool show_grid = true;
    bool snap_to_grid = false;
    QColor grid_color = QColor(0xC0, 0xC0, 0xC0);
    // The colour behind the graph (white by default).
    QColor background_color() const { return backgroundBrush().color(); }
    void set_background_color(const QColor& color) { setBackgroundBrush(color); }
    // A point snapped to the grid when snapping is on.
    QPointF snapped(QPointF p) const;
    // The scrollable area: from the origin to a margin beyond the graph's objects.
    void fit_scene_rect();

signals:
    void mode_changed(velmora::graph::GraphMode mode);
    void object_double_clicked(velmora::graph::GraphObject* object);
    void background_double_clicked(QPointF at);
    void object_context_menu(velmora::graph::GraphObject* object, QPoint global);
    void background_context_menu(QPoint global);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    GraphObject* object_at(QPoint view_point) const;
    GraphNode* node_at(QPoint view_point) const;

    GraphScene* scene_;
    GraphMode mode_ = GraphMode::Edit;
    int zoom_ = 100;
    int max_zoom_ = 1000;

    // The gesture under way.
    enum class Drag { None, Move, Insert, Link, Band, Resize } drag_ = Drag::None;
    QPointF press_;
    GraphNode* link_from_ = nullptr;
    std::vector<std::pair<GraphNode*, QRectF>> moving_;  // nodes and their bounds at the press
    GraphNode* resizing_ = nullptr;
    QPointF anchor_;  // the corner that stays while a node is resized
};

}  // namespace velmora::graph
