// TParamList: the filter and sort parameter lists, one template for both: the object list
// body and the late-binding table of their common interface.
#pragma once

#include <span>

#include "store/params/object_list.h"

namespace tabulon {

template <class Derived, class IList, class Item, ClassId Self, ClassId ItemClass>
class TParamList : public TObjectList<Derived, IList, Item, Self, ItemClass> {
public:
    static std::span<const velmora::com::dispatch::Member> members() {
        using namespace velmora::com::dispatch;
        static const Member table[] = {
            property<&IList::get_Count>(u"Count", 201),
            property<&IList::get_Items, &IList::put_Items>(u"Items", 202),
            method<&IList::Add>(u"Add", 203),
            method<&IList::Delete>(u"Delete", 204),
            function<&IList::New>(u"New", 205),
        };
        return table;
    }
};

}  // namespace tabulon
