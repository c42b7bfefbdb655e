/*
 * Wraps a pugixml node together with a shared pointer to its DocumentState, which keeps the node's
 * document alive; from recovers this implementation from an interface and rejects a null interface
 * or one from elsewhere.
 */
#include "components/storage/objects/xml_node.h"

#include <stdexcept>

#include "platform/com/ansi_text.h"
#include "platform/com/bstr.h"

namespace velmora::storage {

HRESULT TXmlNode::get_NodeName(BSTR* Value) {
    return guarded(Value, [&] { *Value = velmora::com::alloc_bstr(velmora::com::from_utf8(node_.name())); });
}

TXmlNode& TXmlNode::from(IXmlNode* node) {
    if (!node) throw std::invalid_argument("未给出 XML 节点");
    if (auto* self = velmora::com::server::implementation_of<TXmlNode>(node)) return *self;
    throw std::invalid_argument("该 XML 节点不是由此存储组件创建的");
}

std::span<const velmora::com::dispatch::Member> TXmlNode::members() {
    using namespace velmora::com::dispatch;
    static const Member table[] = {property<&IXmlNode::get_NodeName>(u"NodeName", 201)};
    return table;
}

}  // namespace velmora::storage
