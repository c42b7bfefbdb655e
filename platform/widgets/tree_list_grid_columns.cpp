// The tree-list grid's columns as the user sees them: widths fitted to captions and
// contents, widths the user dragged kept, and the chooser of shown columns.
#include <algorithm>

#include <QHeaderView>
#include <QMenu>
#include <QStyle>

#include "platform/widgets/tree_list_grid.h"

namespace velmora::widgets {

namespace {
// Enough rows to judge a column by; a long list is not measured row by row.
constexpr int kMeasuredRows = 300;
// Room around a text: the cell's margins, and for a drop-down its arrow.
constexpr int kTextMargin = 14;
constexpr int kChoiceArrow = 28;
}  // namespace

// The old flag is restored rather than cleared, so nested calls stay marked. The header's
// sectionResized is handled while sizing_ is set.
void TreeListGrid::set_width(int column, int width) {
    const bool was = sizing_;
    sizing_ = true;
    setColumnWidth(column, width);
    sizing_ = was;
}

void TreeListGrid::on_section_resized(int column) {
    // Only resizes made while sizing_ is false, and only for known columns, mark the width as the
    // user's.
    if (sizing_ || column < 0 || column >= column_count()) return;
    columns_[static_cast<std::size_t>(column)].user_width = true;
    emit column_layout_changed();
}

void TreeListGrid::set_column_optional(int column, bool shown) {
    // This makes a column that was added hidden offered by the chooser.
    columns_.at(static_cast<std::size_t>(column)).choosable = true;
    setColumnHidden(column, !shown);
}

void TreeListGrid::set_column_stretch(int column) {
    columns_.at(static_cast<std::size_t>(column)).stretch = true;
    // fit_columns skips stretched columns, leaving their width to the header.
    header()->setSectionResizeMode(column, QHeaderView::Stretch);
}

int TreeListGrid::fitted_width(int column) const {
    const GridColumn& c = columns_[static_cast<std::size_t>(column)];
    const QFontMetrics header_metrics(header()->font());
    // Example: a caption measuring 60 px starts at 74, and a cell text of 400 px raises it to 414,
    // which the clamp cuts to 360.
    int width = header_metrics.horizontalAdvance(headerItem()->text(column)) + kTextMargin;
    if (c.field_type == field_type::kBoolean)
        width = std::max(width, style()->pixelMetric(QStyle::PM_IndicatorWidth) + kTextMargin);
    const QFontMetrics cell_metrics(font());
    for (const QString& choice : c.choices)
        width = std::max(width, cell_metrics.horizontalAdvance(choice) + kChoiceArrow);
    const int rows = std::min(row_count(), kMeasuredRows);
    // Measuring stops once the maximum is reached, since the clamp would cut any more.
    for (int i = 0; i < rows && width < kMaxColumnWidth; ++i) {
        // The display text is already cut to one line; boolean cells give no text and are skipped.
        const QVariant shown = row(i)->data(column, Qt::DisplayRole);
        if (shown.isValid()) width = std::max(width, cell_metrics.horizontalAdvance(shown.toString()) + kTextMargin);
    }
    return std::clamp(width, kMinColumnWidth, kMaxColumnWidth);
}

void TreeListGrid::fit_columns() {
    for (int column = 0; column < column_count(); ++column) {
        const GridColumn& c = columns_[static_cast<std::size_t>(column)];
        if (isColumnHidden(column) || c.user_width || c.stretch) continue;
        set_width(column, fitted_width(column));
    }
}

ColumnLayout TreeListGrid::column_layout() const {
    ColumnLayout layout;
    for (int column = 0; column < column_count(); ++column) {
        const GridColumn& c = columns_[static_cast<std::size_t>(column)];
        // Non-choosable columns are never saved or restored, so they stay as the program set them.
        if (!c.choosable) continue;
        layout.shown.insert(c.name, !isColumnHidden(column));
        // Fitted widths are not saved; they are fitted again next time.
        if (c.user_width) layout.widths.insert(c.name, columnWidth(column));
    }
    return layout;
}

void TreeListGrid::apply_column_layout(const ColumnLayout& layout) {
    for (int column = 0; column < column_count(); ++column) {
        GridColumn& c = columns_[static_cast<std::size_t>(column)];
        if (!c.choosable) continue;
        // A column missing from the layout keeps its current state.
        if (auto shown = layout.shown.find(c.name); shown != layout.shown.end()) setColumnHidden(column, !*shown);
        if (auto width = layout.widths.find(c.name); width != layout.widths.end() && *width > 0) {
            // Widths of 0 or less are ignored and smaller widths are raised to the minimum. The
            // column then counts as user-sized, so fit_columns leaves it alone.
            set_width(column, std::max(*width, kMinColumnWidth));
            c.user_width = true;
        }
    }
}

void TreeListGrid::show_column_chooser(const QPoint& global_position) {
    QMenu menu(this);
    for (int column = 0; column < column_count(); ++column) {
        if (!columns_[static_cast<std::size_t>(column)].choosable) continue;
        QAction* entry = menu.addAction(headerItem()->text(column));
        entry->setCheckable(true);
        entry->setChecked(!isColumnHidden(column));
        entry->setData(column);
    }
    const QAction* chosen = menu.exec(global_position);
    // A dismissed menu changes nothing and emits nothing.
    if (!chosen) return;
    const int column = chosen->data().toInt();
    // The checkable action has already toggled when exec returns, so isChecked is the new state.
    setColumnHidden(column, !chosen->isChecked());
    if (chosen->isChecked() && !columns_[static_cast<std::size_t>(column)].user_width)
        set_width(column, fitted_width(column));
    emit column_layout_changed();
}

}  // namespace velmora::widgets
