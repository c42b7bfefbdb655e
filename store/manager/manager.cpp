#include "store/manager/manager.h"

#include "store/frame/creation.h"

namespace tabulon {

void TTabulonManager::construct() {
    map_rules_ = create_object<ISysMapRuleList>(ClassId::SysMapRuleList);
    models_ = create_object<ISysModelList>(ClassId::SysModelList);
    strategy_groups_ = create_object<ISysStrategyGrpList>(ClassId::SysStrategyGrpList);
    templates_ = create_object<ISysTemplateList>(ClassId::SysTemplateList);
    type_defs_ = create_object<ISysTypeDefList>(ClassId::SysTypeDefList);
}

HRESULT TTabulonManager::get_SysMapRuleList(ISysMapRuleList** Value) { return give(map_rules_, Value); }
HRESULT TTabulonManager::get_SysModelList(ISysModelList** Value) { return give(models_, Value); }
HRESULT TTabulonManager::get_SysStrategyGrpList(ISysStrategyGrpList** Value) { return give(strategy_groups_, Value); }
HRESULT TTabulonManager::get_SysTemplateList(ISysTemplateList** Value) { return give(templates_, Value); }
HRESULT TTabulonManager::get_SysTypeDefList(ISysTypeDefList** Value) { return give(type_defs_, Value); }

std::span<const velmora::com::dispatch::Member> TTabulonManager::members() {
    using namespace velmora::com::dispatch;
    static const Member table[] = {
        property<&ITabulonManager::get_SysMapRuleList>(u"SysMapRuleList", 0),
        property<&ITabulonManager::get_SysModelList>(u"SysModelList", 1),
        property<&ITabulonManager::get_SysStrategyGrpList>(u"SysStrategyGrpList", 2),
        property<&ITabulonManager::get_SysTemplateList>(u"SysTemplateList", 3),
        property<&ITabulonManager::get_SysTypeDefList>(u"SysTypeDefList", 4),
    };
    return table;
}

}  // namespace tabulon
