/*
 * Connects the entity editor forms to the application. One static EntityForms object is
 * registered; it makes a TEntityForm for a kind and binds it to a list, an owner and a host panel.
 */
#include "editors/entity_editors_registry.h"

#include "app/entity_editors.h"
#include "editors/entity_form.h"

namespace velmora::editors {

namespace {

class EntityForms final : public velmora::app::EntityEditors {
public:
    QWidget* create(TObjectType kind, QWidget* parent) override { return new TEntityForm(kind, parent); }
    void bind(QWidget* editor, const EntityList& list, const Entity& owner, TModelApplication& application,
              velmora::widgets::HostPanel* panel, const Entity& focus) override {
        // The editor must be one that create() made.
        auto* form = static_cast<TEntityForm*>(editor);
        form->HostPanel = panel;
        form->ObjectList = list;
        form->ModelApplication = &application;
        form->SetParentObject(owner);  // reloads the grid
        // Set after the reload, so the row of the focus entity exists when it is looked up.
        if (focus)
            if (GridRow* row = form->row_of(focus)) form->lstView->set_focused_row(row);
    }
};

}  // namespace

void register_entity_editors() {
    // Being static, the object outlives every caller that keeps the registered pointer.
    static EntityForms forms;
    velmora::app::set_entity_editors(&forms);
}

}  // namespace velmora::editors
