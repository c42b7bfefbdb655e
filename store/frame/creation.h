// The library creates its own objects through the class-creation service, exactly as a
// client does, so creation depends on the library being registered.
#pragma once

#include "platform/com/server_creation.h"
#include "store/frame/class_table.h"

namespace tabulon {

using velmora::com::server::check_call;

// The default interface of a new object of class id; a failure to create is thrown as a
// nested-call failure, so the operation that needed the object fails with its status.
template <class I>
velmora::com::ComPtr<I> create_object(ClassId id) {
    return velmora::com::server::create_object<I>(identity(id).clsid);
}

}  // namespace tabulon
