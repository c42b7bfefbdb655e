/*
 * Thin wrappers over TreeListGrid that the kind adapters use to build columns. AddColumn converts
 * a size in characters to pixels and then gives the column the editor that matches its field type.
 */
#include "app/grid/tree_list_helpers.h"

#include "app/dialogs/dlg_text_edit.h"

namespace velmora::app {

void ClearColumns(TreeListGrid& tree) {
    tree.begin_update();
    tree.clear_columns();
    tree.end_update();
}

int AddBand(TreeListGrid& tree, const QString& caption) { return tree.add_band(caption); }

// The band index is accepted but never passed on; add_column receives none.
int AddColumn(TreeListGrid& tree, int /*band*/, const QString& name, int field_type, int size, int alignment,
              bool read_only, bool visible, const QString& caption) {
    // For example, size 40 gives 120 pixels; any alignment other than 1 becomes left.
    const int column = tree.add_column(name, field_type, size * 3, alignment == 1 ? Qt::AlignRight : Qt::AlignLeft,
                                       read_only, visible, caption);
    // The editor comes from the same field type that was passed to add_column.
    SetColumnEditor(tree, column, field_type);
    return column;
}

void SetColumnEditor(TreeListGrid& tree, int column, int field_type) { tree.set_column_field_type(column, field_type); }

void InstallTextButton(TreeListGrid& tree) {
    tree.set_text_button_handler([](const QString& text, QWidget* editor) -> std::optional<QString> {
        // The dialog belongs to the editor's window, not to the editor, which the view may
        // delete at any time.
        return TDlgTextEdit::Execute(text, editor ? editor->window() : nullptr);
    });
}

}  // namespace velmora::app
