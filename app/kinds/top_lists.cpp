#include "app/kinds/top_lists.h"

#include "platform/com/error.h"

namespace velmora::app {

namespace {
template <class List, HRESULT (STDMETHODCALLTYPE ITabulonManager::*Get)(List**)>
EntityList read_list(ITabulonManager* manager) {
    ComPtr<List> list;
    velmora::com::check((manager->*Get)(list.out()));
    return EntityList(list.get());
}
}  // namespace

EntityList top_level_list(ITabulonManager* manager, TObjectType kind) {
    switch (kind) {
    case dot_SysMapRule: return read_list<ISysMapRuleList, &ITabulonManager::get_SysMapRuleList>(manager);
    case dot_SysModel: return read_list<ISysModelList, &ITabulonManager::get_SysModelList>(manager);
    case dot_SysStrategyGrp: return read_list<ISysStrategyGrpList, &ITabulonManager::get_SysStrategyGrpList>(manager);
    case dot_SysTemplate: return read_list<ISysTemplateList, &ITabulonManager::get_SysTemplateList>(manager);
    case dot_SysTypeDef: return read_list<ISysTypeDefList, &ITabulonManager::get_SysTypeDefList>(manager);
    default: break;
    }
    throw velmora::com::ComError(E_INVALIDARG, QStringLiteral("no top-level list of kind %1").arg(kind).toStdString());
}

}  // namespace velmora::app
