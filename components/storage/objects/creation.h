// The component creates its own objects, and the data store's, through the class-creation
// service, as any client does.
#pragma once

#include "components/storage/frame/class_table.h"
#include "platform/com/server_creation.h"

namespace velmora::storage {

using velmora::com::server::create_object;

template <class I>
velmora::com::ComPtr<I> create_object(ClassId id) {
    return create_object<I>(kClassTable[static_cast<std::size_t>(id)].clsid);
}

}  // namespace velmora::storage
