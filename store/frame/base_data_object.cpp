/*
 * Exposes the stored object type as the single read-write dispatch property ObjectType, with
 * dispatch id 201, through a getter and setter over object_type_.
 */
#include "store/frame/base_data_object.h"

namespace tabulon {

HRESULT TBaseDataObject::get_ObjectType(TObjectType* Value) {
    return guarded(Value, [&] { *Value = object_type_; });
}

HRESULT TBaseDataObject::put_ObjectType(TObjectType Value) {
    return guarded([&] { object_type_ = Value; });
}

std::span<const velmora::com::dispatch::Member> TBaseDataObject::members() {
    using namespace velmora::com::dispatch;
    static const Member table[] = {
        property<&IBaseDataObject::get_ObjectType, &IBaseDataObject::put_ObjectType>(u"ObjectType", 201),
    };
    return table;
}

}  // namespace tabulon
