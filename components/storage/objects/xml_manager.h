// The XML manager: one XML document, built or parsed from text or a file, and its text.
#pragma once

#include <pugixml.hpp>
#include <span>
#include <string>

#include "components/storage/frame/class_table.h"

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

    pugi::xml_document doc_;
    std::string source_;  // the text last parsed, for positions in messages
};

}  // namespace velmora::storage
