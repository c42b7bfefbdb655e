// TSortParamList: the sort keys handed to an entity list's SortsBy, most significant first.
#pragma once

#include "store/params/param_list.h"

namespace tabulon {

class TSortParamList final : public TParamList<TSortParamList, ISortParamList, ISortParams,
                                               ClassId::SortParamList, ClassId::SortParams> {};

// Compiled once, in sort_param_list.cpp.
extern template class TObjectList<TSortParamList, ISortParamList, ISortParams, ClassId::SortParamList,
                                  ClassId::SortParams>;
extern template class TParamList<TSortParamList, ISortParamList, ISortParams, ClassId::SortParamList,
                                 ClassId::SortParams>;

}  // namespace tabulon
