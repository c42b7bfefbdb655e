// The columns view of a diagram: each object drawn as a table, its name in a title band and one
// row per property (a key marker for primary-key columns, a link marker for columns a foreign
// key uses, the property's name and its type name), links attached to the rows of their key
// columns. A view only: nothing of it is written to the model.
#pragma once

#include "platform/graph/graph_scene.h"
#include "store/tabulon.h"

namespace velmora::diagram {

// Fills the rows of every node and the attachment rows of every link from the model; type
// names come from the data manager's type definitions.
void fill_column_rows(velmora::graph::GraphScene& graph, ITabulonManager* manager);

// The user's choice of view, kept between runs.
bool show_columns_setting();
void set_show_columns_setting(bool on);

}  // namespace velmora::diagram
