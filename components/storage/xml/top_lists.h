// The data manager's five lists, in model-file order, with their element names.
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
    TopList<ISysMapRule>{&ITabulonManager::get_SysMapRuleList, "SysMapRuleList"},
    TopList<ISysModel>{&ITabulonManager::get_SysModelList, "SysModelList"},
    TopList<ISysStrategyGrp>{&ITabulonManager::get_SysStrategyGrpList, "SysStrategyGrpList"},
    TopList<ISysTemplate>{&ITabulonManager::get_SysTemplateList, "SysTemplateList"},
    TopList<ISysTypeDef>{&ITabulonManager::get_SysTypeDefList, "SysTypeDefList"},
};

// Calls f(top) for each of the five lists; Item is typename decltype(top)::ItemType.
template <class F>
void for_each_top_list(F&& f) {
    std::apply([&](const auto&... list) { (f(list), ...); }, kTopLists);
}

// The manager's list for top.
template <class Top>
auto list_of(ITabulonManager* manager, const Top& top) {
    velmora::com::ComPtr<typename KindInfo<typename Top::ItemType>::List> list;
    velmora::com::server::check_call((manager->*top.get)(list.out()));
    if (!list) throw std::runtime_error(std::string("The data manager has no ") + top.element);
    return list;
}

}  // namespace velmora::storage
