// The XML manager: one XML document, built or parsed from text or a file, and its text.
#pragma once

#include <pugixml.hpp>
#include <span>
#include <string>

#include "components/storage/frame/class_table.h"
#include "components/storage/xml/document_state.h"

#include <memory>

namespace velmora::storage {

class TXMLManager final : public StorageObject<TXMLManager, IXMLManager, ClassId::XMLManager> {
public:
    HRESULT STDMETHODCALLTYPE LoadFile(BSTR Path) override;
    HRESULT STDMETHODCALLTYPE SaveFile(BSTR Path) override;
    HRESULT STDMETHODCALLTYPE NewDocument(BSTR RootName, IXmlNode** Value) override;
    HRESULT STDMETHODCALLTYPE LoadXML(BSTR Text) override;
    HRESULT STDMETHODCALLTYPE get_XMLText(BSTR* Value) override;
    HRESULT STDMETHODCALLTYPE get_DocumentElement(IXmlNode** Value) override;
    static std::span<const velmora::com::dispatch::Member> members();

private:
    IXmlNode* node_for(pugi::xml_node node);

    // Replaced, never changed in place, when another document is loaded or begun: nodes
    // handed out keep the one they belong to.
    std::shared_ptr<DocumentState> state_ = std::make_shared<DocumentState>();
};

}  // namespace velmora::storage
