// The objects of a graph: nodes of one of the registered classes and links between two
// nodes, each with an opaque tag for its host, a text and its drawing attributes.
#pragma once

#include <optional>
#include <vector>

#include <QGraphicsItem>
#include <QVariant>

#include "platform/graph/graph_style.h"

namespace velmora::graph {

class GraphNode;

// A row under a node's title in the detail view: a text, an optional marker (a key, say)
// and a second column (a type, say).
struct DetailRow {
    QString text, marker, second;
};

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
    // Left, top, width and height in graph coordinates at zoom 100, as stored.
    QRectF bounds() const { return QRectF(pos(), size_); }
    void set_bounds(const QRectF& bounds);
    bool locked = false;

    // The rows shown in the detail view; the node is drawn there sized to fit them, its
    // stored bounds unchanged.
    std::vector<DetailRow> details;
    void set_details(std::vector<DetailRow> rows);
    // The rectangle the node is drawn in now, and where a detail row's band lies in it.
    QRectF drawn_bounds() const;
    QRectF row_band(int row) const;
    static constexpr qreal kRowHeight = 18;
    // Whether the node is drawn with its rows now, and where a row's text starts (after the
    // widest marker).
    bool detailed() const;
    qreal marker_column() const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QSizeF drawn_size() const;
    QSizeF measured_size() const;
    // What the kept drawn size was measured for.
    struct DrawnKey {
        QString text, font;
        int height;
        bool bold, italic;
        QSizeF size;
        bool operator==(const DrawnKey&) const = default;
    };
    mutable std::optional<DrawnKey> drawn_key_;
    mutable std::size_t drawn_rows_ = 0;
    mutable QSizeF drawn_size_;
    int class_index_;
    QSizeF size_;
};

class GraphLink final : public GraphObject {
public:
    GraphLink(GraphNode* from, GraphNode* to);

    bool is_node() const override { return false; }
    GraphNode* from() const { return from_; }
    GraphNode* to() const { return to_; }
    // In the detail view the link attaches to these rows of its ends (-1: to the node);
    // refresh() after setting them.
    int from_row = -1, to_row = -1;
    QLineF line() const { return line_; }
    // The point where the line meets the to-node, and the arrow head drawn there.
    QPointF tip() const;
    QPolygonF arrow_head() const;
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
