// What a graph object's tag holds: a counted reference to the entity it stands for, so an
// entity removed from its list elsewhere cannot leave a dangling tag behind.
#pragma once

#include <QVariant>

#include "app/kinds/kind_access.h"
#include "platform/graph/graph_objects.h"

Q_DECLARE_METATYPE(velmora::app::Entity)

namespace velmora::diagram {

inline void set_entity(velmora::graph::GraphObject* object, const velmora::app::Entity& entity) {
    object->tag = entity ? QVariant::fromValue(entity) : QVariant();
}

// The entity of the object, or null while it has none (an object being created).
inline velmora::app::Entity entity_of(const velmora::graph::GraphObject* object) {
    return object && object->tag.canConvert<velmora::app::Entity>() ? object->tag.value<velmora::app::Entity>()
                                                                     : velmora::app::Entity();
}

}  // namespace velmora::diagram
