// TIndexList: a growable array of LONG entries; the entity lists answer filters and sorts
// with one, holding positions into the list.
#pragma once

#include <cstdint>
#include <span>

#include "store/frame/base_auto_object.h"
#include "store/params/checked_list.h"

namespace tabulon {

class TIndexList final : public TBaseAutoObject<TIndexList, IIndexList, ClassId::IndexList> {
public:
    HRESULT STDMETHODCALLTYPE get_Count(LONG* Value) override;
    HRESULT STDMETHODCALLTYPE get_Items(LONG Index, LONG* Value) override;
    HRESULT STDMETHODCALLTYPE put_Items(LONG Index, LONG Value) override;
    HRESULT STDMETHODCALLTYPE Add(LONG Value) override;
    HRESULT STDMETHODCALLTYPE Delete(LONG Index) override;
    HRESULT STDMETHODCALLTYPE Clear() override;

    static std::span<const velmora::com::dispatch::Member> members();

private:
    CheckedList<std::int32_t> items_;
};

}  // namespace tabulon
