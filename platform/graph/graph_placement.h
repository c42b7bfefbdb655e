// Where laid-out boxes end up: on the grid, clear of one another and of the nodes that stay.
#pragma once

#include <vector>

#include <QRectF>

namespace velmora::graph {

// The nearest multiple of the grid, and the first one not below the value; grids of one point
// or less leave the value as it is.
qreal snap_to_grid(qreal value, int grid);
QPointF snap_to_grid(QPointF point, int grid);
qreal snap_up_to_grid(qreal value, int grid);

// Top-left corners for blocks of the given sizes packed in rows, in the order given, the gap
// between them and each corner on the grid. Rows run about as long as makes the whole half as
// wide again as it is high, and never shorter than the widest block.
std::vector<QPointF> pack_blocks(const std::vector<QSizeF>& sizes, qreal gap, int grid);

// Moves each box in turn to the right until it overlaps none of the boxes before it and none
// of the fixed ones: a moved box keeps the gap from what it cleared and its left side on the
// grid. Each move passes a box's right side for good, so it ends.
void separate_boxes(std::vector<QRectF>& boxes, const std::vector<QRectF>& fixed, qreal gap, int grid);

// How far to move a group of boxes: its bounding box's top-left to `wanted` when the group keeps
// the gap from all of the others there, else to the right of all of them at the same height.
QPointF place_group(const std::vector<QRectF>& group, QPointF wanted, const std::vector<QRectF>& others, qreal gap,
                    int grid);

}  // namespace velmora::graph
