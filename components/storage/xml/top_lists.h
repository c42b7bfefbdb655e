// The data manager's top-level lists, in model-file order, with their element names.
#pragma once

#include <stdexcept>
#include <string>
#include <tuple>

#include "components/storage/xml/kinds.h"

namespace velmora::storage {

template <class Item>
struct TopList {
    using ItemType = Item;
    HRESULT (ITabulonManager::*get)(typename KindInfo<Item>::List**);
    const char* element;
};

inline constexpr auto kTopLists = std::tuple{
#define TABULON_TOP_LIST(dispid)                                                                     \
    TopList<TABULON_CAT(I, TABULON_KIND)>{&ITabulonManager::TABULON_CAT3(get_, TABULON_KIND, List), \
                                          TABULON_STR(TABULON_CAT(TABULON_KIND, List))},
#include "store/kinds/all.inc"
};

// Calls f(top) for each of the lists; Item is typename decltype(top)::ItemType.
template <class F>
void for_each_top_list(F&& f) {
    std::apply([&](const auto&... list) { (f(list), ...); }, kTopLists);
}

// The manager's list for top.
template <class Top>
auto list_of(ITabulonManager* manager, const Top& top) {
    velmora::com::ComPtr<typename KindInfo<typename Top::ItemType>::List> list;
    velmora::com::server::check_call((manager->*top.get)(list.out()));
    if (!list) throw std::runtime_error(std::string("数据管理器没有 ") + top.element);
    return list;
}

}  // namespace velmora::storage
