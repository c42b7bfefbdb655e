// What the user does on the drawing, done to the model: the graph's events.
#include <optional>

#include "app/identifiers.h"
#include "app/user_dialogs.h"
#include "diagram/diagram_attributes.h"
#include "diagram/entity_tag.h"
#include "diagram/model_diagram_form.h"
#include "platform/com/bstr.h"
#include "platform/com/error.h"
#include "platform/com/loader.h"
#include "platform/com/variant.h"

namespace velmora::diagram {

using velmora::app::kind_access;
using velmora::com::check;
using velmora::com::ComPtr;
using velmora::graph::GraphLink;
using velmora::graph::GraphNode;
using velmora::graph::GraphObject;

namespace {

// get and put take full property names, without the "Diagram_" prefix that the attributes code
// adds.
QVariant get(const Entity& e, TObjectType kind, const char* name) {
    return kind_access(kind).property(QLatin1String(name)).read(e.get());
}
void put(const Entity& e, TObjectType kind, const char* name, const QVariant& v) {
    kind_access(kind).property(QLatin1String(name)).write(e.get(), v);
}

// The name the user gives, or none when the question is cancelled.
std::optional<QString> ask(QWidget* parent, const QString& prompt) {
    QString name;
    // The dialog starts with the text NewObject. An accepted empty answer comes back as an empty
    // name, not as nullopt.
    if (!velmora::app::user_dialogs().ask_text(parent, QStringLiteral("Prompt"), prompt, QStringLiteral("NewObject"), name))
        return std::nullopt;
    return name;
}

// The name of the first primary-key property of the object, in list order, or empty.
QString primary_key_name(const Entity& object) {
    const auto& properties = kind_access(dot_SysProperty);
    const EntityList list = kind_access(dot_SysObject).child_list(object.get(), dot_SysProperty);
    for (LONG i = 0, n = properties.count(list.get()); i < n; ++i) {
        const Entity p = properties.item(list.get(), i);
        // The first primary property in list order wins, and later ones are not looked at.
        if (get(p, dot_SysProperty, "IsPrimary").toBool()) return get(p, dot_SysProperty, "PropertyName").toString();
    }
    return {};
}

}  // namespace

void TModelDiagramForm::SimpleGraphObjectInsert(GraphObject* object) {
    // The font boxes follow every inserted object, even while loading. The model changes only
    // outside loading and with a model open.
    ApplyFontBoxes(object);
    if (loading_ || !diagram_model_) return;
    if (object->is_node()) InsertObjectFor(static_cast<GraphNode*>(object));
    else InsertForeignFor(static_cast<GraphLink*>(object));
}

std::optional<QString> TModelDiagramForm::AskObjectName() {
    std::optional<QString> name = ask(this, QStringLiteral("Input ObjectName"));
    while (name && NameExists(*name)) name = ask(this, QStringLiteral("ReInput ObjectName-Object Exists!"));
    return name;
}

// Exact comparison, through the list's own filter, as the grids filter.
bool TModelDiagramForm::NameExists(const QString& name) const {
    ComPtr<ISysObjectList> objects;
    check(model_objects_->QueryInterface(velmora::com::iid_of<ISysObjectList>, objects.out_void()));
    ComPtr<IFilterParams> condition;
    // The condition object is created in-process by the COM runtime. Any failing call below throws
    // through check.
    check(CoCreateInstance(tabulon::CLSID_FilterParams, nullptr, CLSCTX_INPROC_SERVER, velmora::com::iid_of<IFilterParams>,
                           condition.out_void()));
    check(condition->put_Ident(dpt_SysObjectObjectName));
    check(condition->put_Operation(foEqual));
    check(condition->put_Ship(fsAnd));
    velmora::com::Variant wanted = velmora::app::to_variant(name);
    check(condition->put_DataValue(wanted));
    ComPtr<IIndexList> all, found;
    check(objects->get_DefaultIndexList(all.out()));
    // Keeps, out of all indices in the default index list, those whose ObjectName equals the name.
    check(objects->FilterBy(condition.get(), all.get(), found.out()));
    LONG count = 0;
    check(found->get_Count(&count));
    return count > 0;
}

void TModelDiagramForm::InsertObjectFor(GraphNode* node) {
    // A cancelled name removes the node again: nothing is added to the model. (The graph has
    // finished adding the node when it raises the event, so it may go here.)
    const std::optional<QString> name = AskObjectName();
    if (!name) {
        // Removing raises object_removed. SimpleGraphObjectRemove then returns early because the
        // node has no entity yet.
        graph_->remove(node);
        return;
    }
    const auto& objects = kind_access(dot_SysObject);
    const Entity object = objects.create_entity();
    // The node's attributes are stored first, so the answered name written next replaces whatever
    // text StoreNodeAttributes put in ObjectName.
    StoreNodeAttributes(object.get(), node);
    put(object, dot_SysObject, "ObjectName", *name);
    const QString object_id = velmora::app::NewGuidText();
    // The same identifier goes into the key property's SysObjectID below, which ties the key to
    // this object.
    objects.identifier().write(object.get(), object_id);
    put(object, dot_SysObject, "SysModelID", kind_access(dot_SysModel).identifier_of(diagram_model_.get()));
    objects.add(model_objects_.get(), object.get());

    const auto& properties = kind_access(dot_SysProperty);
    // Each new object gets one primary-key property named after it. For example, object "Order"
    // gets "OrderID" with size 4 and type 24.
    const Entity key = properties.add_new(objects.child_list(object.get(), dot_SysProperty).get());
    properties.identifier().write(key.get(), velmora::app::NewGuidText());
    put(key, dot_SysProperty, "SysObjectID", object_id);
    put(key, dot_SysProperty, "IsPrimary", true);
    put(key, dot_SysProperty, "PropertyName", *name + QStringLiteral("ID"));
    put(key, dot_SysProperty, "PropertySize", 4);
    put(key, dot_SysProperty, "PropertyType", 24);
    put(key, dot_SysProperty, "DisplayName", *name + QStringLiteral("ID"));
    put(key, dot_SysProperty, "DisplayWidth", 0);
    put(key, dot_SysProperty, "Descript", QString());

    // The node is tagged only after everything is stored. A throw before this point leaves the
    // node without an entity.
    set_entity(node, object);
    node->text = *name;
    node->update();
}

void TModelDiagramForm::InsertForeignFor(GraphLink* link) {
    const Entity from = entity_of(link->from()), to = entity_of(link->to());
    // A link whose two ends are not both tagged nodes stays on the drawing without a foreign.
    if (!from || !to) return;
    const auto& foreigns = kind_access(dot_SysForeign);
    const Entity foreign = foreigns.create_entity();
    StoreLinkAttributes(foreign.get(), link);
    foreigns.identifier().write(foreign.get(), velmora::app::NewGuidText());
    put(foreign, dot_SysForeign, "SysModelID", kind_access(dot_SysModel).identifier_of(diagram_model_.get()));
    // The target's primary key name goes into both ForeignKey and PrimaryKey. For example,
    // Order->Customer with key CustomerID stores ForeignObject Order and PrimaryObject Customer,
    // and both keys are CustomerID.
    const QString key = primary_key_name(to);
    const QString from_name = get(from, dot_SysObject, "ObjectName").toString();
    const QString to_name = get(to, dot_SysObject, "ObjectName").toString();
    put(foreign, dot_SysForeign, "ForeignObject", from_name);
    put(foreign, dot_SysForeign, "ForeignKey", key);
    put(foreign, dot_SysForeign, "PrimaryObject", to_name);
    put(foreign, dot_SysForeign, "PrimaryKey", key);
    foreigns.add(kind_access(dot_SysModel).child_list(diagram_model_.get(), dot_SysForeign).get(), foreign.get());

    if (!key.isEmpty()) {
        ComPtr<ISysPropertyList> from_properties, to_properties;
        check(static_cast<ISysObject*>(from.get())->get_SysPropertyList(from_properties.out()));
        check(static_cast<ISysObject*>(to.get())->get_SysPropertyList(to_properties.out()));
        const velmora::com::Bstr key_text(key.toStdU16String());
        ComPtr<ISysProperty> existing, referenced;
        check(from_properties->FindbyPropertyName(key_text.get(), existing.out()));
        // If the source already has a property of that name, it is used as it is. Otherwise the
        // target's key is cloned into the source.
        if (!existing) {
            check(to_properties->FindbyPropertyName(key_text.get(), referenced.out()));
            if (referenced) {
                // The clone keeps every value of the referenced key, its identifiers included.
                const auto& properties = kind_access(dot_SysProperty);
                const Entity clone = properties.create_entity();
                properties.clone_to(referenced.get(), clone.get(), true);
                // Cleared so that the cloned key is not a primary key of the source object.
                put(clone, dot_SysProperty, "IsPrimary", false);
                properties.add(from_properties.get(), clone.get());
            }
        }
    }
    set_entity(link, foreign);
    // For example, "Order->Customer".
    link->text = from_name + QStringLiteral("->") + to_name;
    link->update();
}

void TModelDiagramForm::SimpleGraphObjectRemove(GraphObject* object) {
    const Entity entity = entity_of(object);
    if (!entity || !diagram_model_) return;
    // The tag is cleared first, so the object no longer resolves to the entity being removed.
    object->tag = QVariant();
    // A node's entity leaves model_objects_, and a link's leaves the model's SysForeign list.
    if (object->is_node()) kind_access(dot_SysObject).remove(model_objects_.get(), entity.get());
    else kind_access(dot_SysForeign).remove(kind_access(dot_SysModel).child_list(diagram_model_.get(), dot_SysForeign).get(),
                                            entity.get());
}

void TModelDiagramForm::SimpleGraphCanMoveResizeNode(GraphNode* node, const QRectF& bounds, bool* accept) {
    *accept = true;
    // With zero or several objects selected, nothing is shown or stored.
    if (graph_->selection().size() != 1) return;
    ShowNodePlace(bounds);
    const Entity object = entity_of(node);
    if (loading_ || !object) return;
    // These full names are the same properties StoreNodePlace writes through its suffixes, and
    // they are rounded the same way.
    put(object, dot_SysObject, "Diagram_Left", qRound(bounds.left()));
    put(object, dot_SysObject, "Diagram_Top", qRound(bounds.top()));
    put(object, dot_SysObject, "Diagram_Width", qRound(bounds.width()));
    put(object, dot_SysObject, "Diagram_Height", qRound(bounds.height()));
}

void TModelDiagramForm::SimpleGraphObjectSelect() {
    const auto& selected = graph_->selection();
    if (!selected.empty()) {
        // Shown only: the boxes are not changed by the user, nothing is applied.
        const auto& font = selected.front()->style.font;
        // Blocks the two boxes' signals while they are set, so these calls raise none of them.
        const QSignalBlocker block_name(cbbFontName), block_size(cbbFontSize);
        cbbFontName->setCurrentText(font.name);
        cbbFontSize->setCurrentText(QString::number(font.size()));
        FormatBold->setChecked(font.bold);
        FormatItalic->setChecked(font.italic);
        FormatUnderline->setChecked(font.underline);
    }
    if (selected.size() == 1 && selected.front()->is_node()) {
        const auto* node = static_cast<const GraphNode*>(selected.front());
        ShowNodePlace(node->bounds());
        // Status panel 3 shows only the first line of the node's text.
        StatusPanels[3]->setText(node->text.section(QLatin1Char('\n'), 0, 0));
    } else {
        // Otherwise panels 1 to 3 are cleared.
        for (int i : {1, 2, 3}) StatusPanels[static_cast<std::size_t>(i)]->clear();
    }
    UpdateSelectionList();
}

void TModelDiagramForm::UpdateSelectionList() {
    const auto& objects = kind_access(dot_SysObject);
    // Rebuilt on each selection change: emptied from its end, then filled with the entities of the
    // selected nodes. Links and untagged nodes are left out, and EditCopyExecute copies from this
    // list.
    for (LONG i = objects.count(selection_list_.get()); i-- > 0;) objects.delete_at(selection_list_.get(), i);
    for (GraphObject* object : graph_->selection())
        if (object->is_node())
            if (const Entity entity = entity_of(object)) objects.add(selection_list_.get(), entity.get());
}

}  // namespace velmora::diagram
