// Identity of every class of the library, from one table.
#pragma once

#include <array>
#include <optional>

#include "platform/com/class_identity.h"
#include "store/tabulon.h"

namespace tabulon {

#define SERVER_CLASS_LIST "store/frame/classes.def"
#define SERVER_CLASS_TABLE
#include "platform/com/server_classes.inc"

static_assert(kClassTable.size() == 32, "the type library describes 32 classes");

std::optional<ClassId> find_class(const CLSID& clsid);

}  // namespace tabulon
