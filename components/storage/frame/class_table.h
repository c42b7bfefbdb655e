// Identity of every class of the storage component, from one table.
#pragma once

#include <array>

#include "components/storage/storage.h"
#include "platform/com/auto_object.h"
#include "platform/com/class_identity.h"

namespace velmora::storage {

#define SERVER_CLASS_LIST "components/storage/classes.def"
#define SERVER_CLASS_TABLE
#include "platform/com/server_classes.inc"

template <class Derived, class Interface, ClassId Id>
class StorageObject : public velmora::com::server::AutoObject<Derived, Interface> {
public:
    static const velmora::com::server::ClassIdentity& identity() {
        return velmora::storage::identity(Id);
    }
};

}  // namespace velmora::storage
