#include "components/storage/objects/storage_document.h"

#include <stdexcept>

#include "components/storage/xml/document_text.h"
#include "platform/com/ansi_text.h"
#include "platform/com/bstr.h"

namespace velmora::storage {

HRESULT TStorageDocument::get_Path(BSTR* Value) {
    return guarded(Value, [&] { *Value = velmora::com::alloc_bstr(velmora::com::from_utf8(path_)); });
}

void TStorageDocument::open(const std::string& path) {
    path_ = path;
    text_ = read_file(path);
    parse_document(doc_, text_, path);
    opened_ = true;
}

TStorageDocument& TStorageDocument::from(IStorageDocument* document) {
    if (!document) throw std::invalid_argument("No document given");
    if (auto* self = velmora::com::server::implementation_of<TStorageDocument>(document)) return *self;
    throw std::invalid_argument("The document does not come from this storage component");
}

std::span<const velmora::com::dispatch::Member> TStorageDocument::members() {
    using namespace velmora::com::dispatch;
    static const Member table[] = {property<&IStorageDocument::get_Path>(u"Path", 201)};
    return table;
}

}  // namespace velmora::storage
