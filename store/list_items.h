// For clients of the data store: visiting the entities of a list in order through its
// interface, a failing call becoming an error (ComError) at that call.
#pragma once

#include <type_traits>

#include "platform/com/comptr.h"
#include "platform/com/error.h"
#include "store/tabulon.h"

namespace tabulon {

// Calls visit(Item*) for each entity; visit may return true to stop early, and the entity
// it stopped at is returned (empty when it went through the whole list).
template <class Item, class List, class Visit>
velmora::com::ComPtr<Item> for_each_item(List* list, Visit&& visit) {
    LONG count = 0;
    velmora::com::check(list->get_Count(&count));
    for (LONG i = 0; i < count; ++i) {
        velmora::com::ComPtr<Item> item;
        velmora::com::check(list->get_Items(i, item.out()));
        if constexpr (std::is_same_v<decltype(visit(item.get())), bool>) {
            if (visit(item.get())) return item;
        } else {
            visit(item.get());
        }
    }
    return {};
}

}  // namespace tabulon
