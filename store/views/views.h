// Filtered and sorted views of an entity list, as new index lists of entity positions.
#pragma once

#include "platform/com/comptr.h"
#include "store/views/entity_values.h"

namespace tabulon {

using velmora::com::ComPtr;

ComPtr<IIndexList> filter_by(const EntityValues& values, IFilterParams* params, IIndexList* entries);
ComPtr<IIndexList> filters_by(const EntityValues& values, IFilterParamList* params, IIndexList* entries);
ComPtr<IIndexList> sort_by(const EntityValues& values, ISortParams* params, IIndexList* entries);
ComPtr<IIndexList> sorts_by(const EntityValues& values, ISortParamList* params, IIndexList* entries);

}  // namespace tabulon
