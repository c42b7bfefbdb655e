/*
 * GridRow keeps its values in its own vectors instead of the item's role data. data() derives
 * every role from the stored value and the type that the grid's effective_type returns. A value
 * committed by the view goes through setData, then report_edit, then the edited signal; values set
 * by code never emit edited. TreeListGrid keeps columns_ in step with the QTreeWidget's columns
 * and maps case-folded names to indexes. begin_update and end_update nest: they hold repaints and
 * the focus and selection signals until the outermost end_update.
 */
#include "platform/widgets/tree_list_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpression>

#include "platform/widgets/cell_editors.h"

namespace velmora::widgets {

namespace {
// Case folding makes "Name" and "NAME" one key.
QString folded(const QString& name) { return name.toCaseFolded(); }

constexpr qsizetype kShownLength = 200;
const QString kMore = QStringLiteral(" \u2026");

// A text as a cell shows it: its first line, cut short, with an ellipsis when there is more,
// so that every row keeps the height of one line.
QVariant one_line(const QVariant& value) {
    // Numbers, booleans and Null pass through unchanged.
    if (value.typeId() != QMetaType::QString) return value;
    const QString text = value.toString();
    // Cells are drawn often: a plain scan, not a pattern, finds the first line break.
    qsizetype end = -1;
    for (qsizetype i = 0; i < text.size() && end < 0; ++i)
        if (text[i] == QLatin1Char('\n') || text[i] == QLatin1Char('\r')) end = i;
    // Example: "ab\ncd" stops at index 2 and shows "ab …"; a 250-character single line shows its
    // first 200 characters plus " …"; "abc" is shown as it is.
    const bool more = end >= 0 || text.size() > kShownLength;
    if (end < 0) end = text.size();
    return more ? text.left(std::min(end, kShownLength)) + kMore : text;
}

// The whole of a text that the cell cannot show, as far as a tip can hold it.
QVariant text_tip(const QVariant& value) {
    // A tip appears only when the cell shows less than the whole text; an invalid QVariant means
    // no tip.
    if (value.typeId() != QMetaType::QString) return {};
    const QString text = value.toString();
    if (one_line(value).toString() == text) return {};
    static const QRegularExpression line_break(QStringLiteral("\r\n|\r|\n"));
    // The tip is capped at the first 4000 characters and 30 lines, plus an ellipsis line. The
    // pattern tries "\r\n" first, so a CR-LF pair splits as one break.
    QStringList lines = text.left(4000).split(line_break);
    if (lines.size() > 30) lines = lines.mid(0, 30) << QStringLiteral("\u2026");
    return lines.join(QLatin1Char('\n'));
}
}  // namespace

// cells_ starts sized to the grid's column count. Every row is selectable, editable and checkable,
// so these flags never block an edit.
GridRow::GridRow(int columns) : QTreeWidgetItem(UserType), cells_(static_cast<std::size_t>(columns)) {
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
}

QVariant GridRow::cell(int column) const {
    // A negative or unstored column reads as Null.
    if (column < 0 || static_cast<std::size_t>(column) >= cells_.size()) return {};
    return cells_[static_cast<std::size_t>(column)];
}

void GridRow::set_cell(int column, QVariant value) {
    if (column < 0) return;
    const auto c = static_cast<std::size_t>(column);
    // The vector grows to reach any column set later, so a row made before a column was added can
    // still take its value.
    if (c >= cells_.size()) cells_.resize(c + 1);
    cells_[c] = std::move(value);
    // Only a row inside a tree notifies the view, so rows built apart cost no change signals.
    if (treeWidget()) emitDataChanged();
}

void GridRow::set_cell_type(int column, int code) {
    if (column < 0) return;
    const auto c = static_cast<std::size_t>(column);
    // New slots are 0, meaning no own type, so effective_type falls back to the column's type.
    if (c >= cell_types_.size()) cell_types_.resize(c + 1, 0);
    cell_types_[c] = code;
}

int GridRow::cell_type(int column) const {
    if (column < 0 || static_cast<std::size_t>(column) >= cell_types_.size()) return 0;
    return cell_types_[static_cast<std::size_t>(column)];
}

void GridRow::set_cell_read_only(int column, bool read_only) {
    if (column < 0) return;
    const auto c = static_cast<std::size_t>(column);
    if (c >= read_only_cells_.size()) read_only_cells_.resize(c + 1, false);
    read_only_cells_[c] = read_only;
}

bool GridRow::cell_read_only(int column) const {
    // A column never set here counts as writable.
    return column >= 0 && static_cast<std::size_t>(column) < read_only_cells_.size() &&
           read_only_cells_[static_cast<std::size_t>(column)];
}

TreeListGrid* GridRow::grid() const { return static_cast<TreeListGrid*>(treeWidget()); }

QVariant GridRow::data(int column, int role) const {
    const TreeListGrid* g = grid();
    // A row outside any grid gets type 0, so no boolean or number handling applies.
    const int type = g ? g->effective_type(this, column) : 0;
    switch (role) {
    case Qt::DisplayRole:
        // Boolean cells show no text, only the check box that CheckStateRole supplies.
        if (type == field_type::kBoolean) return {};
        return one_line(cell(column));
    case Qt::ToolTipRole:
        return text_tip(cell(column));
    case Qt::EditRole:
        // Editors get the whole stored value, not the one-line cut that DisplayRole gives.
        return cell(column);
    case Qt::CheckStateRole:
        if (type != field_type::kBoolean) return {};
        // A Null boolean cell reads as unchecked, since an invalid QVariant converts to false.
        return cell(column).toBool() ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        if (field_type::is_integer(type) || field_type::is_decimal(type))
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        if (type == field_type::kBoolean) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return {};
    default:
        return {};
    }
}

void GridRow::setData(int column, int role, const QVariant& value) {
    if (role == Qt::CheckStateRole)
        set_cell(column, value.toInt() == Qt::Checked);
    else if (role == Qt::EditRole || role == Qt::DisplayRole)
        set_cell(column, value);
    else
        return;
    // The value is stored before edited is emitted, so handlers read the new value.
    if (TreeListGrid* g = grid()) g->report_edit(this, column);
}

TreeListGrid::TreeListGrid(QWidget* parent) : QTreeWidget(parent) {
    // Columns start empty; each add_column adds one.
    setColumnCount(0);
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // finish_edit and commit_edit act on this delegate's open editor.
    delegate_ = new CellEditorDelegate(this);
    setItemDelegate(delegate_);
    set_editing_enabled(true);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    header()->setStretchLastSection(false);
    header()->setMinimumSectionSize(kMinColumnWidth);
    header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { show_column_chooser(header()->mapToGlobal(at)); });
    // on_section_resized tells user drags apart from the grid's own set_width calls.
    connect(header(), &QHeaderView::sectionResized, this, [this](int column) { on_section_resized(column); });
    // Rows of empty cells stay visible: alternate rows are shaded and cells are ruled.
    setAlternatingRowColors(true);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
                // Moving to another cell of the same row keeps the focused row.
                if (current != previous) on_current_changed(current);
            });
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { on_selection_changed(); });
}

TreeListGrid::~TreeListGrid() = default;

void TreeListGrid::clear_columns() {
    // Rows keep their stored cells; only the column definitions and the name index are dropped.
    begin_update();
    columns_.clear();
    column_index_.clear();
    setColumnCount(0);
    end_update();
}

int TreeListGrid::add_column(const QString& name, int code, int width, Qt::Alignment caption_alignment,
                             bool read_only, bool visible, const QString& caption) {
    const int index = column_count();
    GridColumn c;
    c.name = name;
    c.field_type = code;
    c.read_only = read_only;
    c.caption_alignment = caption_alignment;
    columns_.push_back(std::move(c));
    // A repeated name overwrites the earlier entry, so column_by_name finds the newest column with
    // that name.
    column_index_.insert(folded(name), index);
    setColumnCount(index + 1);
    QTreeWidgetItem* h = headerItem();
    h->setText(index, caption);
    h->setTextAlignment(index, caption_alignment | Qt::AlignVCenter);
    // A width of 0 or less leaves the header's default width. set_width keeps this from counting
    // as a user drag.
    if (width > 0) set_width(index, width);
    setColumnHidden(index, !visible);
    // A column added hidden stays out of the chooser until set_column_optional.
    columns_.back().choosable = visible;
    return index;
}

int TreeListGrid::column_by_name(const QString& name) const { return column_index_.value(folded(name), -1); }

void TreeListGrid::set_column_field_type(int column, int code) {
    // at() throws std::out_of_range for a bad column. The repaint follows because display and
    // alignment depend on the type.
    columns_.at(static_cast<std::size_t>(column)).field_type = code;
    viewport()->update();
}

void TreeListGrid::set_column_read_only(int column, bool read_only) {
    columns_.at(static_cast<std::size_t>(column)).read_only = read_only;
}

void TreeListGrid::set_column_choices(int column, QStringList choices) {
    columns_.at(static_cast<std::size_t>(column)).choices = std::move(choices);
}

void TreeListGrid::place_column_at(int column, int other) {
    // moveSection works on visual positions, so both logical columns are mapped to them first; the
    // column takes other's position and other shifts by one.
    header()->moveSection(header()->visualIndex(column), header()->visualIndex(other));
}

QRect TreeListGrid::cell_rect(GridRow* r, int column) const { return visualRect(indexFromItem(r, column)); }

int TreeListGrid::effective_type(const GridRow* row, int column) const {
    if (row) {
        // A nonzero row type wins; 0 falls through to the column's type.
        if (int own = row->cell_type(column)) return own;
    }
    // An out-of-range column has no type.
    if (column < 0 || column >= column_count()) return 0;
    return columns_[static_cast<std::size_t>(column)].field_type;
}

int TreeListGrid::add_band(const QString& caption) {
    bands_.append(caption);
    return static_cast<int>(bands_.size()) - 1;
}

GridRow* TreeListGrid::row(int index) const { return static_cast<GridRow*>(topLevelItem(index)); }

int TreeListGrid::index_of(const GridRow* r) const {
    return indexOfTopLevelItem(const_cast<GridRow*>(r));
}

GridRow* TreeListGrid::append_row() {
    // A new row is sized to the current columns.
    auto* r = new GridRow(column_count());
    addTopLevelItem(r);
    return r;
}

void TreeListGrid::append_rows(const QList<QTreeWidgetItem*>& rows) { addTopLevelItems(rows); }

void TreeListGrid::clear_rows() {
    begin_update();
    clear();
    end_update();
}

void TreeListGrid::delete_rows(const QList<GridRow*>& rows) {
    begin_update();
    // Deleting an item removes it from the tree. Within the update, the focus and selection
    // changes this causes are reported once, at the end.
    for (GridRow* r : rows) delete r;
    end_update();
}

GridRow* TreeListGrid::focused_row() const { return static_cast<GridRow*>(currentItem()); }

void TreeListGrid::set_focused_row(GridRow* r) {
    // The whole row is selected, the previous selection is dropped, and the current cell is column
    // 0.
    if (r)
        setCurrentItem(r, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        setCurrentItem(nullptr);
}

QList<GridRow*> TreeListGrid::selected_rows() const {
    QList<GridRow*> rows;
    for (QTreeWidgetItem* item : selectedItems()) rows.append(static_cast<GridRow*>(item));
    return rows;
}

void TreeListGrid::begin_update() {
    // Only the outermost begin records the current item and resets the pending flags.
    if (update_depth_++ > 0) return;
    focus_before_update_ = currentItem();
    focus_signal_pending_ = false;
    selection_changed_in_update_ = false;
    setUpdatesEnabled(false);
}

void TreeListGrid::end_update() {
    // An end_update without a matching begin is ignored. Example: begin, begin, end, end repaints
    // and signals only at the second end.
    if (update_depth_ == 0 || --update_depth_ > 0) return;
    setUpdatesEnabled(true);
    // A focus that moved away and came back before the end reports nothing.
    if (focus_signal_pending_ && currentItem() != focus_before_update_) emit focused_row_changed(focused_row());
    if (selection_changed_in_update_) emit selection_changed();
    // The item pointer is dropped so it is not held past a later deletion of that item.
    focus_before_update_ = nullptr;
}

void TreeListGrid::set_editing_enabled(bool enabled) {
    editing_enabled_ = enabled;
    EditTriggers triggers = QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed;
    // SelectedClicked starts an edit on a click on a cell that is already selected.
    if (edit_on_click_) triggers |= QAbstractItemView::SelectedClicked;
    setEditTriggers(enabled ? triggers : QAbstractItemView::NoEditTriggers);
}

void TreeListGrid::set_edit_on_click(bool on) {
    edit_on_click_ = on;
    // The triggers are rebuilt with the current enabled state, so the click trigger joins or
    // leaves.
    set_editing_enabled(editing_enabled_);
}

bool TreeListGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool opened = QTreeWidget::edit(index, trigger, event);
    // A typed key keeps the base behaviour, where the editor's text is replaced by that key.
    if (opened && trigger != QAbstractItemView::AnyKeyPressed)
        if (auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget()); line && isAncestorOf(line)) {
            line->deselect();
            line->end(false);
        }
    return opened;
}

void TreeListGrid::edit_cell(GridRow* r, int column) {
    // A null row or negative column does nothing. Making the cell current first opens the editor
    // on the focused cell.
    if (!r || column < 0) return;
    setCurrentItem(r, column);
    editItem(r, column);
}

QWidget* TreeListGrid::active_editor() const { return delegate_->open_editor(); }

void TreeListGrid::finish_edit() {
    if (QWidget* editor = active_editor()) {
        // Committing goes through GridRow::setData, so this emits edited.
        commitData(editor);
        // NoHint closes the editor without moving to another cell.
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TreeListGrid::commit_edit() {
    if (QWidget* editor = active_editor()) commitData(editor);
}

void TreeListGrid::report_edit(GridRow* r, int column) { emit edited(r, column); }

void TreeListGrid::on_current_changed(QTreeWidgetItem* current) {
    if (updating()) {
        // While updating, the change is only noted; end_update emits it if the current row
        // differs.
        focus_signal_pending_ = true;
        return;
    }
    emit focused_row_changed(static_cast<GridRow*>(current));
}

void TreeListGrid::on_selection_changed() {
    if (updating()) {
        // Noted for end_update, which emits one selection_changed.
        selection_changed_in_update_ = true;
        return;
    }
    emit selection_changed();
}

}  // namespace velmora::widgets
