// How a part of the program shows the entity editor of a kind without knowing the editors'
// forms: the editors put themselves here when the program starts.
#pragma once

#include "app/kinds/kind_access.h"

class QWidget;

namespace velmora::widgets {
class HostPanel;
}

namespace velmora::app {

class TModelApplication;

class EntityEditors {
public:
    virtual ~EntityEditors() = default;
    // A new editor of the kind's lists, a child of parent, not shown yet.
    virtual QWidget* create(TObjectType kind, QWidget* parent) = 0;
    // Binds the editor to list, owned by owner, of the application, shown in panel, and
    // reloads it; then focuses focus's row when focus is in the list.
    virtual void bind(QWidget* editor, const EntityList& list, const Entity& owner, TModelApplication& application,
                      velmora::widgets::HostPanel* panel, const Entity& focus) = 0;
};

// The registered editors; a logic_error when none are.
EntityEditors& entity_editors();
void set_entity_editors(EntityEditors* editors);

}  // namespace velmora::app
