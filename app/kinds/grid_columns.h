// The columns each kind shows in its entity grid, in creation order.
#pragma once

#include <vector>

#include <QString>

#include "store/tabulon.h"

namespace velmora::app {

struct GridColumnDef {
    QString property;  // the entity property the column carries
    QString caption;
    int field_type;    // 24 wide string, 16 memo, 3 integer, 5 boolean
    int size;          // characters; the width is size x 3 pixels
    int alignment;     // of the caption: 0 left, 1 right
    bool visible;
};

const std::vector<GridColumnDef>& grid_columns(TObjectType kind);

// "col" + kind + property, the name every column is found by.
QString column_name(TObjectType kind, const QString& property);

}  // namespace velmora::app
