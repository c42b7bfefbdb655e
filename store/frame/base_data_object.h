// TBaseDataObject: an object that only carries an object type. Nothing in the system
// creates it; it is served for clients that ask for it.
#pragma once

#include <span>

#include "store/frame/base_auto_object.h"

namespace tabulon {

class TBaseDataObject final
    : public TBaseAutoObject<TBaseDataObject, IBaseDataObject, ClassId::BaseDataObject> {
public:
    void construct() override { object_type_ = static_cast<TObjectType>(-1); }

    HRESULT STDMETHODCALLTYPE get_ObjectType(TObjectType* Value) override;
    HRESULT STDMETHODCALLTYPE put_ObjectType(TObjectType Value) override;

    static std::span<const velmora::com::dispatch::Member> members();

private:
    TObjectType object_type_ = static_cast<TObjectType>(-1);
};

}  // namespace tabulon
