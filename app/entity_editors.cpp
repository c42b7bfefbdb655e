/*
 * Keeps one process-wide pointer to the registered editors; this code never deletes it, and
 * passing nullptr unregisters them.
 */
#include "app/entity_editors.h"

#include <stdexcept>

namespace velmora::app {

namespace {
EntityEditors* registered = nullptr;
}

EntityEditors& entity_editors() {
    if (!registered) throw std::logic_error("no entity editors are registered");
    return *registered;
}

void set_entity_editors(EntityEditors* editors) { registered = editors; }

}  // namespace velmora::app
