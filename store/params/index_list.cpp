/*
 * Implements the index list's accessors over a CheckedList of 32-bit entries, so a bad position
 * fails inside guarded with the out-of-range message, and publishes them at dispids 201 to 205.
 * Entries may be any LONG; nothing here checks them against a list.
 */
#include "store/params/index_list.h"

namespace tabulon {

using namespace velmora::com;

HRESULT TIndexList::get_Count(LONG* Value) {
    return guarded(Value, [&] { *Value = items_.count(); });
}
HRESULT TIndexList::get_Items(LONG Index, LONG* Value) {
    return guarded(Value, [&] { *Value = items_.at(Index); });
}
HRESULT TIndexList::put_Items(LONG Index, LONG Value) {
    return guarded([&] { items_.put(Index, Value); });
}
HRESULT TIndexList::Add(LONG Value) {
    return guarded([&] { items_.add(Value); });
}
HRESULT TIndexList::Delete(LONG Index) {
    // Later entries move down one position.
    return guarded([&] { items_.erase(Index); });
}
HRESULT TIndexList::Clear() {
    return guarded([&] { items_.clear(); });
}

std::span<const dispatch::Member> TIndexList::members() {
    using namespace dispatch;
    static const Member table[] = {
        property<&IIndexList::get_Count>(u"Count", 201),
        property<&IIndexList::get_Items, &IIndexList::put_Items>(u"Items", 202),
        method<&IIndexList::Add>(u"Add", 203),
        method<&IIndexList::Delete>(u"Delete", 204),
        method<&IIndexList::Clear>(u"Clear", 205),
    };
    return table;
}

}  // namespace tabulon
