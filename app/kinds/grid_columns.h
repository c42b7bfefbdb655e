// The columns each kind shows in its entity grid, in creation order: the kind's properties
// as its description gives them (names, captions, types, order), laid out by the program
// (widths), the identifier and the parent link hidden at the end.
#pragma once

#include <vector>

#include <QString>

#include "store/tabulon.h"

namespace velmora::app {

struct GridColumnDef {
    QString property;  // the entity property the column carries
    QString caption;
    int field_type;    // velmora::field_type: wide string, memo, integer or boolean
    int size;          // characters; the width is size x 3 pixels
    int alignment;     // of the caption: 0 left, 1 right
    bool visible;
    // Shown until the user hides it with the column chooser; the diagram's drawing
    // attributes start hidden.
    bool shown_at_start = true;
};

const std::vector<GridColumnDef>& grid_columns(TObjectType kind);

// "col" + kind + property, the name every column is found by.
QString column_name(TObjectType kind, const QString& property);

}  // namespace velmora::app
