// The objects of a graph: nodes of one of the registered classes and links between two
// nodes, each with an opaque tag for its host, a text and its drawing attributes.
#pragma once

#include <QGraphicsItem>
#include <QVariant>

#include "platform/graph/graph_style.h"

namespace velmora::graph {

class GraphNode;

class GraphObject : public QGraphicsItem {
public:
    QVariant tag;  // the host's own: the graph never looks inside
    QString text;  // may hold several lines
    GraphStyle style;

    virtual bool is_node() const = 0;
};

class GraphNode final : public GraphObject {
public:
    // The side of the square handles at a selected node's corners.
    static constexpr qreal kHandle = 6;

    GraphNode(int class_index, const QRectF& bounds);

    bool is_node() const override { return true; }
    // The position in the list of node classes (the shape index).
    int class_index() const { return class_index_; }
    // Left, top, width and height in graph coordinates at zoom 100.
    QRectF bounds() const { return QRectF(pos(), size_); }
    void set_bounds(const QRectF& bounds);
    bool locked = false;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    int class_index_;
    QSizeF size_;
};

class GraphLink final : public GraphObject {
public:
    GraphLink(GraphNode* from, GraphNode* to);

    bool is_node() const override { return false; }
    GraphNode* from() const { return from_; }
    GraphNode* to() const { return to_; }
    // The ends moved: the link follows them.
    void refresh();

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    friend class GraphScene;
    GraphNode* from_;
    GraphNode* to_;
    QLineF line_;
};

}  // namespace velmora::graph
