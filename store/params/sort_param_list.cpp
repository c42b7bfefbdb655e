/*
 * Explicitly instantiates both list templates for sort parameters, pairing with the extern
 * template declarations in sort_param_list.h so that other files do not instantiate them.
 */
#include "store/params/sort_param_list.h"

namespace tabulon {

template class TObjectList<TSortParamList, ISortParamList, ISortParams, ClassId::SortParamList,
                           ClassId::SortParams>;
template class TParamList<TSortParamList, ISortParamList, ISortParams, ClassId::SortParamList,
                          ClassId::SortParams>;

}  // namespace tabulon
