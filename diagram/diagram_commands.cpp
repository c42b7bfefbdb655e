// The designer's commands on the selection: clipboard, drawing order, insert modes, fonts and
// alignment, and the editors of what is selected.
#include <algorithm>
#include <unordered_set>

#include <QScopeGuard>

#include "app/entity_editors.h"
#include "diagram/diagram_attributes.h"
#include "diagram/entity_tag.h"
#include "diagram/model_diagram_form.h"
#include "platform/widgets/host_panel.h"

namespace velmora::diagram {

using velmora::app::kind_access;
using velmora::graph::GraphMode;
using velmora::graph::GraphObject;
using velmora::graph::GraphUpdate;

// Calls handle on a copy of the selection, from last selected to first, inside one GraphUpdate so
// that redraws are batched. The diagram is marked modified only when something is selected.
void TModelDiagramForm::ForSelectedBackwards(const std::function<void(GraphObject*)>& handle) {
    GraphUpdate update(*graph_);
    if (!graph_->selection().empty()) graph_->set_modified(true);
    const std::vector<GraphObject*> selected = graph_->selection();
    for (auto at = selected.rbegin(); at != selected.rend(); ++at) handle(*at);
}

void TModelDiagramForm::EditCopyExecute() {
    const auto& objects = kind_access(dot_SysObject);
    // Empties the clipboard list from its end, so each delete_at index stays valid as the list
    // shrinks.
    for (LONG i = objects.count(clipboard_list_.get()); i-- > 0;) objects.delete_at(clipboard_list_.get(), i);
    for (LONG i = 0, n = objects.count(selection_list_.get()); i < n; ++i) {
        const Entity copy = objects.create_entity();
        // Clones each entity in selection_list_ into a fresh entity. That list holds only the
        // SysObjects of selected nodes (see UpdateSelectionList), so links are never copied.
        objects.clone_to(objects.item(selection_list_.get(), i).get(), copy.get(), true);
        objects.add(clipboard_list_.get(), copy.get());
    }
}

void TModelDiagramForm::EditCutExecute() {
    // The copy must be taken while the selection still exists, so it runs before the delete.
    EditCopyExecute();
    EditDeleteExecute();
}

void TModelDiagramForm::EditPasteExecute() { PasteObjects(clipboard_list_.get()); }

void TModelDiagramForm::EditDeleteExecute() {
    // A selected link goes with its node when the node is freed first: it is not freed twice.
    const std::vector<GraphObject*> selected = graph_->selection();
    // Objects not yet removed. The handler below erases whatever the graph removes, including
    // links that go along with a removed node.
    std::unordered_set<GraphObject*> remaining(selected.begin(), selected.end());
    const auto forget = connect(graph_, &velmora::graph::GraphScene::object_removed, this,
                                [&remaining](GraphObject* gone) { remaining.erase(gone); });
    // The guard disconnects the handler on every exit, so the lambda, which captures remaining by
    // reference, is never called after remaining is gone.
    const auto disconnect_forget = qScopeGuard([&forget] { disconnect(forget); });
    GraphUpdate update(*graph_);
    // Removes from last selected to first, skipping anything already removed.
    for (auto at = selected.rbegin(); at != selected.rend(); ++at)
        if (remaining.contains(*at)) graph_->remove(*at);
}

void TModelDiagramForm::EditSelectAllExecute() { graph_->select_all(); }

void TModelDiagramForm::EditBringToFrontExecute() {
    GraphUpdate update(*graph_);
    std::vector<GraphObject*> order = graph_->selection();
    // Reversed, so the reordering receives the last selected object first.
    std::reverse(order.begin(), order.end());
    graph_->bring_to_front(order);
}

void TModelDiagramForm::EditSendToBackExecute() {
    GraphUpdate update(*graph_);
    std::vector<GraphObject*> order = graph_->selection();
    std::reverse(order.begin(), order.end());
    graph_->send_to_back(order);
}

// Sets the shape of the next inserted node and switches the graph to node-inserting mode.
void TModelDiagramForm::InsertShapeExecute(int shape) {
    SimpleGraph->default_node_class = shape;
    SimpleGraph->set_mode(GraphMode::InsertNode);
}

void TModelDiagramForm::FormatStyleExecute(QAction* toggle) {
    // The action has already turned its checked state over; that state goes to every object.
    const bool on = toggle->isChecked();
    // Any toggle other than Bold or Italic is treated as Underline, both here and in the font
    // field chosen below.
    const char* attribute = toggle == FormatBold     ? "Font_Style_fsBold"
                            : toggle == FormatItalic ? "Font_Style_fsItalic"
                                                     : "Font_Style_fsUnderline";
    ForSelectedBackwards([&](GraphObject* object) {
        auto& font = object->style.font;
        (toggle == FormatBold ? font.bold : toggle == FormatItalic ? font.italic : font.underline) = on;
        object->update();
        // An object with no entity tag is changed on the drawing only.
        if (const Entity entity = entity_of(object)) StoreStyleAttribute(entity.get(), *object, attribute);
    });
}

void TModelDiagramForm::FontNameChanged(const QString& name) {
    // Applies only a name already listed in the box, matched exactly and case-sensitively, so
    // partially typed text changes nothing.
    if (cbbFontName->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0) return;
    ForSelectedBackwards([&](GraphObject* object) {
        object->style.font.name = name;
        object->update();
        if (const Entity entity = entity_of(object)) StoreStyleAttribute(entity.get(), *object, "Font_Name");
    });
}

void TModelDiagramForm::FontSizeChanged(const QString& text) {
    bool is_number = false;
    const int size = text.trimmed().toInt(&is_number);
    // For example, " 12 " applies size 12, while "12pt", "0" or "-3" apply nothing.
    if (!is_number || size <= 0) return;
    ForSelectedBackwards([&](GraphObject* object) {
        object->style.font.set_size(size);
        object->update();
        if (const Entity entity = entity_of(object)) {
            StoreStyleAttribute(entity.get(), *object, "Font_Size");
            // Both are stored because applying sets size and then height. A stale stored height
            // would otherwise override the new size when the diagram is applied again.
            StoreStyleAttribute(entity.get(), *object, "Font_Height");
        }
    });
}

void TModelDiagramForm::FormatAlignExecute(int align) {
    ForSelectedBackwards([&](GraphObject* object) {
        // Links are skipped: Align is the one kStyle entry that links do not carry.
        if (!object->is_node()) return;
        object->style.alignment = static_cast<velmora::graph::Alignment>(align);
        object->update();
        if (const Entity entity = entity_of(object)) StoreStyleAttribute(entity.get(), *object, "Align");
    });
}

void TModelDiagramForm::PropertyEditExecute() {
    // Works only with exactly one selected object and an application set.
    if (graph_->selection().size() != 1 || !application_) return;
    GraphObject* object = graph_->selection().front();
    const Entity entity = entity_of(object);
    if (!entity) return;
    auto* panel = qobject_cast<velmora::widgets::HostPanel*>(host_panel_);
    auto& editors = velmora::app::entity_editors();
    const auto show = [&](QWidget*& editor, TObjectType kind, const EntityList& list, const Entity& owner,
                          const Entity& focus) {
        // Each editor is created once and reused afterwards. Its parent is the host panel if there
        // is one, otherwise this form.
        if (!editor) editor = editors.create(kind, panel ? static_cast<QWidget*>(panel) : this);
        editors.bind(editor, list, owner, *application_, panel, focus);
        if (panel) panel->embed(editor);
        else editor->show();
    };
    // A node edits its object's SysProperty list. A link edits the model's whole SysForeign list,
    // with the model as owner and the link's foreign as focus.
    if (object->is_node())
        show(property_editor_, dot_SysProperty, kind_access(dot_SysObject).child_list(entity.get(), dot_SysProperty), entity,
             Entity());
    else
        show(foreign_editor_, dot_SysForeign, kind_access(dot_SysModel).child_list(diagram_model_.get(), dot_SysForeign),
             Entity(static_cast<IDispatch*>(diagram_model_.get())), entity);
}

}  // namespace velmora::diagram
