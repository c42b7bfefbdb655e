// Identity of every class of the storage component, from one table.
#pragma once

#include <array>

#include "components/storage/storage.h"
#include "platform/com/auto_object.h"
#include "platform/com/class_identity.h"

namespace velmora::storage {

enum class ClassId {
#define STORAGE_CLASS(cls, clsid, itf, iid, event_iid) cls,
#include "components/storage/classes.def"
#undef STORAGE_CLASS
};

inline constexpr std::array kClassTable = {
#define STORAGE_CLASS(cls, clsid, itf, iid, event_iid)                                   \
    velmora::com::server::ClassIdentity{kLibraryName, #cls, CLSID_##cls, #itf,           \
                                        velmora::com::iid_of<itf>, velmora::com::iid_of<itf##Events>},
#include "components/storage/classes.def"
#undef STORAGE_CLASS
};

template <class Derived, class Interface, ClassId Id>
class StorageObject : public velmora::com::server::AutoObject<Derived, Interface> {
public:
    static const velmora::com::server::ClassIdentity& identity() {
        return kClassTable[static_cast<std::size_t>(Id)];
    }
};

}  // namespace velmora::storage
