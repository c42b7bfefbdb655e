// The graph view driven with real mouse events: inserting, linking, selecting and moving
// nodes in each mode, and zoom kept within its bounds.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "platform/graph/graph_view.h"

namespace velmora::testing {
namespace {

using namespace velmora::graph;

class GraphViewTest : public ::testing::Test {
protected:
    // The window is shown and exposed before any test, so the mouse events sent by QTest reach a
    // mapped viewport. A failed wait ends the test there.
    void SetUp() override {
        view.resize(800, 600);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    // Mouse events go to the viewport widget, which receives them for a graphics view, rather than
    // to the view itself.
    QWidget* surface() { return view.viewport(); }
    // Scene coordinates become viewport pixels, rounded to whole points.
    QPoint at(QPointF scene_point) { return view.mapFromScene(scene_point); }
    // The move through the midpoint gives the view an intermediate step before the end point. The
    // resize test relies on this for its two or more node_moving events.
    void drag(QPointF from, QPointF to, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mousePress(surface(), Qt::LeftButton, modifiers, at(from));
        QTest::mouseMove(surface(), at((from + to) / 2));
        QTest::mouseMove(surface(), at(to));
        QTest::mouseRelease(surface(), Qt::LeftButton, modifiers, at(to));
    }
    GraphNode* node_at(QRectF bounds) {
        GraphNode* n = scene.add_node(0, bounds);
        return n;
    }

    GraphScene scene;
    // Declared after the scene, so the view is built after it and destroyed before it.
    GraphView view{&scene};
};

TEST_F(GraphViewTest, InsertModeMakesANodeOfTheDefaultClassOnceTheMouseIsLetGo) {
    view.set_mode(GraphMode::InsertNode);
    view.default_node_class = 2;
    int inserted = 0;
    bool grabbed = true;
    QObject::connect(&scene, &GraphScene::object_inserted, [&](GraphObject*) {
        ++inserted;
        // This records whether any mouse grab remained when the insertion was reported, which
        // checks that the node is made only after release.
        grabbed = scene.mouseGrabberItem() != nullptr || QWidget::mouseGrabber() != nullptr;
    });
    QTest::mouseClick(surface(), Qt::LeftButton, {}, at(QPointF(40, 30)));
    ASSERT_EQ(scene.nodes().size(), 1u);
    EXPECT_EQ(inserted, 1);
    EXPECT_FALSE(grabbed);
    EXPECT_EQ(scene.nodes()[0]->class_index(), 2);
    EXPECT_EQ(scene.nodes()[0]->bounds(), QRectF(40, 30, 100, 50));

    view.snap_to_grid = true;
    drag(QPointF(203, 101), QPointF(301, 179));
    ASSERT_EQ(scene.nodes().size(), 2u);
    // Each corner snaps to the nearest multiple of 8. (203,101) becomes (200,104) and (301,179)
    // becomes (304,176), giving 104 by 72.
    EXPECT_EQ(scene.nodes()[1]->bounds(), QRectF(200, 104, 104, 72)) << "dragged, snapped to the grid of 8";

    // The host may free what was just drawn, inside the event.
    QObject::connect(&scene, &GraphScene::object_inserted, [&](GraphObject* o) { scene.remove(o); });
    // The handler frees the new node inside object_inserted. The count stays 2, and the view must
    // not use the node after the signal returns.
    QTest::mouseClick(surface(), Qt::LeftButton, {}, at(QPointF(400, 300)));
    EXPECT_EQ(scene.nodes().size(), 2u);
}

TEST_F(GraphViewTest, LinkModeDrawsALinkBetweenTwoNodesAndRefusesTheRest) {
    GraphNode* a = node_at(QRectF(20, 20, 100, 50));
    GraphNode* b = node_at(QRectF(300, 200, 100, 50));
    view.set_mode(GraphMode::LinkNodes);
    drag(QPointF(70, 45), QPointF(350, 225));
    ASSERT_EQ(scene.links().size(), 1u);
    EXPECT_EQ(scene.links()[0]->from(), a);
    EXPECT_EQ(scene.links()[0]->to(), b);
    // This drags from b back to a, the reverse of the existing link.
    drag(QPointF(350, 225), QPointF(70, 45));
    // Both ends of this drag lie inside b.
    drag(QPointF(350, 225), QPointF(360, 230));
    // This drag starts on empty background.
    drag(QPointF(600, 500), QPointF(70, 45));
    EXPECT_EQ(scene.links().size(), 1u) << "reverse, to itself and from the background are refused";
}

TEST_F(GraphViewTest, TheSelectedNodesMoveTogetherExceptLockedOnesAndWhatTheHostRefuses) {
    GraphNode* a = node_at(QRectF(20, 20, 100, 50));
    GraphNode* b = node_at(QRectF(300, 200, 100, 50));
    // a is not selected beforehand, so the press selects only a and the drag moves it by (40,30):
    // 20+40=60 and 20+30=50.
    drag(QPointF(70, 45), QPointF(110, 75));
    EXPECT_EQ(a->bounds().topLeft(), QPointF(60, 50));
    EXPECT_EQ(b->bounds().topLeft(), QPointF(300, 200)) << "only the node under the mouse";

    // A Ctrl-click adds b to the selection, which lists objects in the order they were clicked: a,
    // then b.
    QTest::mouseClick(surface(), Qt::LeftButton, Qt::ControlModifier, at(QPointF(350, 225)));
    EXPECT_EQ(scene.selection(), (std::vector<GraphObject*>{a, b})) << "click order";
    drag(QPointF(350, 225), QPointF(360, 235));
    EXPECT_EQ(a->bounds().topLeft(), QPointF(70, 60));
    EXPECT_EQ(b->bounds().topLeft(), QPointF(310, 210));

    b->locked = true;
    // (120,85) lies inside a's bounds at that point (70..170, 60..110). a moves by (10,10) while
    // the locked b stays.
    drag(QPointF(120, 85), QPointF(130, 95));
    EXPECT_EQ(a->bounds().topLeft(), QPointF(80, 70));
    EXPECT_EQ(b->bounds().topLeft(), QPointF(310, 210)) << "locked";

    // The host sets accept to false, which refuses every proposed move.
    QObject::connect(&scene, &GraphScene::node_moving, [](GraphNode*, const QRectF&, bool* accept) { *accept = false; });
    drag(QPointF(130, 95), QPointF(200, 150));
    EXPECT_EQ(a->bounds().topLeft(), QPointF(80, 70)) << "refused by the host";
}

TEST_F(GraphViewTest, ARightClickSelectsTheObjectAloneAndZoomStaysInItsBounds) {
    GraphNode* a = node_at(QRectF(20, 20, 100, 50));
    GraphNode* b = node_at(QRectF(300, 200, 100, 50));
    b->setSelected(true);
    GraphObject* menu_for = nullptr;
    QObject::connect(&view, &GraphView::object_context_menu, [&](GraphObject* o, QPoint) { menu_for = o; });
    const QPoint point = at(QPointF(70, 45));
    QContextMenuEvent right(QContextMenuEvent::Mouse, point, surface()->mapToGlobal(point));
    // The context-menu event is sent directly to the viewport. It must report a and leave a as the
    // only selected object, dropping b.
    QApplication::sendEvent(surface(), &right);
    EXPECT_EQ(menu_for, a);
    EXPECT_EQ(scene.selection(), std::vector<GraphObject*>{a});

    std::vector<GraphMode> modes;
    QObject::connect(&view, &GraphView::mode_changed, [&](GraphMode m) { modes.push_back(m); });
    // Setting the current mode again does not emit mode_changed, so four calls give three signals.
    for (GraphMode m : {GraphMode::ViewOnly, GraphMode::ViewOnly, GraphMode::LinkNodes, GraphMode::Edit}) view.set_mode(m);
    EXPECT_EQ(modes, (std::vector<GraphMode>{GraphMode::ViewOnly, GraphMode::LinkNodes, GraphMode::Edit}));
    EXPECT_EQ(static_cast<int>(GraphMode::LinkNodes), 3);
    EXPECT_EQ(view.background_color(), QColor(Qt::white));

    EXPECT_EQ(view.zoom(), 100);
    view.set_zoom(5);
    EXPECT_EQ(view.zoom(), GraphView::kMinZoom);
    view.set_zoom(5000);
    EXPECT_EQ(view.zoom(), 1000);
    view.set_max_zoom(400);
    // Lowering the maximum zoom also clamps the current zoom from 1000 down to 400.
    EXPECT_EQ(view.zoom(), 400);
    view.zoom_out();
    EXPECT_EQ(view.zoom(), 375);
}

TEST_F(GraphViewTest, AHandleResizesASelectedNodeAndDoubleClicksAreReported) {
    GraphNode* a = node_at(QRectF(20, 20, 100, 50));
    QTest::mouseClick(surface(), Qt::LeftButton, {}, at(QPointF(70, 45)));
    ASSERT_TRUE(a->isSelected());
    std::vector<QRectF> proposed;
    QObject::connect(&scene, &GraphScene::node_moving, [&](GraphNode*, const QRectF& r, bool*) { proposed.push_back(r); });
    view.snap_to_grid = true;
    // (120,70) is a's bottom-right corner, the handle. (201,131) snaps to (200,128), so a becomes
    // 180 by 108 from its fixed top-left corner (20,20).
    drag(QPointF(120, 70), QPointF(201, 131));
    EXPECT_EQ(a->bounds(), QRectF(20, 20, 180, 108)) << "the top-left corner stays, the other snaps";
    EXPECT_GE(proposed.size(), 2u) << "an event at each step";

    GraphObject* double_clicked = nullptr;
    QPointF background;
    QObject::connect(&view, &GraphView::object_double_clicked, [&](GraphObject* o) { double_clicked = o; });
    QObject::connect(&view, &GraphView::background_double_clicked, [&](QPointF p) { background = p; });
    QTest::mouseDClick(surface(), Qt::LeftButton, {}, at(QPointF(60, 60)));
    EXPECT_EQ(double_clicked, a);
    // The background double-click reports the point in scene coordinates.
    QTest::mouseDClick(surface(), Qt::LeftButton, {}, at(QPointF(500, 400)));
    EXPECT_EQ(background, QPointF(500, 400));
}

TEST_F(GraphViewTest, SelectAllAndStackingFollowGraphOrder) {
    GraphNode* a = node_at(QRectF(20, 20, 100, 50));
    GraphNode* b = node_at(QRectF(60, 40, 100, 50));
    GraphNode* c = node_at(QRectF(300, 200, 100, 50));
    int selections = 0;
    QObject::connect(&scene, &GraphScene::graph_selection_changed, [&] { ++selections; });
    scene.select_all();
    EXPECT_EQ(scene.selection(), (std::vector<GraphObject*>{a, b, c}));
    // select_all raises a single selection event for all three nodes.
    EXPECT_EQ(selections, 1);
    scene.clearSelection();

    scene.bring_to_front(a);
    EXPECT_EQ(scene.objects(), (std::vector<GraphObject*>{b, c, a}));
    EXPECT_GT(a->zValue(), b->zValue());
    // (90,55) lies inside both a and b, so the click tests which of them is in front.
    QTest::mouseClick(surface(), Qt::LeftButton, {}, at(QPointF(90, 55)));
    EXPECT_EQ(scene.selection(), std::vector<GraphObject*>{a}) << "the front node takes the click where they overlap";
    scene.send_to_back(a);
    EXPECT_EQ(scene.objects(), (std::vector<GraphObject*>{a, b, c}));
    QTest::mouseClick(surface(), Qt::LeftButton, {}, at(QPointF(90, 55)));
    EXPECT_EQ(scene.selection(), std::vector<GraphObject*>{b});
}

}  // namespace
}  // namespace velmora::testing
