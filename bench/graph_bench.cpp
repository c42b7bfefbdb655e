// The graph control on a big schema: 10,000 nodes and 12,000 links added inside one update,
// the whole view repainted at zoom 10 and at 100, and exports to SVG and EMF, each beside a
// plain QGraphicsScene of as many QGraphicsRectItem / QGraphicsLineItem in the same run.
#include <sys/resource.h>

#include <cstdio>
#include <memory>

#include <QApplication>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "bench/median_time.h"
#include "platform/graph/graph_pictures.h"
#include "platform/graph/graph_view.h"

namespace {

// With 100 columns, the 10,000 nodes form a grid of 100 by 100.
constexpr int kNodes = 10000, kLinks = 12000, kColumns = 100;

// Node i sits in column i % 100 and row i / 100, in cells 160 by 100 holding 120 by 60 boxes; node
// 250 has its corner at (8000, 200).
QRectF place(int i) { return QRectF((i % kColumns) * 160.0, (i / kColumns) * 100.0, 120, 60); }
// Link i joins node i % 10000 to (7i + 1 + i / 10000) % 10000; i = 3 gives 3 to 22, and the i /
// 10000 term shifts the target once i passes 10,000, so index 10,000 gives 0 to 2 where index 0
// gave 0 to 1.
std::pair<int, int> ends(int i) { return {i % kNodes, (i * 7 + 1 + i / kNodes) % kNodes}; }

// ru_maxrss is the peak resident size, in kilobytes on Linux; as it only grows, differences
// measure growth of the peak, not memory a structure holds alone.
long peak_kb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Every node and link is added between begin_update and end_update, so the build is timed as one
// update.
void build_graph(velmora::graph::GraphScene& scene) {
    scene.begin_update();
    std::vector<velmora::graph::GraphNode*> nodes;
    nodes.reserve(kNodes);
    for (int i = 0; i < kNodes; ++i) {
        nodes.push_back(scene.add_node(i % 6, place(i)));
        nodes.back()->text = QStringLiteral("Table%1").arg(i);
    }
    // add_link can refuse a pair, so up to 48,000 indices are tried until 12,000 links exist; the
    // plain scene simply takes the first 12,000 pairs.
    for (int i = 0, made = 0; made < kLinks && i < 4 * kLinks; ++i) {
        const auto [a, b] = ends(i);
        if (scene.add_link(nodes[static_cast<std::size_t>(a)], nodes[static_cast<std::size_t>(b)])) ++made;
    }
    scene.end_update();
}

void build_plain(QGraphicsScene& scene) {
    std::vector<QGraphicsRectItem*> rects;
    rects.reserve(kNodes);
    for (int i = 0; i < kNodes; ++i) rects.push_back(scene.addRect(place(i)));
    for (int i = 0; i < kLinks; ++i) {
        const auto [a, b] = ends(i);
        scene.addLine(QLineF(rects[static_cast<std::size_t>(a)]->rect().center(), rects[static_cast<std::size_t>(b)]->rect().center()));
    }
}

double repaint_ms(QGraphicsView& view, double scale) {
    view.setTransform(QTransform::fromScale(scale, scale));
    QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    return velmora::bench::time_ms(5, [&] {
        QPainter painter(&image);
        view.render(&painter);
    });
}

void row(const char* what, double ours, double peer, const char* unit = "ms") {
    // The ratio is ours divided by the peer, printed as 0 when the peer figure is not positive.
    std::printf("%-34s %12.1f %s %12.1f %s %9.2fx\n", what, ours, unit, peer, unit, peer > 0 ? ours / peer : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const long before = peak_kb();

    velmora::graph::GraphScene graph;
    const double build = velmora::bench::time_ms(1, [&] { build_graph(graph); });
    // The plain scene's memory is measured from the peak after the graph was built, so it shows
    // only growth beyond that peak.
    const long graph_kb = peak_kb() - before;
    QGraphicsScene plain;
    const long plain_before = peak_kb();
    const double plain_build = velmora::bench::time_ms(1, [&] { build_plain(plain); });
    const long plain_kb = peak_kb() - plain_before;

    QTemporaryDir dir;
    const double svg = velmora::bench::time_ms(1, [&] { velmora::graph::export_graph(graph, dir.filePath("g.svg")); });
    const double emf = velmora::bench::time_ms(1, [&] { velmora::graph::export_graph(graph, dir.filePath("g.emf")); });
    velmora::graph::GraphView view(&graph);
    QGraphicsView plain_view(&plain);
    // Both views get the same size and top-left alignment, so each repaint covers the same region
    // of the scene.
    for (QGraphicsView* v : {static_cast<QGraphicsView*>(&view), &plain_view}) {
        v->resize(1280, 800);
        v->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    std::printf("%d nodes, %d links\n%-34s %15s %15s %10s\n", kNodes, kLinks, "figure", "graph", "plain scene", "ratio");
    row("build inside one update", build, plain_build);
    row("repaint the view at zoom 10", repaint_ms(view, 0.1), repaint_ms(plain_view, 0.1));
    row("repaint the view at zoom 100", repaint_ms(view, 1.0), repaint_ms(plain_view, 1.0));
    row("memory for the objects", graph_kb / 1024.0, plain_kb / 1024.0, "MB");
    // Qt's SVG generator is slower on text while the scene has a view: both are shown.
    const double svg_viewed = velmora::bench::time_ms(1, [&] { velmora::graph::export_graph(graph, dir.filePath("v.svg")); });
    std::printf("%-34s %12.1f ms\n%-34s %12.1f ms\n%-34s %12.1f ms\n", "export to SVG", svg, "export to SVG with a view",
                svg_viewed, "export to EMF", emf);
    return 0;
}
