// Copy, cut and paste of entities through the system clipboard, as the storage component's
// XML text of the form's kind.
#include <QClipboard>
#include <QGuiApplication>

#include "app/com_text.h"
#include "app/identifiers.h"
#include "editors/entity_form.h"
#include "platform/com/loader.h"

namespace velmora::editors {

namespace {
// A new XML manager of the storage component is made for every copy and every paste, so no
// document is shared between calls.
velmora::com::ComPtr<IXMLManager> new_xml_manager() {
    return velmora::com::create_instance<IXMLManager>(velmora::storage::CLSID_XMLManager);
}
}  // namespace

// The root element is named after the form's kind. Paste compares this name without regard to
// case, so it only takes data of the same kind.
QString TEntityForm::xml_root_name() const { return kind_.name + QStringLiteral("XMLData"); }

// Writes the entities in selected_list_, which SelectionChanged keeps equal to the grid selection.
// With with_children, each entity's children are written too. A cell edit in progress is finished
// first.
void TEntityForm::CopyToClipboard(bool with_children) {
    lstView->finish_edit();
    auto xml = new_xml_manager();
    velmora::com::ComPtr<IXmlNode> root;
    velmora::com::check(xml->NewDocument(velmora::app::to_bstr(xml_root_name()).get(), root.out()));
    access_.write_xml(selected_list_.get(), root.get(), with_children);
    velmora::com::Bstr text;
    velmora::com::check(xml->get_XMLText(text.out()));
    QGuiApplication::clipboard()->setText(velmora::app::to_qstring(text));
}

// Copies with children, then deletes the same selected rows; DeleteSelected asks the user to
// confirm.
void TEntityForm::CutToClipboard() {
    CopyToClipboard(true);
    DeleteSelected();
}

// An empty clipboard, a document without a root element, or a root of another kind leaves the list
// as it is.
void TEntityForm::PasteFromClipboard() {
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty()) return;
    auto xml = new_xml_manager();
    velmora::com::check(xml->LoadXML(velmora::app::to_bstr(text).get()));
    velmora::com::ComPtr<IXmlNode> root;
    velmora::com::check(xml->get_DocumentElement(root.out()));
    if (!root) return;
    velmora::com::Bstr name;
    velmora::com::check(root->get_NodeName(name.out()));
    if (velmora::app::to_qstring(name).compare(xml_root_name(), Qt::CaseInsensitive) != 0) return;
    const Entity source = access_.create_list();
    access_.read_xml(source.get(), root.get(), true);
    AppendCopies(source);
}

// Each source entity is cloned with its children and given a new identifier. It is linked to this
// form's parent object when the kind has a link property. It is then added to ObjectList, shown as
// a new row and focused, so the last copy ends up focused.
void TEntityForm::AppendCopies(const EntityList& source) {
    lstView->finish_edit();
    const LONG count = access_.count(source.get());
    for (LONG i = 0; i < count; ++i) {
        const Entity original = access_.item(source.get(), i);
        const Entity copy = access_.create_entity();
        access_.clone_to(original.get(), copy.get(), true);
        access_.identifier().write(copy.get(), velmora::app::NewGuidText());
        if (!kind_.link_property.isEmpty() && parent_object_) {
            const auto& parent = velmora::app::kind_access(static_cast<TObjectType>(access_.parent_type()));
            access_.properties()[static_cast<std::size_t>(access_.property_index(kind_.link_property))].write(
                copy.get(), parent.identifier_of(parent_object_.get()));
        }
        access_.add(ObjectList.get(), copy.get());
        GridRow* row = lstView->append_row();
        grid_.LoadNode(copy.get(), row, *lstView);
        ResolveLookupCells(row);
        lstView->set_focused_row(row);
    }
    update_actions();
}

}  // namespace velmora::editors
