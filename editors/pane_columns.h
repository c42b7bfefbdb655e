// The columns of the edit, filter and sort panes of the entity editor form: each pane's
// enumeration gives the positions, its table the columns in that order.
#pragma once

#include <span>

#include <QCoreApplication>

#include "platform/widgets/tree_list_grid.h"

namespace velmora::editors {

enum EditColumn { kEditDisplayName, kEditValue, kEditPropertyName, kEditPropertyType };
enum FilterColumn { kFilterCheck, kFilterDisplayName, kFilterOperation, kFilterValue, kFilterShip, kFilterName, kFilterType };
enum SortColumn { kSortCheck, kSortDisplayName, kSortType, kSortName, kSortTypeCode };

struct PaneColumn {
    const char* name;
    int field_type;
    int width;  // 0 for a hidden column
    bool read_only;
    const char* caption = "";  // the header's text (context "TEntityForm")
    bool stretch = false;      // shares with the other such columns what the pane's width leaves
};

inline constexpr PaneColumn kEditColumns[] = {
    {"colEditDisplayName", 24, 60, true, QT_TRANSLATE_NOOP("TEntityForm", "属性"), true},
    {"colEditValue", 0, 120, false, QT_TRANSLATE_NOOP("TEntityForm", "值"), true},
    {"colEditPropertyName", 24, 0, true},
    {"colEditPropertyType", 3, 0, true},
};
inline constexpr PaneColumn kFilterColumns[] = {
    {"colFilterCheck", 5, 20, false},
    {"colFilterDisplayName", 24, 60, true, QT_TRANSLATE_NOOP("TEntityForm", "属性"), true},
    {"colFilterOperation", 24, 40, false, QT_TRANSLATE_NOOP("TEntityForm", "比较")},
    {"colFilterValue", 0, 60, false, QT_TRANSLATE_NOOP("TEntityForm", "值"), true},
    {"colFilterShip", 24, 40, false, QT_TRANSLATE_NOOP("TEntityForm", "关系")},
    {"colFilterPropertyName", 24, 0, true},
    {"colFilterPropertyType", 3, 0, true},
};
inline constexpr PaneColumn kSortColumns[] = {
    {"colSortCheck", 5, 20, false},
    {"colSortDisplayname", 24, 60, true, QT_TRANSLATE_NOOP("TEntityForm", "属性"), true},
    {"colSortSortType", 24, 60, false, QT_TRANSLATE_NOOP("TEntityForm", "顺序")},
    {"colSortPropertyName", 24, 0, true},
    {"colSortPropertyType", 3, 0, true},
};

// Empties the pane and gives it the table's columns (a column of width 0 is hidden).
inline void reset_pane(velmora::widgets::TreeListGrid& pane, std::span<const PaneColumn> columns) {
    pane.clear_rows();
    pane.clear_columns();
    for (const PaneColumn& c : columns) {
        const int column = pane.add_column(QLatin1String(c.name), c.field_type, c.width, Qt::AlignLeft, c.read_only,
                                           c.width > 0, QCoreApplication::translate("TEntityForm", c.caption));
        if (c.stretch) pane.set_column_stretch(column);
    }
}

}  // namespace velmora::editors
