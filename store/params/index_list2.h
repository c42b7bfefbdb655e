// TIndexList2: an ordered list of counted references to index lists, with the object list
// body of the parameter lists plus Clear.
#pragma once

#include <span>

#include "store/params/object_list.h"

namespace tabulon {

class TIndexList2 final
    : public TObjectList<TIndexList2, IIndexList2, IIndexList, ClassId::IndexList2, ClassId::IndexList> {
public:
    HRESULT STDMETHODCALLTYPE Clear() override;

    static std::span<const velmora::com::dispatch::Member> members();
};

// Compiled once, in index_list2.cpp.
extern template class TObjectList<TIndexList2, IIndexList2, IIndexList, ClassId::IndexList2, ClassId::IndexList>;

}  // namespace tabulon
