// For clients of the data store: the kinds' lists reached through the public interfaces, from
// the kinds' descriptions. What a kind's entity and list interfaces are, the data manager's
// top-level lists and an entity's child lists, each visited in description order. Each getter's
// status goes to the caller's check, so a client turns failures into its own errors.
#pragma once

#include <string_view>

#include "platform/com/comptr.h"
#include "store/tabulon.h"

namespace tabulon {

template <class Item>
struct KindOf;

#define TABULON_KIND_BEGIN                                                            \
    template <>                                                                       \
    struct KindOf<TABULON_CAT(I, TABULON_KIND)> {                                     \
        using List = TABULON_CAT3(I, TABULON_KIND, List);                             \
        static constexpr TObjectType type = TABULON_CAT(dot_, TABULON_KIND);          \
        static constexpr std::string_view name = TABULON_STR(TABULON_KIND);           \
        static constexpr std::string_view list_name = TABULON_STR(TABULON_CAT(TABULON_KIND, List)); \
    };
#include "store/kinds/all.inc"

// Calls visit(list, null pointer of the Item type) for each of the manager's lists.
template <class Check, class Visit>
void for_each_top_list(ITabulonManager* manager, Check&& check, Visit&& visit) {
#define TABULON_TOP_LIST(dispid)                                                           \
    {                                                                                      \
        velmora::com::ComPtr<TABULON_CAT3(I, TABULON_KIND, List)> list;                    \
        check(manager->TABULON_CAT3(get_, TABULON_KIND, List)(list.out()));                \
        visit(list.get(), static_cast<TABULON_CAT(I, TABULON_KIND)*>(nullptr));            \
    }
#include "store/kinds/all.inc"
}

// Calls visit(child list, null pointer of the child Item type) for each child list of the entity.
#define TABULON_KIND_BEGIN                                                                      \
    template <class Check, class Visit>                                                         \
    void for_each_child_list(TABULON_CAT(I, TABULON_KIND) * entity, Check&& check, Visit&& visit) { \
        (void)entity;                                                                           \
        (void)check;                                                                            \
        (void)visit;
#define TABULON_CHILD(child, dispid)                                                            \
    {                                                                                           \
        velmora::com::ComPtr<TABULON_CAT3(I, child, List)> list;                                \
        check(entity->TABULON_CAT3(get_, child, List)(list.out()));                             \
        visit(list.get(), static_cast<TABULON_CAT(I, child)*>(nullptr));                        \
    }
#define TABULON_KIND_END }
#include "store/kinds/all.inc"

}  // namespace tabulon
