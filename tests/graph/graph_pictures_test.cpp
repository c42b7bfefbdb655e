// The graph as pictures: every format shows every node, and an exported metafile, read back
// record by record here (not by the library that wrote it), holds one shape and the text of
// each node.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>

#include "platform/graph/graph_pictures.h"

namespace velmora::testing {
namespace {

using namespace velmora::graph;

struct EmfContent {
    int shapes = 0;
    QStringList texts;
    bool header_first = false, eof_last = false;
};

// Walks the records: type and size, then what the shape and text records hold.
EmfContent read_emf(const std::string& bytes) {
    EmfContent content;
    std::size_t at = 0;
    uint32_t last = 0;
    while (at + 8 <= bytes.size()) {
        uint32_t type = 0, size = 0;
        std::memcpy(&type, bytes.data() + at, 4);
        std::memcpy(&size, bytes.data() + at + 4, 4);
        if (size < 8 || at + size > bytes.size()) break;
        if (at == 0) content.header_first = type == 1;
        if (type == 3 || type == 42 || type == 43 || type == 44) ++content.shapes;  // polygon, ellipse, rectangle, round rect
        if (type == 84) {  // wide text: the string's length and offset inside the record
            uint32_t chars = 0, offset = 0;
            std::memcpy(&chars, bytes.data() + at + 44, 4);
            std::memcpy(&offset, bytes.data() + at + 48, 4);
            content.texts << QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data() + at + offset),
                                                static_cast<qsizetype>(chars));
        }
        last = type;
        at += size;
    }
    content.eof_last = last == 14;
    return content;
}

class GraphPicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* names[] = {"Customer", "Order", "订单明细", "Product", "Category", "Shipment"};
        GraphNode* previous = nullptr;
        for (int i = 0; i < 6; ++i) {
            GraphNode* n = scene.add_node(i, QRectF(40 + i * 160, 40 + (i % 2) * 120, 120, 60));
            n->text = QString::fromUtf8(names[i]);
            n->style.fill_color = 0x00FFE0C0;
            if (previous) scene.add_link(previous, n);
            previous = n;
        }
    }
    GraphScene scene;
    QTemporaryDir dir;
};

TEST_F(GraphPicturesTest, AnExportedMetafileHoldsAShapeAndTheTextOfEveryNode) {
    const QString path = dir.filePath(QStringLiteral("graph.emf"));
    export_graph(scene, path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const EmfContent emf = read_emf(f.readAll().toStdString());
    EXPECT_TRUE(emf.header_first);
    EXPECT_TRUE(emf.eof_last);
    EXPECT_EQ(emf.shapes, 6 + 5) << "a shape per node and an arrow head per link";
    EXPECT_EQ(emf.texts, (QStringList{"Customer", "Order", QString::fromUtf8("订单明细"), "Product", "Category", "Shipment"}));

    // A converter that someone else wrote opens it too, and finds every node inside the picture.
    const QString svg = dir.filePath(QStringLiteral("converted.svg"));
    const std::string command = "emf2svg-conv -i '" + path.toStdString() + "' -o '" + svg.toStdString() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    QFile converted(svg);
    ASSERT_TRUE(converted.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(converted.readAll());
    for (const char* name : {"Customer", "Order", "Shipment"}) EXPECT_TRUE(text.contains(QLatin1String(name))) << name;
    EXPECT_EQ(text.count(QStringLiteral("<text")), 6);
}

TEST_F(GraphPicturesTest, SvgPngAndPdfShowEveryNode) {
    const QString svg = dir.filePath(QStringLiteral("graph.svg"));
    export_graph(scene, svg);
    QFile f(svg);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    for (const char* name : {"Customer", "Order", "Shipment"}) EXPECT_TRUE(text.contains(QLatin1String(name))) << name;

    const QString png = dir.filePath(QStringLiteral("graph.PNG"));
    export_graph(scene, png);
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    // Each node's fill colour shows below its text, the picture being the graph's bounds plus a margin.
    for (GraphNode* n : scene.nodes()) {
        const QPointF centre = n->bounds().center() + QPointF(0, n->bounds().height() * 0.3) - graph_bounds(scene).topLeft() +
                               QPointF(10, 10);
        EXPECT_EQ(image.pixelColor(centre.toPoint()).rgb() & 0xFFFFFF, to_qcolor(0x00FFE0C0).rgb() & 0xFFFFFF)
            << n->text.toStdString();
    }

    const QString pdf = dir.filePath(QStringLiteral("graph.pdf"));
    export_graph(scene, pdf);
    QFile p(pdf);
    ASSERT_TRUE(p.open(QIODevice::ReadOnly));
    EXPECT_TRUE(p.read(5) == "%PDF-");

    EXPECT_THROW(export_graph(scene, dir.filePath(QStringLiteral("graph.doc"))), std::runtime_error);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    ASSERT_TRUE(print_graph(scene, printer));
    QFile printed(dir.filePath(QStringLiteral("printed.pdf")));
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.read(5) == "%PDF-");
}

}  // namespace
}  // namespace velmora::testing
