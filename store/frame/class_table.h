// Identity of every class of the library, from one table.
#pragma once

#include <array>
#include <optional>

#include "platform/com/class_identity.h"
#include "store/tabulon.h"

namespace tabulon {

enum class ClassId {
#define TABULON_CLASS(cls, clsid, itf, iid, event_iid) cls,
#include "store/frame/classes.def"
#undef TABULON_CLASS
};

inline constexpr std::array kClassTable = {
#define TABULON_CLASS(cls, clsid, itf, iid, event_iid)                                      \
    velmora::com::server::ClassIdentity{kLibraryName, #cls, CLSID_##cls, #itf,              \
                                        velmora::com::iid_of<itf>, velmora::com::iid_of<itf##Events>},
#include "store/frame/classes.def"
#undef TABULON_CLASS
};

static_assert(kClassTable.size() == 32, "the type library describes 32 classes");

constexpr const velmora::com::server::ClassIdentity& identity(ClassId id) {
    return kClassTable[static_cast<std::size_t>(id)];
}

std::optional<ClassId> find_class(const CLSID& clsid);

}  // namespace tabulon
