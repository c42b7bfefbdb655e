/*
 * Compiles TObjectList for the list of index lists once and adds Clear and the dispatch table. New
 * takes dispid 204 here, so Delete and Clear sit at 205 and 206.
 */
#include "store/params/index_list2.h"

namespace tabulon {

using namespace velmora::com;

template class TObjectList<TIndexList2, IIndexList2, IIndexList, ClassId::IndexList2, ClassId::IndexList>;

HRESULT TIndexList2::Clear() {
    return guarded([&] { items_.clear(); });
}

std::span<const dispatch::Member> TIndexList2::members() {
    using namespace dispatch;
    static const Member table[] = {
        property<&IIndexList2::get_Count>(u"Count", 201),
        property<&IIndexList2::get_Items, &IIndexList2::put_Items>(u"Items", 202),
        method<&IIndexList2::Add>(u"Add", 203),
        function<&IIndexList2::New>(u"New", 204),
        method<&IIndexList2::Delete>(u"Delete", 205),
        method<&IIndexList2::Clear>(u"Clear", 206),
    };
    return table;
}

}  // namespace tabulon
