// What the storage layout needs to know of each entity kind: its list interface, its
// element name, its properties' types and its child lists, from the kinds' descriptions.
#pragma once

#include <string_view>

#include "platform/com/comptr.h"
#include "platform/com/method_guard.h"
#include "store/tabulon.h"

namespace velmora::storage {

enum class ValueKind { Text, Integer, Boolean };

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
#define TABULON_STR_(x) #x
#define TABULON_STR(x) TABULON_STR_(x)
#include "store/kinds/all.inc"

// Calls visit(child list, element name, null pointer of the child Item type) for each child
// list of the entity, in description order.

#define TABULON_KIND_BEGIN                                                                  \
    template <class Visit>                                                                  \
    void for_each_child_list(TABULON_CAT(I, TABULON_KIND) * entity, Visit&& visit) {        \
        (void)entity;                                                                       \
        (void)visit;
#define TABULON_PROPERTY(pos, name, type, caption, size)
#define TABULON_PARENT(parent)
#define TABULON_CHILD(child, dispid)                                                        \
    {                                                                                       \
        velmora::com::ComPtr<TABULON_CAT3(I, child, List)> list;                            \
        velmora::com::server::check_call(entity->TABULON_CAT3(get_, child, List)(list.out())); \
        visit(list.get(), std::string_view(TABULON_STR(child) "List"), static_cast<TABULON_CAT(I, child)*>(nullptr)); \
    }
#define TABULON_KIND_END }
#include "store/kinds/all.inc"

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
