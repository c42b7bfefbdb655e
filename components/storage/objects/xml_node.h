// An element of an XML manager's document; it keeps the manager, and so the document, alive.
#pragma once

#include <pugixml.hpp>
#include <span>
#include <string>

#include "components/storage/frame/class_table.h"
#include "platform/com/comptr.h"

namespace velmora::storage {

class TXmlNode final : public StorageObject<TXmlNode, IXmlNode, ClassId::XmlNode> {
public:
    HRESULT STDMETHODCALLTYPE get_NodeName(BSTR* Value) override;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    static std::span<const velmora::com::dispatch::Member> members();

    static constexpr GUID kSelf = velmora::com::make_guid("{ED0C1E8A-53D3-5C53-8C55-6C0D3F7C6E11}");

    void bind(IXMLManager* owner, pugi::xml_node node, const std::string* source) {
        owner_ = velmora::com::ComPtr<IXMLManager>(owner);
        node_ = node;
        source_ = source;
    }
    pugi::xml_node node() const { return node_; }
    // The text the document was parsed from, for positions in messages (empty if built).
    const std::string& source() const { return *source_; }

    static TXmlNode& from(IXmlNode* node);

private:
    velmora::com::ComPtr<IXMLManager> owner_;
    pugi::xml_node node_;
    const std::string* source_ = nullptr;
};

}  // namespace velmora::storage
