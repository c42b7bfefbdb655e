// The data manager's five top-level lists, reached by kind.
#pragma once

#include <array>

#include "app/kinds/kind_access.h"

namespace velmora::app {

// The five kinds whose lists the data manager holds, in the order the model browser makes
// their editors.
inline constexpr std::array<TObjectType, 5> kTopLevelKinds = {dot_SysMapRule, dot_SysModel, dot_SysStrategyGrp,
                                                             dot_SysTemplate, dot_SysTypeDef};

// The manager's list of a top-level kind (a ComError for any other kind).
EntityList top_level_list(ITabulonManager* manager, TObjectType kind);

}  // namespace velmora::app
