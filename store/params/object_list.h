// TObjectList: an ordered list of counted references to Item objects, the body shared by
// the filter and sort parameter lists and the list of index lists. Add and Items put take
// any reference, null included; New makes a fresh Item through the class-creation service
// and appends it.
#pragma once

#include "platform/com/comptr.h"
#include "store/frame/base_auto_object.h"
#include "store/frame/creation.h"
#include "store/params/checked_list.h"

namespace tabulon {

template <class Derived, class IList, class Item, ClassId Self, ClassId ItemClass>
class TObjectList : public TBaseAutoObject<Derived, IList, Self> {
public:
    HRESULT STDMETHODCALLTYPE get_Count(LONG* Value) override {
        return this->guarded(Value, [&] { *Value = items_.count(); });
    }
    HRESULT STDMETHODCALLTYPE get_Items(LONG Index, Item** Value) override {
        return this->guarded(Value, [&] { *Value = velmora::com::ComPtr<Item>(items_.at(Index)).detach(); });
    }
    HRESULT STDMETHODCALLTYPE put_Items(LONG Index, Item* Value) override {
        return this->guarded([&] { items_.put(Index, velmora::com::ComPtr<Item>(Value)); });
    }
    HRESULT STDMETHODCALLTYPE Add(Item* Value) override {
        return this->guarded([&] { items_.add(velmora::com::ComPtr<Item>(Value)); });
    }
    HRESULT STDMETHODCALLTYPE Delete(LONG Index) override {
        return this->guarded([&] { items_.erase(Index); });
    }
    HRESULT STDMETHODCALLTYPE New(Item** Value) override {
        return this->guarded(Value, [&] {
            velmora::com::ComPtr<Item> item = create_object<Item>(ItemClass);
            items_.add(item);
            *Value = item.detach();
        });
    }

protected:
    CheckedList<velmora::com::ComPtr<Item>> items_;
};

}  // namespace tabulon
