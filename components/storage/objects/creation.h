// The component creates its own objects, and the data store's, through the class-creation
// service, as any client does.
#pragma once

#include "components/storage/frame/class_table.h"
#include "platform/com/comptr.h"
#include "platform/com/loader.h"
#include "platform/com/method_guard.h"

namespace velmora::storage {

template <class I>
velmora::com::ComPtr<I> create_object(const CLSID& clsid) {
    velmora::com::ComPtr<I> p;
    velmora::com::server::check_call(
        CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, velmora::com::iid_of<I>, p.out_void()));
    return p;
}

template <class I>
velmora::com::ComPtr<I> create_object(ClassId id) {
    return create_object<I>(kClassTable[static_cast<std::size_t>(id)].clsid);
}

}  // namespace velmora::storage
