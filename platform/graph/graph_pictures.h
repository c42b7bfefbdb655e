// The whole graph as a picture: drawn into any rectangle of any paint device (a printer
// included), scaled to fit with its aspect ratio kept and centred, and exported to a file
// whose extension chooses the format: .emf (an enhanced metafile of vector records), .svg,
// .png or .pdf.
#pragma once

#include <QPainter>
#include <QString>

class QPrinter;

#include "platform/graph/graph_scene.h"

namespace velmora::graph {

// The rectangle the graph's objects cover (empty for an empty graph).
QRectF graph_bounds(const GraphScene& scene);
// Draws the graph into target on painter, scaled to fit and centred.
void draw_graph(GraphScene& scene, QPainter& painter, const QRectF& target);
// Writes the graph to path in the format its extension names; throws std::runtime_error
// naming the path when the extension is unknown or the file cannot be written.
void export_graph(GraphScene& scene, const QString& path);
// Prints the graph on one page of the printer, fitted and centred in the printable area less
// margin device pixels on every side; false when the printer cannot start.
bool print_graph(GraphScene& scene, QPrinter& printer, int margin = 0);
// The enhanced-metafile export alone.
void export_emf(const GraphScene& scene, const QString& path);

}  // namespace velmora::graph
