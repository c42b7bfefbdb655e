// Identity of every class of the mapping engine, from its class list.
#pragma once

#include <array>

#include "components/mapengine/mapengine.h"
#include "platform/com/class_identity.h"

namespace velmora::mapengine {

#define SERVER_CLASS_LIST "components/mapengine/classes.def"
#define SERVER_CLASS_TABLE
#include "platform/com/server_classes.inc"

}  // namespace velmora::mapengine
