// The strategies that use a template, and the map rule and model each names.
#pragma once

#include <vector>

#include "app/kinds/kind_access.h"

namespace velmora::template_editor {

using velmora::app::Entity;

struct StrategyUse {
    Entity group, strategy;
};

// Every strategy of every group whose template is this one, in list order.
std::vector<StrategyUse> strategies_using(ITabulonManager* manager, const Entity& sys_template);
// The entity of the top-level list whose identifier is id (letter case ignored), or none.
Entity find_by_id(ITabulonManager* manager, TObjectType kind, const QString& id);
QString text_of(const Entity& entity, TObjectType kind, const char* property);

}  // namespace velmora::template_editor
