// Automatic layout: nodes on the grid, apart from one another as drawn, referenced nodes
// ranked first, a selected group kept clear of the nodes that stay.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "platform/graph/graph_layout.h"
#include "platform/graph/graph_placement.h"

namespace velmora::testing {
namespace {

using namespace velmora::graph;
using Links = std::vector<std::pair<int, int>>;

// Nodes of assorted sizes, scattered, and links between them by index (from, to).
std::vector<GraphNode*> build(GraphScene& scene, int count, const Links& links) {
    std::vector<GraphNode*> nodes;
    for (int i = 0; i < count; ++i)
        nodes.push_back(scene.add_node(0, QRectF(37 * i % 300, 53 * i % 200, 60 + 17 * (i % 5), 30 + 11 * (i % 3))));
    for (const auto& [from, to] : links) scene.add_link(nodes[from], nodes[to]);
    return nodes;
}

std::vector<QRectF> drawn_at(const std::vector<GraphNode*>& nodes, const std::vector<QPointF>& corners) {
    std::vector<QRectF> boxes;
    for (std::size_t i = 0; i < nodes.size(); ++i) boxes.emplace_back(corners[i], nodes[i]->drawn_bounds().size());
    return boxes;
}

// The overlaps among the boxes, and between them and the fixed ones, as "i/j" or "i/fixed j".
std::vector<std::string> overlaps(const std::vector<QRectF>& boxes, const std::vector<QRectF>& fixed = {}) {
    std::vector<std::string> found;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            if (boxes[i].intersects(boxes[j])) found.push_back(std::to_string(i) + "/" + std::to_string(j));
        for (std::size_t j = 0; j < fixed.size(); ++j)
            if (boxes[i].intersects(fixed[j])) found.push_back(std::to_string(i) + "/fixed " + std::to_string(j));
    }
    return found;
}

bool on_grid(QPointF p, int grid) {
    return p.x() >= 0 && p.y() >= 0 && std::fmod(p.x(), grid) == 0 && std::fmod(p.y(), grid) == 0;
}

// Every node, arranged: on the grid, off the edge and apart as drawn; pieces that are not linked
// to one another packed into a block rather than strung out in a row.
void expect_tidy(const std::vector<GraphNode*>& nodes, const std::vector<QPointF>& corners, int grid, const char* what,
                 bool pieces = false) {
    ASSERT_EQ(corners.size(), nodes.size()) << what;
    for (const QPointF& c : corners) EXPECT_TRUE(on_grid(c, grid)) << what << " at " << c.x() << "," << c.y();
    const std::vector<QRectF> boxes = drawn_at(nodes, corners);
    EXPECT_EQ(overlaps(boxes), std::vector<std::string>{}) << what;
    QRectF extent;
    for (const QRectF& b : boxes) extent |= b;
    if (pieces) {
        EXPECT_LE(std::max(extent.width() / extent.height(), extent.height() / extent.width()), 2.5) << what;
    }
    EXPECT_GE(std::min(extent.left(), extent.top()), grid) << what << ": against the edge";
}

TEST(GraphLayoutTest, EveryShapeEndsOnTheGridWithoutOverlaps) {
    struct Shape {
        const char* name;
        int nodes;
        Links links;
        bool pieces = false;
    };
    Links pieces;  // twelve pairs and as many nodes alone
    for (int i = 0; i < 12; ++i) pieces.emplace_back(2 * i, 2 * i + 1);
    const Shape shapes[] = {
        {"chain", 6, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}}},
        {"tree", 7, {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}, {6, 2}}},
        {"star", 9, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}}},
        {"cycle", 5, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}}},
        {"disconnected pieces", 36, pieces, true},
        {"no links", 30, {}, true},
        {"one node", 1, {}},
    };
    for (const Shape& shape : shapes) {
        for (int grid : {8, 20}) {
            GraphScene scene;
            const std::vector<GraphNode*> nodes = build(scene, shape.nodes, shape.links);
            expect_tidy(nodes, arrange_nodes(scene, nodes, grid), grid, shape.name, shape.pieces);
        }
    }
}

TEST(GraphLayoutTest, DetailViewSizesAreTheOnesKeptApart) {
    GraphScene scene;
    const std::vector<GraphNode*> nodes = build(scene, 5, {{1, 0}, {2, 0}, {3, 0}, {4, 1}});
    std::vector<DetailRow> rows;
    for (int i = 0; i < 40; ++i) rows.push_back({QStringLiteral("a_rather_long_column_name_%1").arg(i), {}, QStringLiteral("varchar(255)")});
    nodes[0]->set_details(rows);
    nodes[3]->set_details(rows);
    scene.set_detail_view(true);
    ASSERT_GT(nodes[0]->drawn_bounds().height(), 5 * nodes[0]->bounds().height());
    expect_tidy(nodes, arrange_nodes(scene, nodes, 8), 8, "detail view");
}

TEST(GraphLayoutTest, AReferencedNodeSitsInARankAboveTheNodesReferringToIt) {
    GraphScene scene;
    const Links links = {{0, 1}, {1, 2}, {2, 3}, {4, 1}, {5, 3}};
    const std::vector<GraphNode*> nodes = build(scene, 6, links);
    const std::vector<QRectF> boxes = drawn_at(nodes, arrange_nodes(scene, nodes, 8));
    for (const auto& [from, to] : links)
        EXPECT_LT(boxes[to].bottom(), boxes[from].top()) << from << " refers to " << to;
}

TEST(GraphLayoutTest, ASelectedGroupStaysClearOfTheNodesThatStay) {
    // Four nodes stay; the group of four (linked among themselves and to the others) starts at
    // its old top-left when that is free, else it moves beside the others.
    struct Case {
        const char* what;
        QRectF blocker;  // a node that stays, where the arranged group would land
        bool at_old_place;
    };
    for (const Case& c : {Case{"free", QRectF(900, 900, 50, 30), true}, Case{"taken", QRectF(450, 420, 120, 60), false}}) {
        GraphScene scene;
        std::vector<GraphNode*> group;
        for (int i = 0; i < 4; ++i) group.push_back(scene.add_node(0, QRectF(400 + 30 * i, 400 + 20 * i, 80, 40)));
        std::vector<GraphNode*> staying = {scene.add_node(0, QRectF(0, 0, 100, 50)), scene.add_node(0, QRectF(600, 0, 100, 50)),
                                           scene.add_node(0, QRectF(0, 300, 300, 80)), scene.add_node(0, c.blocker)};
        scene.add_link(group[1], group[0]);
        scene.add_link(group[2], group[0]);
        scene.add_link(group[3], group[2]);
        scene.add_link(group[0], staying[0]);
        scene.add_link(staying[2], group[3]);
        std::vector<QRectF> kept;
        for (const GraphNode* n : staying) kept.push_back(n->drawn_bounds());

        const std::vector<QPointF> corners = arrange_nodes(scene, group, 10);
        ASSERT_EQ(corners.size(), group.size());
        const std::vector<QRectF> boxes = drawn_at(group, corners);
        EXPECT_EQ(overlaps(boxes, kept), std::vector<std::string>{}) << c.what;
        for (const QPointF& p : corners) EXPECT_TRUE(on_grid(p, 10)) << c.what;
        QRectF extent;
        for (const QRectF& b : boxes) extent |= b;
        EXPECT_EQ(extent.topLeft() == QPointF(400, 400), c.at_old_place) << c.what;
        for (std::size_t i = 0; i < staying.size(); ++i) EXPECT_EQ(staying[i]->drawn_bounds(), kept[i]) << c.what;
    }
}

TEST(GraphLayoutTest, TwoHundredRandomlyLinkedNodesDoNotOverlap) {
    GraphScene scene;
    std::mt19937 random(20240611);
    std::vector<GraphNode*> nodes;
    for (int i = 0; i < 200; ++i)
        nodes.push_back(scene.add_node(0, QRectF(0, 0, 40 + static_cast<qreal>(random() % 160), 20 + static_cast<qreal>(random() % 120))));
    for (int links = 0; links < 300;)
        if (scene.add_link(nodes[random() % 200], nodes[random() % 200])) ++links;
    expect_tidy(nodes, arrange_nodes(scene, nodes, 8), 8, "random");
}

TEST(GraphLayoutTest, OverlapsLeftAfterRoundingArePushedApartOnTheGrid) {
    // Boxes overlapping one another and a fixed box: each later one moves right of what it hits.
    std::vector<QRectF> boxes = {QRectF(0, 0, 50, 50), QRectF(40, 8, 50, 50), QRectF(48, 48, 30, 30), QRectF(304, 0, 10, 10)};
    const std::vector<QRectF> fixed = {QRectF(100, 0, 40, 100)};
    separate_boxes(boxes, fixed, 16, 8);
    EXPECT_EQ(overlaps(boxes, fixed), std::vector<std::string>{});
    EXPECT_EQ(boxes[0], QRectF(0, 0, 50, 50)) << "the first box wins";
    EXPECT_EQ(boxes[3], QRectF(304, 0, 10, 10)) << "a box in nobody's way stays";
    for (const QRectF& b : boxes) EXPECT_TRUE(on_grid(b.topLeft(), 8)) << b.left();
}

}  // namespace
}  // namespace velmora::testing
