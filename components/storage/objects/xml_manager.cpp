/*
 * Keeps the manager's current document in a shared DocumentState. Each load or new document is
 * built into a fresh state, and state_ is swapped only after that succeeds, so a failure leaves
 * the previous document current. Nodes made by node_for share the state they were made from and
 * stay valid after the manager moves on. SaveFile, get_XMLText and get_DocumentElement work on
 * whichever state is current.
 */
#include "components/storage/objects/xml_manager.h"

#include <stdexcept>

#include "components/storage/objects/creation.h"
#include "components/storage/objects/xml_node.h"
#include "components/storage/xml/document_text.h"
#include "platform/com/ansi_text.h"
#include "platform/com/bstr.h"

namespace velmora::storage {

using namespace velmora::com;

IXmlNode* TXMLManager::node_for(pugi::xml_node node) {
    // Creates a TXmlNode through the class table and binds it to the current state; detach hands
    // the reference to the caller.
    auto object = create_object<IXmlNode>(ClassId::XmlNode);
    TXmlNode::from(object.get()).bind(state_, node);
    return object.detach();
}

HRESULT TXMLManager::LoadFile(BSTR Path) {
    return guarded([&] {
        auto state = std::make_shared<DocumentState>();
        // The file's text is not kept, so nodes of a loaded file have an empty source for their
        // messages.
        load_document(state->doc, to_utf8(bstr_view(Path)));
        state_ = std::move(state);
    });
}

HRESULT TXMLManager::SaveFile(BSTR Path) {
    return guarded([&] { replace_file(to_utf8(bstr_view(Path)), document_text(state_->doc)); });
}

HRESULT TXMLManager::NewDocument(BSTR RootName, IXmlNode** Value) {
    return guarded(Value, [&] {
        std::string name = to_utf8(bstr_view(RootName));
        if (name.empty()) throw std::invalid_argument("文档需要一个根元素名");
        auto state = std::make_shared<DocumentState>();
        pugi::xml_node root = new_document(state->doc, name.c_str());
        // The swap comes before node_for, so the returned node binds the new state and not the old
        // one.
        state_ = std::move(state);
        *Value = node_for(root);
    });
}

HRESULT TXMLManager::LoadXML(BSTR Text) {
    return guarded([&] {
        // Parsed aside, so that text that is not XML leaves the document as it was.
        auto state = std::make_shared<DocumentState>();
        // Kept in the state because parse_document copies the text; nodes later take positions for
        // their messages from this source.
        state->source = to_utf8(bstr_view(Text));
        parse_document(state->doc, state->source, "XML 文本");
        state_ = std::move(state);
    });
}

HRESULT TXMLManager::get_XMLText(BSTR* Value) {
    return guarded(Value, [&] { *Value = alloc_bstr(from_utf8(document_text(state_->doc))); });
}

HRESULT TXMLManager::get_DocumentElement(IXmlNode** Value) {
    return guarded(Value, [&] {
        // A document with no root element assigns nothing to Value.
        if (pugi::xml_node root = state_->doc.document_element()) *Value = node_for(root);
    });
}

std::span<const dispatch::Member> TXMLManager::members() {
    using namespace dispatch;
    static const Member table[] = {
        method<&IXMLManager::LoadFile>(u"LoadFile", 201),
        method<&IXMLManager::SaveFile>(u"SaveFile", 202),
        function<&IXMLManager::NewDocument>(u"NewDocument", 203),
        method<&IXMLManager::LoadXML>(u"LoadXML", 204),
        property<&IXMLManager::get_XMLText>(u"XMLText", 205),
        property<&IXMLManager::get_DocumentElement>(u"DocumentElement", 206),
    };
    return table;
}

}  // namespace velmora::storage
