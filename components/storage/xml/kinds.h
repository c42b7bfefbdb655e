// What the storage layout needs to know of each entity kind: its list interface, its
// element name, its properties' types and its child lists, from the kinds' descriptions.
#pragma once

#include <string_view>
#include <type_traits>

#include "platform/com/comptr.h"
#include "platform/com/method_guard.h"
#include "platform/vocabulary/field_types.h"
#include "store/kind_walk.h"
#include "store/tabulon.h"

namespace velmora::storage {

using ValueKind = velmora::ValueType;

struct PropertyType {
    std::string_view name;
    ValueKind kind;
};

template <class Item>
struct KindInfo;

#define TABULON_KIND_BEGIN                                                                     \
    template <>                                                                                \
    struct KindInfo<TABULON_CAT(I, TABULON_KIND)> {                                            \
        using Item = TABULON_CAT(I, TABULON_KIND);                                             \
        using List = TABULON_CAT3(I, TABULON_KIND, List);                                      \
        static constexpr std::string_view name = TABULON_STR(TABULON_KIND);                    \
        static constexpr PropertyType properties[] = {
#define TABULON_PROPERTY(pos, name, type, caption, size) {#name, ValueKind::type},
#define TABULON_PARENT(parent)
#define TABULON_CHILD(child, dispid)
#define TABULON_KIND_END \
    }                    \
    ;                    \
    }                    \
    ;
#include "store/kinds/all.inc"

// Calls visit(child list, element name, null pointer of the child Item type) for each child
// list of the entity, in description order.
template <class Entity, class Visit>
void for_each_child_list(Entity* entity, Visit&& visit) {
    tabulon::for_each_child_list(
        entity, [](HRESULT hr) { velmora::com::server::check_call(hr); },
        [&](auto* list, auto* tag) {
            using Child = std::remove_pointer_t<decltype(tag)>;
            visit(list, tabulon::KindOf<Child>::list_name, tag);
        });
}

// When name is one of the kind's child lists (the first argument only selects the kind),
// calls visit with a null pointer of the child kind's Item type and returns true.

#define TABULON_KIND_BEGIN                                                                             \
    template <class Visit>                                                                             \
    bool with_child_kind(TABULON_CAT(I, TABULON_KIND)*, std::string_view name, Visit&& visit) {        \
        (void)name;                                                                                    \
        (void)visit;
#define TABULON_PROPERTY(pos, name, type, caption, size)
#define TABULON_PARENT(parent)
#define TABULON_CHILD(child, dispid)                                                                   \
    if (name == TABULON_STR(child) "List") {                                                           \
        visit(static_cast<TABULON_CAT(I, child)*>(nullptr), name);                                     \
        return true;                                                                                   \
    }
#define TABULON_KIND_END \
    return false;        \
    }
#include "store/kinds/all.inc"

}  // namespace velmora::storage
