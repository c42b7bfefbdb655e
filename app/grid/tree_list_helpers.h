// Helpers that build the columns of a tree-list grid and choose their in-place editors.
#pragma once

#include <QString>

#include "platform/widgets/tree_list_grid.h"

namespace velmora::app {

using velmora::widgets::GridRow;
using velmora::widgets::TreeListGrid;

// Deletes every column inside one begin/end update.
void ClearColumns(TreeListGrid& tree);
int AddBand(TreeListGrid& tree, const QString& caption);
// Width is size x 3 pixels; alignment is the caption's, 0 left and 1 right.
int AddColumn(TreeListGrid& tree, int band, const QString& name, int field_type, int size, int alignment,
              bool read_only, bool visible, const QString& caption);
void SetColumnEditor(TreeListGrid& tree, int column, int field_type);
// Makes the "..." button of the grid's text cells open the text dialog with the cell's text.
void InstallTextButton(TreeListGrid& tree);

}  // namespace velmora::app
