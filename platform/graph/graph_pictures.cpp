/*
 * Draws the whole graph into a rectangle on any paint device, which serves printing and every
 * export format alike. graph_bounds gives the area the objects cover. draw_graph scales that area
 * uniformly to fit the target and centres it. print_graph and export_graph each open a painter on
 * their own device and pass it a target rectangle. export_graph picks the device from the
 * lower-cased file extension and hands .emf to export_emf.
 */
#include "platform/graph/graph_pictures.h"

#include <stdexcept>

#include <QFileInfo>
#include <QImage>
#include <QPdfWriter>
#include <QPrinter>
#include <QSvgGenerator>

namespace velmora::graph {

QRectF graph_bounds(const GraphScene& scene) {
    QRectF bounds;
    // The union starts from a null rectangle, so an empty graph yields an empty one.
    for (GraphObject* o : scene.objects()) bounds |= o->sceneBoundingRect();
    return bounds;
}

void draw_graph(GraphScene& scene, QPainter& painter, const QRectF& target) {
    const QRectF source = graph_bounds(scene);
    // An empty source also stands for an empty graph, and skipping it keeps the scale below from
    // dividing by a zero width or height.
    if (source.isEmpty() || target.isEmpty()) return;
    // The selection markers are the view's, not the picture's.
    const QList<QGraphicsItem*> selected = scene.selectedItems();
    {
        // Blocking the scene's signals keeps this temporary deselection, and the reselection
        // below, from reaching on_selection_changed, so selection() and its order stay as they
        // were.
        const QSignalBlocker quiet(&scene);
        for (QGraphicsItem* item : selected) item->setSelected(false);
    }
    // Uniform scale, the smaller of the two ratios: a 400×200 graph into a 200×200 target gives
    // min(0.5, 1.0) = 0.5, so it draws 200×100.
    const qreal scale = std::min(target.width() / source.width(), target.height() / source.height());
    const QSizeF size = source.size() * scale;
    // Centres the fitted size: the 200×100 picture sits 50 units down from the top of the 200×200
    // target.
    const QRectF fitted(target.center() - QPointF(size.width() / 2, size.height() / 2), size);
    scene.render(&painter, fitted, source, Qt::KeepAspectRatio);
    {
        const QSignalBlocker quiet(&scene);
        for (QGraphicsItem* item : selected) item->setSelected(true);
    }
}

bool print_graph(GraphScene& scene, QPrinter& printer, int margin) {
    QPainter painter;
    // When the printer cannot start, nothing is drawn and false is returned.
    if (!painter.begin(&printer)) return false;
    // The painter's origin is the printable area's corner; the device's size is that area's.
    draw_graph(scene, painter, QRectF(0, 0, printer.width(), printer.height()).adjusted(margin, margin, -margin, -margin));
    // The result of ending the painter reports whether the page was finished.
    return painter.end();
}

void export_graph(GraphScene& scene, const QString& path) {
    const QString extension = QFileInfo(path).suffix().toLower();
    // Adds a 10-unit margin on every side, in scene units.
    const QRectF bounds = graph_bounds(scene).adjusted(-10, -10, 10, 10);
    // Guarantees a picture of at least 1×1.
    const QSize size = bounds.size().toSize().expandedTo(QSize(1, 1));
    // Builds the exception that each failing branch below throws.
    auto fail = [&path](const char* why) { return std::runtime_error("Cannot export " + path.toStdString() + ": " + why); };
    if (extension == QLatin1String("emf")) {
        export_emf(scene, path);
        return;
    }
    if (extension == QLatin1String("svg")) {
        QSvgGenerator svg;
        svg.setFileName(path);
        svg.setSize(size);
        // A view box equal to the size makes one picture unit one scene unit.
        svg.setViewBox(QRect(QPoint(0, 0), size));
        QPainter painter;
        if (!painter.begin(&svg)) throw fail("the file cannot be written");
        // The painter ends when it is destroyed at the return, which completes the file.
        draw_graph(scene, painter, QRectF(QPointF(0, 0), size));
        return;
    }
    if (extension == QLatin1String("png")) {
        QImage image(size, QImage::Format_ARGB32);
        // The image is painted white first so that the picture has an opaque white background.
        image.fill(Qt::white);
        {
            // The painter is scoped so that it ends before the image is saved.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            draw_graph(scene, painter, QRectF(QPointF(0, 0), size));
        }
        if (!image.save(path, "PNG")) throw fail("the file cannot be written");
        return;
    }
    if (extension == QLatin1String("pdf")) {
        QPdfWriter pdf(path);
        // Converts pixels at 96 per inch to millimetres: a 960-pixel-wide picture becomes 254 mm.
        pdf.setPageSize(QPageSize(QSizeF(size.width() * 25.4 / 96, size.height() * 25.4 / 96), QPageSize::Millimeter));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&pdf)) throw fail("the file cannot be written");
        // Uses the writer's own device size, which is in its resolution's units rather than the
        // picture's pixels.
        draw_graph(scene, painter, QRectF(QPointF(0, 0), QSizeF(pdf.width(), pdf.height())));
        return;
    }
    // This also covers paths that have no extension.
    throw fail("the extension names no picture format (emf, svg, png, pdf)");
}

}  // namespace velmora::graph
