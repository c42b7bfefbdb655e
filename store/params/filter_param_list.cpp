/*
 * Instantiates the object-list and parameter-list templates for the filter parameter list, once
 * for the whole program.
 */
#include "store/params/filter_param_list.h"

namespace tabulon {

template class TObjectList<TFilterParamList, IFilterParamList, IFilterParams, ClassId::FilterParamList,
                           ClassId::FilterParams>;
template class TParamList<TFilterParamList, IFilterParamList, IFilterParams, ClassId::FilterParamList,
                          ClassId::FilterParams>;

}  // namespace tabulon
