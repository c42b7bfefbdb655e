// The graph's objects, events and refusals, node classes and the stored numbers of its
// drawing attributes.
#include <gtest/gtest.h>

#include <QStringList>

#include "platform/graph/graph_scene.h"
#include "platform/graph/node_classes.h"

namespace velmora::testing {
namespace {

using namespace velmora::graph;

// Records the graph's events as "+tag", "-tag" and "sel".
struct EventLog {
    explicit EventLog(GraphScene& scene) {
        QObject::connect(&scene, &GraphScene::object_inserted, [this](GraphObject* o) { events << "+" + o->tag.toString(); });
        QObject::connect(&scene, &GraphScene::object_removed, [this](GraphObject* o) { events << "-" + o->tag.toString(); });
        QObject::connect(&scene, &GraphScene::graph_selection_changed, [this] { events << QStringLiteral("sel"); });
    }
    // take returns the events gathered since the last call and empties the log, so each check sees
    // only what the steps since the previous take raised.
    QStringList take() { return std::exchange(events, {}); }
    QStringList events;
};

// The node is added with class -1 and then converted. The pointer is replaced by what convert
// returns because the converted node is the object that stays in the graph. Conversion raises no
// events, so each call adds one insertion to the log.
GraphNode* node(GraphScene& scene, const char* tag, int class_index = 0) {
    GraphNode* n = scene.add_node(-1, QRectF(0, 0, 10, 10));
    n->tag = QString::fromLatin1(tag);
    n = scene.convert(n, class_index);
    return n;
}

// Tags in the order scene.objects() yields them; the checks use this to confirm that conversion
// and removal keep graph order.
QStringList order(const GraphScene& scene) {
    QStringList tags;
    for (GraphObject* o : scene.objects()) tags << o->tag.toString();
    return tags;
}

TEST(GraphSceneTest, ObjectsKeepGraphOrderAndRaiseTheirEventsOnce) {
    GraphScene scene;
    EventLog log(scene);
    GraphNode* a = node(scene, "a");
    GraphNode* b = node(scene, "b");
    GraphNode* c = node(scene, "c");
    GraphLink* ab = scene.add_link(a, b);
    ab->tag = QStringLiteral("ab");
    scene.add_link(b, c)->tag = QStringLiteral("bc");
    // The five insertions are three nodes and two links. The conversions inside node() add
    // nothing.
    EXPECT_EQ(log.take().size(), 5) << "one insertion each";

    struct Refused {
        const char* what;
        GraphNode* from;
        GraphNode* to;
    };
    // A link to itself, a second link between the same two nodes and the reverse of an existing
    // link must each give nullptr and raise no event.
    for (const Refused& r : {Refused{"to itself", a, a}, Refused{"the same two nodes", a, b}, Refused{"reversed", b, a}})
        EXPECT_EQ(scene.add_link(r.from, r.to), nullptr) << r.what;
    EXPECT_TRUE(log.take().isEmpty());

    // A converted node keeps tag, text, style, place, selection and links, and raises nothing.
    a->text = QStringLiteral("A\nline two");
    a->style.fill_color = 255;
    a->setSelected(true);
    // This discards the "sel" raised by setSelected, so the next check sees only what the
    // conversion raises.
    log.take();
    // TEllipticNode is third in the registration order checked in NodeClassesTest, hence index 2.
    GraphNode* ellipse = scene.convert(a, node_class_index("TEllipticNode"));
    EXPECT_EQ(ellipse->class_index(), 2);
    EXPECT_EQ(ellipse->tag.toString(), QStringLiteral("a"));
    EXPECT_EQ(ellipse->text, QStringLiteral("A\nline two"));
    EXPECT_EQ(ellipse->style.fill_color, 255);
    EXPECT_TRUE(ellipse->isSelected());
    // The existing link now starts at the converted node, so links follow the replacement object.
    EXPECT_EQ(ab->from(), ellipse);
    EXPECT_EQ(order(scene), (QStringList{"a", "b", "c", "ab", "bc"}));
    EXPECT_TRUE(log.take().isEmpty()) << "no removal or insertion for a conversion";

    scene.remove(b);
    // A node's links are removed and reported before the node itself.
    EXPECT_EQ(log.take(), (QStringList{"-ab", "-bc", "-b"})) << "a node's links go with it, each once";
    EXPECT_EQ(order(scene), (QStringList{"a", "c"}));
    EXPECT_TRUE(scene.modified());

    // clear_graph empties the graph without removal events and resets the modified flag that
    // remove had set.
    scene.clear_graph();
    EXPECT_TRUE(log.take().isEmpty()) << "clearing raises nothing";
    EXPECT_TRUE(scene.objects().empty());
    EXPECT_FALSE(scene.modified());
}

TEST(GraphSceneTest, UpdatesRaiseOneSelectionEventAtTheEnd) {
    GraphScene scene;
    GraphNode* a = node(scene, "a");
    GraphNode* b = node(scene, "b");
    // The log starts after the nodes exist, so their insertions are not recorded.
    EventLog log(scene);
    scene.begin_update();
    scene.begin_update();
    a->setSelected(true);
    b->setSelected(true);
    scene.end_update();
    // Updates nest: the inner end_update still holds the events back, and only the outermost one
    // emits a single "sel" for both selection changes.
    EXPECT_TRUE(log.events.isEmpty());
    scene.end_update();
    EXPECT_EQ(log.take(), QStringList{"sel"});
}

TEST(GraphSceneTest, TheDetailViewFitsNodesToTheirRowsAndLinksAttachToARow) {
    GraphScene scene;
    GraphNode* order = scene.add_node(0, QRectF(0, 0, 60, 40));
    GraphNode* line = scene.add_node(2, QRectF(300, 0, 60, 40));
    order->text = QStringLiteral("Order");
    order->set_details({{QStringLiteral("OrderId"), QStringLiteral("PK"), QStringLiteral("int")},
                        {QStringLiteral("CustomerId"), {}, QStringLiteral("int")},
                        {QStringLiteral("OrderDate"), {}, QStringLiteral("datetime")}});
    GraphLink* link = scene.add_link(line, order);
    // The link's end on order is the second detail row, CustomerId. The checks below show it
    // matters only while the detail view is on.
    link->to_row = 1;
    link->refresh();
    EXPECT_EQ(order->drawn_bounds(), order->bounds()) << "the detail view is off";

    scene.set_detail_view(true);
    EXPECT_EQ(order->bounds(), QRectF(0, 0, 60, 40)) << "the stored bounds stay";
    // The three detail rows yield one row height more than their count, plus 4.
    EXPECT_EQ(order->drawn_bounds().height(), GraphNode::kRowHeight * 4 + 4);
    EXPECT_GT(order->drawn_bounds().width(), 60) << "wide enough for its rows";
    EXPECT_EQ(line->drawn_bounds(), line->bounds()) << "a node without rows keeps its size";
    // line lies to the right of order (x 300 against 0..60), so the link meets the row band's
    // right edge at its vertical centre.
    EXPECT_EQ(link->line().p2(), QPointF(order->row_band(1).right(), order->row_band(1).center().y()))
        << "the link reaches CustomerId at the side facing it";

    scene.set_detail_view(false);
    // With the detail view off, the link ends at the centre of the stored bounds again.
    EXPECT_EQ(link->line().p2(), order->bounds().center());
}

TEST(GraphStyleTest, StoredNumbersComeBackAsTheyWereSet) {
    // Red sits in the low byte and blue in the third: 0x000000FF is red and 0x00FF0000 is blue,
    // and each converts back to the same number.
    const std::pair<ColorValue, QColor> colors[] = {
        {0x000000FF, QColor(255, 0, 0)}, {0x00FF0000, QColor(0, 0, 255)}, {0x0000FF00, QColor(0, 255, 0)}};
    for (const auto& [value, color] : colors) {
        EXPECT_EQ(to_qcolor(value), color);
        EXPECT_EQ(to_color_value(color), value);
    }
    EXPECT_EQ(to_qcolor(system_color(5)), QColor(Qt::white)) << "the window colour";
    EXPECT_EQ(to_qcolor(system_color(8)), QColor(Qt::black)) << "the window text colour";

    GraphFont font;
    font.set_size(10);
    // Heights are stored negative. Size 10 gives -13 and height -16 gives size 12, both pairs
    // keeping the ratio 96 to 72 with rounding. The Qt font takes the height's magnitude as its
    // pixel size.
    EXPECT_EQ(font.height, -13);
    EXPECT_EQ(font.size(), 10);
    font.set_height(-16);
    EXPECT_EQ(font.size(), 12) << "the height decides";
    EXPECT_EQ(font.to_qfont().pixelSize(), 16);

    GraphStyle style;
    for (int mode = 0; mode < 16; ++mode) {
        style.pen_mode = mode;
        (void)style.pen();
        EXPECT_EQ(style.pen_mode, mode) << "kept even where Qt cannot draw it";
    }
    // Every number of every enumeration draws as its Qt counterpart and stays as it was set.
    const Qt::BrushStyle brushes[] = {Qt::SolidPattern, Qt::NoBrush,   Qt::HorPattern,    Qt::VerPattern,
                                      Qt::FDiagPattern,  Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    for (int i = 0; i < 8; ++i) {
        style.fill_style = static_cast<FillStyle>(i);
        EXPECT_EQ(style.brush().style(), brushes[i]) << i;
        EXPECT_EQ(static_cast<int>(style.fill_style), i);
    }
    const Qt::PenStyle pens[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen, Qt::SolidLine};
    // The loop above left pen_mode at 15, so it is set back to Copy before pen styles are
    // compared.
    style.pen_mode = static_cast<int>(PenMode::Copy);
    for (int i = 0; i < 7; ++i) {
        style.pen_style = static_cast<PenStyle>(i);
        EXPECT_EQ(style.pen().style(), pens[i]) << i;
    }
    style.pen_style = PenStyle::Clear;
    EXPECT_EQ(style.pen().style(), Qt::NoPen);
    style.pen_style = PenStyle::InsideFrame;
    EXPECT_EQ(style.pen().style(), Qt::SolidLine);
    style.fill_style = FillStyle::DiagonalCross;
    EXPECT_EQ(style.brush().style(), Qt::DiagCrossPattern);
    style.fill_style = FillStyle::Clear;
    EXPECT_EQ(style.brush().style(), Qt::NoBrush);
}

TEST(NodeClassesTest, SixClassesInRegistrationOrder) {
    QStringList names;
    for (const NodeClass& c : node_classes()) names << QString::fromLatin1(c.name.data(), static_cast<qsizetype>(c.name.size()));
    EXPECT_EQ(names, (QStringList{"TRectangularNode", "TRoundRectangularNode", "TEllipticNode", "TTriangularNode",
                                  "TRhomboidalNode", "TPentagonalNode"}));
    EXPECT_EQ(node_class_index("TPentagonalNode"), 5);
    // An unknown class name gives -1 rather than an index.
    EXPECT_EQ(node_class_index("TCircle"), -1);
    // Each class's outline for a 100 by 50 box must contain the box's centre.
    for (const NodeClass& c : node_classes())
        EXPECT_TRUE(c.outline(QRectF(0, 0, 100, 50)).contains(QPointF(50, 25))) << c.caption.data();
}

}  // namespace
}  // namespace velmora::testing
