// TSortParams: one sort key for the entity lists: the property sorted on (Ident) and the
// direction. Values are kept as given; the sorts interpret them.
#pragma once

#include <cstdint>
#include <span>

#include "store/frame/base_auto_object.h"

namespace tabulon {

class TSortParams final : public TBaseAutoObject<TSortParams, ISortParams, ClassId::SortParams> {
public:
    HRESULT STDMETHODCALLTYPE get_SortType(TSortType* Value) override;
    HRESULT STDMETHODCALLTYPE put_SortType(TSortType Value) override;
    HRESULT STDMETHODCALLTYPE get_Ident(LONG* Value) override;
    HRESULT STDMETHODCALLTYPE put_Ident(LONG Value) override;

    static std::span<const velmora::com::dispatch::Member> members();

private:
    TSortType sort_type_ = stUp;
    std::int32_t ident_ = 0;
};

}  // namespace tabulon
