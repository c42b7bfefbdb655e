/*
 * TSortParams stores a sort type and a property ident and returns them as given, with each
 * accessor's body run through guarded. members() supplies the late-binding table that maps both
 * properties to dispatch ids.
 */
#include "store/params/sort_params.h"

namespace tabulon {

using namespace velmora::com;

HRESULT TSortParams::get_SortType(TSortType* Value) {
    return guarded(Value, [&] { *Value = sort_type_; });
}
HRESULT TSortParams::put_SortType(TSortType Value) {
    return guarded([&] { sort_type_ = Value; });
}
HRESULT TSortParams::get_Ident(LONG* Value) {
    return guarded(Value, [&] { *Value = ident_; });
}
HRESULT TSortParams::put_Ident(LONG Value) {
    return guarded([&] { ident_ = Value; });
}

// Entries follow ISortParams' vtable order, and late-bound callers address SortType and Ident by
// ids 201 and 202.
std::span<const dispatch::Member> TSortParams::members() {
    using namespace dispatch;
    static const Member table[] = {
        property<&ISortParams::get_SortType, &ISortParams::put_SortType>(u"SortType", 201),
        property<&ISortParams::get_Ident, &ISortParams::put_Ident>(u"Ident", 202),
    };
    return table;
}

}  // namespace tabulon
