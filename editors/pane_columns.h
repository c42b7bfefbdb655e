// The columns of the edit, filter and sort panes of the entity editor form.
#pragma once

namespace velmora::editors {

enum EditColumn { kEditDisplayName, kEditValue, kEditPropertyName, kEditPropertyType };
enum FilterColumn { kFilterCheck, kFilterDisplayName, kFilterOperation, kFilterValue, kFilterShip, kFilterName, kFilterType };
enum SortColumn { kSortCheck, kSortDisplayName, kSortType, kSortName, kSortTypeCode };

}  // namespace velmora::editors
