// TTabulonManager: the root of the meta-model, holding the five top-level entity lists
// for its whole life.
#pragma once

#include <span>

#include "platform/com/comptr.h"
#include "store/frame/base_auto_object.h"

namespace tabulon {

class TTabulonManager final : public TBaseAutoObject<TTabulonManager, ITabulonManager, ClassId::TabulonManager> {
public:
    void construct() override;

    HRESULT STDMETHODCALLTYPE get_SysMapRuleList(ISysMapRuleList** Value) override;
    HRESULT STDMETHODCALLTYPE get_SysModelList(ISysModelList** Value) override;
    HRESULT STDMETHODCALLTYPE get_SysStrategyGrpList(ISysStrategyGrpList** Value) override;
    HRESULT STDMETHODCALLTYPE get_SysTemplateList(ISysTemplateList** Value) override;
    HRESULT STDMETHODCALLTYPE get_SysTypeDefList(ISysTypeDefList** Value) override;

    static std::span<const velmora::com::dispatch::Member> members();

private:
    template <class List>
    static HRESULT give(const velmora::com::ComPtr<List>& list, List** Value) {
        return guarded(Value, [&] { *Value = velmora::com::ComPtr<List>(list).detach(); });
    }

    velmora::com::ComPtr<ISysMapRuleList> map_rules_;
    velmora::com::ComPtr<ISysModelList> models_;
    velmora::com::ComPtr<ISysStrategyGrpList> strategy_groups_;
    velmora::com::ComPtr<ISysTemplateList> templates_;
    velmora::com::ComPtr<ISysTypeDefList> type_defs_;
};

}  // namespace tabulon
