// TFilterParamList: the filter conditions handed to an entity list's FiltersBy, in order.
#pragma once

#include "store/params/param_list.h"

namespace tabulon {

class TFilterParamList final : public TParamList<TFilterParamList, IFilterParamList, IFilterParams,
                                                 ClassId::FilterParamList, ClassId::FilterParams> {};

// Compiled once, in filter_param_list.cpp.
extern template class TObjectList<TFilterParamList, IFilterParamList, IFilterParams, ClassId::FilterParamList,
                                  ClassId::FilterParams>;
extern template class TParamList<TFilterParamList, IFilterParamList, IFilterParams, ClassId::FilterParamList,
                                 ClassId::FilterParams>;

}  // namespace tabulon
