/*
 * Reads and writes the four fields of one filter condition, each call run inside guarded, and
 * publishes them as dispatch properties 201 to 204. DataValue is the only field that is not stored
 * exactly as passed.
 */
#include "store/params/filter_params.h"

namespace tabulon {

using namespace velmora::com;

HRESULT TFilterParams::get_Ident(LONG* Value) {
    return guarded(Value, [&] { *Value = ident_; });
}
HRESULT TFilterParams::put_Ident(LONG Value) {
    return guarded([&] { ident_ = Value; });
}
HRESULT TFilterParams::get_Operation(TFilterOperation* Value) {
    return guarded(Value, [&] { *Value = operation_; });
}
HRESULT TFilterParams::put_Operation(TFilterOperation Value) {
    return guarded([&] { operation_ = Value; });
}
HRESULT TFilterParams::get_Ship(TFilterShip* Value) {
    return guarded(Value, [&] { *Value = ship_; });
}
HRESULT TFilterParams::put_Ship(TFilterShip Value) {
    return guarded([&] { ship_ = Value; });
}
HRESULT TFilterParams::get_DataValue(VARIANT* Value) {
    // The stored value stays in place; the caller receives a Variant built from it through detach.
    return guarded(Value, [&] { Variant(data_value_).detach(Value); });
}
HRESULT TFilterParams::put_DataValue(VARIANT Value) {
    return guarded([&] {
        // A by-reference variant is stored as the value it points at: the caller's
        // variable may be gone by the time a filter reads it.
        Variant copy;
        // On failure the ConversionError names the given type and that type without VT_BYREF, e.g.
        // VT_I4|VT_BYREF and VT_I4, and data_value_ keeps its old value.
        if (HRESULT hr = VariantCopyInd(&copy, &Value); FAILED(hr))
            throw ConversionError(Value.vt, Value.vt & ~VT_BYREF, hr);
        data_value_ = std::move(copy);
    });
}

std::span<const dispatch::Member> TFilterParams::members() {
    using namespace dispatch;
    static const Member table[] = {
        property<&IFilterParams::get_Ident, &IFilterParams::put_Ident>(u"Ident", 201),
        property<&IFilterParams::get_Operation, &IFilterParams::put_Operation>(u"Operation", 202),
        property<&IFilterParams::get_Ship, &IFilterParams::put_Ship>(u"Ship", 203),
        property<&IFilterParams::get_DataValue, &IFilterParams::put_DataValue>(u"DataValue", 204),
    };
    return table;
}

}  // namespace tabulon
