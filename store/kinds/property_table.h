// The value properties of each kind as a table: name, type, field caption and size, the
// property ident, and how to read the property through the kind's interface.
#pragma once

#include <span>

#include "platform/com/dispatch.h"
#include "platform/vocabulary/field_types.h"
#include "store/tabulon.h"

namespace tabulon {

using velmora::ValueType;

template <class Entity>
struct PropertyInfo {
    BSTR name;  // static BSTRs: passed to methods that only read them
    ValueType type;
    BSTR caption;
    LONG size;
    LONG ident;
    LONG position;
    // Reads the property through the interface into an empty variant.
    HRESULT (*read)(Entity* entity, VARIANT* value);
};

// The property of ident, or null.
template <class Entity>
const PropertyInfo<Entity>* find_property(std::span<const PropertyInfo<Entity>> table, LONG ident) {
    for (const auto& p : table)
        if (p.ident == ident) return &p;
    return nullptr;
}

template <auto Getter>
HRESULT read_property(typename velmora::com::dispatch::detail::MethodTraits<decltype(Getter)>::Interface* entity,
                      VARIANT* value) {
    bool called = false;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    return velmora::com::dispatch::detail::call_out<Getter, VT_EMPTY>(entity, &none, value, nullptr, called);
}

}  // namespace tabulon

namespace tabulon {

// The number of value properties of each kind, e.g. property_count_SysForeign.
#define TABULON_KIND_BEGIN inline constexpr int TABULON_CAT(property_count_, TABULON_KIND) = 0
#define TABULON_PROPERTY(pos, name, type, caption, size) +1
#define TABULON_PARENT(parent)
#define TABULON_CHILD(child, dispid)
#define TABULON_KIND_END ;
#include "store/kinds/all.inc"

static_assert(property_count_SysForeign == 24 && property_count_SysMapRule == 14 && property_count_SysModel == 4 &&
              property_count_SysObject == 27 && property_count_SysProperty == 9 &&
              property_count_SysPropertyMap == 4 && property_count_SysPropertyType == 5 &&
              property_count_SysStrategy == 6 && property_count_SysStrategyGrp == 4 &&
              property_count_SysTemplate == 6 && property_count_SysTypeDef == 5);

}  // namespace tabulon
