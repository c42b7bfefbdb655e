/*
 * Snaps values to a grid and places boxes so that they do not overlap. Both snaps return the value
 * unchanged for grids of one or less. pack_blocks, separate_boxes and place_group all use
 * snap_up_to_grid, so that each position they choose lands on the grid on or after the spacing
 * they need.
 */
#include "platform/graph/graph_placement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::graph {

qreal snap_to_grid(qreal value, int grid) {
    // With a grid of 10, a value of 23 becomes round(2.3) × 10 = 20.
    return grid > 1 ? std::round(value / grid) * grid : value;
}

QPointF snap_to_grid(QPointF point, int grid) {
    return QPointF(snap_to_grid(point.x(), grid), snap_to_grid(point.y(), grid));
}

qreal snap_up_to_grid(qreal value, int grid) {
    // With a grid of 10, a value of 23 becomes ceil(2.3) × 10 = 30.
    return grid > 1 ? std::ceil(value / grid) * grid : value;
}

std::vector<QPointF> pack_blocks(const std::vector<QSizeF>& sizes, qreal gap, int grid) {
    qreal area = 0, widest = 0;
    for (const QSizeF& s : sizes) {
        area += (s.width() + gap) * (s.height() + gap);
        widest = std::max(widest, s.width());
    }
    // A row of length √(1.5·area) gives a layout about 1.5 times as wide as it is high. Four
    // 100×100 blocks with no gap give √60000 ≈ 245, so two fit in each row.
    const qreal row_length = std::max(widest, std::sqrt(area * 1.5));
    std::vector<QPointF> corners;
    corners.reserve(sizes.size());
    qreal x = 0, y = 0, row_height = 0;
    for (const QSizeF& s : sizes) {
        // A block wraps only when its row already holds one, so the first block of a row is always
        // placed there.
        if (x > 0 && x + s.width() > row_length) {
            x = 0;
            // The next row starts below the tallest block of this row plus the gap, snapped up.
            y = snap_up_to_grid(y + row_height + gap, grid);
            row_height = 0;
        }
        corners.emplace_back(x, y);
        x = snap_up_to_grid(x + s.width() + gap, grid);
        row_height = std::max(row_height, s.height());
    }
    return corners;
}

void separate_boxes(std::vector<QRectF>& boxes, const std::vector<QRectF>& fixed, qreal gap, int grid) {
    auto blocker = [&](const QRectF& box, std::size_t placed) -> const QRectF* {
        for (const QRectF& f : fixed)
            if (box.intersects(f)) return &f;
        for (std::size_t i = 0; i < placed; ++i)
            if (box.intersects(boxes[i])) return &boxes[i];
        return nullptr;
    };
    // Boxes before i are already settled, so each box checks only those and the fixed ones. The
    // fixed boxes are checked first.
    for (std::size_t i = 0; i < boxes.size(); ++i)
        while (const QRectF* in_the_way = blocker(boxes[i], i))
            boxes[i].moveLeft(snap_up_to_grid(in_the_way->right() + gap, grid));
}

QPointF place_group(const std::vector<QRectF>& group, QPointF wanted, const std::vector<QRectF>& others, qreal gap,
                    int grid) {
    QRectF extent;
    for (const QRectF& box : group) extent |= box;
    const QPointF shift = wanted - extent.topLeft();
    // Each box is grown by the gap on every side, so coming within the gap of another box counts
    // as a clash.
    const bool free = std::none_of(group.begin(), group.end(), [&](const QRectF& box) {
        const QRectF clearance = box.translated(shift).adjusted(-gap, -gap, gap, gap);
        return std::any_of(others.begin(), others.end(), [&](const QRectF& o) { return clearance.intersects(o); });
    });
    if (free) return shift;
    // Only reached when some box clashed, so others is never empty here.
    qreal right = std::numeric_limits<qreal>::lowest();
    for (const QRectF& o : others) right = std::max(right, o.right());
    // The group goes right of the rightmost other box plus the gap, snapped up, at the wanted
    // height. The result is returned as an offset from the extent's top-left.
    return QPointF(snap_up_to_grid(right + gap, grid), wanted.y()) - extent.topLeft();
}

}  // namespace velmora::graph
