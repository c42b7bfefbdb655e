// The data manager's top-level lists, reached by kind.
#pragma once

#include "app/kinds/kind_access.h"

namespace velmora::app {

// The kinds whose lists the data manager holds, in its order, which is also the order the
// model browser makes their editors in.
using tabulon::kTopLevelKinds;
using tabulon::kTopListCount;

// The manager's list of a top-level kind (a ComError for any other kind).
EntityList top_level_list(ITabulonManager* manager, TObjectType kind);

}  // namespace velmora::app
