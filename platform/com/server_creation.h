// How a component server creates objects, its own or another server's: through the
// class-creation service like any client, a failure thrown as a nested-call failure so that
// the operation that needed the object fails with the creation's status.
#pragma once

#include "platform/com/comptr.h"
#include "platform/com/loader.h"
#include "platform/com/method_guard.h"

namespace velmora::com::server {

template <class I>
ComPtr<I> create_object(const CLSID& clsid) {
    ComPtr<I> p;
    check_call(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, iid_of<I>, p.out_void()));
    return p;
}

}  // namespace velmora::com::server
