// An element of an XML manager's document; it keeps that document alive.
#pragma once

#include <pugixml.hpp>
#include <span>
#include <string>

#include "components/storage/frame/class_table.h"
#include "components/storage/xml/document_state.h"
#include "platform/com/comptr.h"

#include <memory>

namespace velmora::storage {

class TXmlNode final : public StorageObject<TXmlNode, IXmlNode, ClassId::XmlNode> {
public:
    HRESULT STDMETHODCALLTYPE get_NodeName(BSTR* Value) override;
    static std::span<const velmora::com::dispatch::Member> members();

    static constexpr GUID implementation_id = velmora::com::make_guid("{ED0C1E8A-53D3-5C53-8C55-6C0D3F7C6E11}");

    void bind(std::shared_ptr<DocumentState> state, pugi::xml_node node) {
        state_ = std::move(state);
        node_ = node;
    }
    pugi::xml_node node() const { return node_; }
    // The text the document was parsed from, for positions in messages (empty if built).
    const std::string& source() const { return state_->source; }

    static TXmlNode& from(IXmlNode* node);

private:
    std::shared_ptr<DocumentState> state_ = std::make_shared<DocumentState>();
    pugi::xml_node node_;
};

}  // namespace velmora::storage
