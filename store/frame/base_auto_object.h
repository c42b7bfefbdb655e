// TBaseAutoObject: the base of the library's objects. It offers no connection points:
// nothing in the system connects to the (member-less) event interfaces.
#pragma once

#include "platform/com/auto_object.h"
#include "store/frame/class_table.h"

namespace tabulon {

using velmora::com::server::check_call;

template <class Derived, class Interface, ClassId Id>
class TBaseAutoObject : public velmora::com::server::AutoObject<Derived, Interface> {
public:
    static constexpr ClassId class_id = Id;
    static const velmora::com::server::ClassIdentity& identity() { return tabulon::identity(Id); }
};

}  // namespace tabulon
