// The library creates its own objects through the class-creation service, exactly as a
// client does, so creation depends on the library being registered.
#pragma once

#include "platform/com/comptr.h"
#include "platform/com/loader.h"
#include "platform/com/method_guard.h"
#include "store/frame/class_table.h"

namespace tabulon {

using velmora::com::server::check_call;

// The default interface of a new object of class id; a failure to create is thrown as a
// nested-call failure, so the operation that needed the object fails with its status.
template <class I>
velmora::com::ComPtr<I> create_object(ClassId id) {
    velmora::com::ComPtr<I> p;
    velmora::com::server::check_call(CoCreateInstance(identity(id).clsid, nullptr,
                                                      CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                                      velmora::com::iid_of<I>, p.out_void()));
    return p;
}

}  // namespace tabulon
