// The tree-list grid: a QTreeWidget whose columns are made at run time and found by name,
// whose cells hold typed values (or Null, an invalid QVariant), each column editing its
// cells with an in-place editor chosen from a field type code, with multi-select, a
// focused row, and signals when an edit starts and when one has been committed.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QHash>
#include <QStringList>
#include <QTreeWidget>

#include "platform/com/comptr.h"
#include "platform/vocabulary/field_types.h"

namespace velmora::widgets {

class TreeListGrid;
class CellEditorDelegate;

// Field type codes choose a cell's editor and display.
namespace field_type = velmora::field_type;

// One row: a value per column and, once bound, a counted reference to the object it shows,
// so the object stays reachable for as long as the row exists.
class GridRow : public QTreeWidgetItem {
public:
    explicit GridRow(int columns = 0);

    // Null (an invalid QVariant) outside the stored columns.
    QVariant cell(int column) const;
    // Sets a value without counting as a user edit.
    void set_cell(int column, QVariant value);

    // A field type code for this row's cell alone, overriding the column's (0: none).
    void set_cell_type(int column, int code);
    int cell_type(int column) const;
    // A cell of this row alone that opens no editor (its editing signal is still sent).
    void set_cell_read_only(int column, bool read_only);
    bool cell_read_only(int column) const;

    const velmora::com::ComPtr<IDispatch>& object() const { return object_; }
    void bind(velmora::com::ComPtr<IDispatch> object) { object_ = std::move(object); }

    TreeListGrid* grid() const;

    QVariant data(int column, int role) const override;
    // Called by the view when the user commits a value: stores it and reports the edit.
    void setData(int column, int role, const QVariant& value) override;

private:
    std::vector<QVariant> cells_;
    std::vector<int> cell_types_;
    std::vector<bool> read_only_cells_;
    velmora::com::ComPtr<IDispatch> object_;
};

struct GridColumn {
    QString name;
    int field_type = 0;
    bool read_only = false;
    QStringList choices;  // a fixed drop-down list when not empty
    Qt::Alignment caption_alignment = Qt::AlignLeft;
    bool choosable = true;    // offered by the column chooser (not a hidden identifier)
    bool user_width = false;  // sized by the user: fitting leaves it alone
    bool stretch = false;     // takes the room the other columns leave
};

// What the user chose of a grid's columns, by column name: the widths dragged and which
// columns are shown, so that the next session shows the grid the same way.
struct ColumnLayout {
    QHash<QString, int> widths;
    QHash<QString, bool> shown;
};

class TreeListGrid : public QTreeWidget {
    Q_OBJECT
public:
    explicit TreeListGrid(QWidget* parent = nullptr);
    ~TreeListGrid() override;

    // Columns.
    void clear_columns();
    int add_column(const QString& name, int field_type, int width, Qt::Alignment caption_alignment,
                   bool read_only, bool visible, const QString& caption);
    int column_count() const { return static_cast<int>(columns_.size()); }
    // The column whose name equals name ignoring letter case, or -1.
    int column_by_name(const QString& name) const;
    const GridColumn& column(int index) const { return columns_.at(static_cast<std::size_t>(index)); }
    void set_column_field_type(int column, int code);
    void set_column_read_only(int column, bool read_only);
    void set_column_choices(int column, QStringList choices);
    // A column the chooser offers but which starts hidden (shown false) or shown.
    void set_column_optional(int column, bool shown);
    // The column takes the width the others leave free, following the grid's width.
    void set_column_stretch(int column);
    // Fits every shown column the user has not sized to its caption and its cells' texts
    // (a drop-down column to its widest item), within kMinColumnWidth..kMaxColumnWidth.
    void fit_columns();
    static constexpr int kMinColumnWidth = 24;
    static constexpr int kMaxColumnWidth = 360;
    ColumnLayout column_layout() const;
    void apply_column_layout(const ColumnLayout& layout);
    // The header's context menu: every choosable column with a tick when shown.
    void show_column_chooser(const QPoint& global_position);
    // Shows the column at the place the other column has now.
    void place_column_at(int column, int other);
    // A cell's rectangle in the viewport's coordinates.
    QRect cell_rect(GridRow* row, int column) const;
    // The code that chooses the editor of one cell: the row's own, else the column's.
    int effective_type(const GridRow* row, int column) const;

    // Bands only group columns under a caption; the grid keeps them for its callers.
    void clear_bands() { bands_.clear(); }
    int add_band(const QString& caption);
    const QStringList& bands() const { return bands_; }

    // Rows.
    int row_count() const { return topLevelItemCount(); }
    GridRow* row(int index) const;
    int index_of(const GridRow* row) const;
    GridRow* append_row();
    // Adds rows made apart from the grid in one step; the grid takes them over.
    void append_rows(const QList<QTreeWidgetItem*>& rows);
    void clear_rows();
    void delete_rows(const QList<GridRow*>& rows);

    GridRow* focused_row() const;
    void set_focused_row(GridRow* row);
    // The selected rows in the order they were selected.
    QList<GridRow*> selected_rows() const;

    // Repainting and the focus and selection signals wait for the outermost end_update;
    // it reports a focus or selection that changed meanwhile once.
    void begin_update();
    void end_update();
    bool updating() const { return update_depth_ > 0; }

    // Editing starts with F2, a double click or a typed character; with edit on click also
    // with a click on the focused cell, as in a property sheet.
    void set_editing_enabled(bool enabled);
    bool editing_enabled() const { return editing_enabled_; }
    void set_edit_on_click(bool on);
    bool edit_on_click() const { return edit_on_click_; }

    // What the "..." button of a text cell does: the new text, or nothing to keep the old.
    using TextButtonHandler = std::function<std::optional<QString>(const QString& text, QWidget* editor)>;
    void set_text_button_handler(TextButtonHandler handler) { text_button_handler_ = std::move(handler); }
    const TextButtonHandler& text_button_handler() const { return text_button_handler_; }

    // Opens the in-place editor of a cell, as a double click would.
    void edit_cell(GridRow* row, int column);
    // The open in-place editor, if any.
    QWidget* active_editor() const;
    // Commits and closes the open in-place editor, so that what was typed is not lost to a
    // command that changes the rows.
    void finish_edit();
    // Writes what the open in-place editor holds into its cell and leaves it open.
    void commit_edit();

signals:
    // An edit of a cell is about to start; handlers may still change the cell's editor.
    void editing(velmora::widgets::GridRow* row, int column);
    // The user committed a value into a cell.
    void edited(velmora::widgets::GridRow* row, int column);
    // The user picked another item of a drop-down list; sent before the edit is committed, so
    // that items with the same text can still be told apart by position.
    void choice_picked(velmora::widgets::GridRow* row, int column, int index);
    void focused_row_changed(velmora::widgets::GridRow* row);
    void selection_changed();
    // The user resized a column or chose which columns to show.
    void column_layout_changed();

protected:
    // An editor opened by F2 or a click starts with the caret after the text, so the next
    // key adds to the value instead of replacing it; a typed character replaces it.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    friend class GridRow;
    void report_edit(GridRow* row, int column);
    friend class CellEditorDelegate;
    void report_choice(GridRow* row, int column, int index) { emit choice_picked(row, column, index); }
    void on_current_changed(QTreeWidgetItem* current);
    void on_selection_changed();
    void on_section_resized(int column);
    int fitted_width(int column) const;
    void set_width(int column, int width);

    std::vector<GridColumn> columns_;
    QHash<QString, int> column_index_;  // folded name -> column
    QStringList bands_;
    int update_depth_ = 0;
    QTreeWidgetItem* focus_before_update_ = nullptr;
    bool selection_changed_in_update_ = false;
    bool focus_signal_pending_ = false;
    bool editing_enabled_ = true;
    bool edit_on_click_ = false;
    bool sizing_ = false;  // our own width changes, not the user's
    TextButtonHandler text_button_handler_;
    CellEditorDelegate* delegate_ = nullptr;
};

}  // namespace velmora::widgets
