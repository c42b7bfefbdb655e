// TFilterParams: one filter condition for the entity lists: the property it tests (Ident),
// the comparison, how it joins the previous condition, and the value compared with.
// Values are kept as given; the filters interpret them.
#pragma once

#include <cstdint>
#include <span>

#include "platform/com/variant.h"
#include "store/frame/base_auto_object.h"

namespace tabulon {

class TFilterParams final : public TBaseAutoObject<TFilterParams, IFilterParams, ClassId::FilterParams> {
public:
    HRESULT STDMETHODCALLTYPE get_Ident(LONG* Value) override;
    HRESULT STDMETHODCALLTYPE put_Ident(LONG Value) override;
    HRESULT STDMETHODCALLTYPE get_Operation(TFilterOperation* Value) override;
    HRESULT STDMETHODCALLTYPE put_Operation(TFilterOperation Value) override;
    HRESULT STDMETHODCALLTYPE get_Ship(TFilterShip* Value) override;
    HRESULT STDMETHODCALLTYPE put_Ship(TFilterShip Value) override;
    HRESULT STDMETHODCALLTYPE get_DataValue(VARIANT* Value) override;
    HRESULT STDMETHODCALLTYPE put_DataValue(VARIANT Value) override;

    static std::span<const velmora::com::dispatch::Member> members();

private:
    std::int32_t ident_ = 0;
    TFilterOperation operation_ = foMore;
    TFilterShip ship_ = fsAnd;
    velmora::com::Variant data_value_;  // empty until written
};

}  // namespace tabulon
