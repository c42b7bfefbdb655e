/*
 * Keeps a document's path and, once open has run, the file's bytes in a FileBuffer with a pugixml
 * document parsed in place over them. The order of use is create or open, then at most one
 * begin_reading, then consumed calls during that one reading. Because parsing in place rewrites
 * the buffer, error positions are found by reading the file from disk again.
 */
#include "components/storage/objects/storage_document.h"

#include <stdexcept>

#include "components/storage/xml/document_text.h"
#include "platform/com/ansi_text.h"
#include "platform/com/bstr.h"
#include "platform/com/error.h"
#include "platform/files/file_error.h"

namespace velmora::storage {

HRESULT TStorageDocument::get_Path(BSTR* Value) {
    return guarded(Value, [&] { *Value = velmora::com::alloc_bstr(velmora::com::from_utf8(path_)); });
}

void TStorageDocument::open(const std::string& path) {
    path_ = path;
    // A file error becomes a ComError with E_FAIL carrying the file error's own text; path_ is
    // already set, but opened_ stays false.
    try {
        text_ = velmora::files::FileBuffer::read(path);
    } catch (const velmora::files::FileError& e) {
        throw velmora::com::ComError(E_FAIL, e.what());
    }
    // Parsed in place: the document's texts stay in the file's buffer, not in a copy of it.
    parse_document_in_place(doc_, text_.data(), text_.size(), path,
                            [this](std::ptrdiff_t offset) { return position_at(offset); });
    // Set only after a successful parse, so a document whose text is not XML is never treated as
    // opened.
    opened_ = true;
}

std::string TStorageDocument::position_at(std::ptrdiff_t offset) const {
    try {
        // The file is read again here, so a file changed since open may give a wrong line, and one
        // no longer readable falls back to a plain byte offset.
        return line_and_column(velmora::files::read_regular_file(path_), offset);
    } catch (const std::exception&) {
        return "偏移量 " + std::to_string(offset) + " 处";
    }
}

std::string TStorageDocument::position(pugi::xml_node node) const { return position_at(node.offset_debug()); }

void TStorageDocument::begin_reading() {
    if (read_) throw std::runtime_error(path_ + " 已经读取过一次；要再次读取，请重新打开");
    read_ = true;
}

void TStorageDocument::consumed(std::string_view text) {
    // Only large texts are worth giving back; small ones share their pages with others.
    if (text.size() >= (std::size_t(1) << 20)) text_.discard(text.data(), text.size());
}

TStorageDocument& TStorageDocument::from(IStorageDocument* document) {
    if (!document) throw std::invalid_argument("未给出文档");
    if (auto* self = velmora::com::server::implementation_of<TStorageDocument>(document)) return *self;
    throw std::invalid_argument("该文档不是由此存储组件创建的");
}

std::span<const velmora::com::dispatch::Member> TStorageDocument::members() {
    using namespace velmora::com::dispatch;
    static const Member table[] = {property<&IStorageDocument::get_Path>(u"Path", 201)};
    return table;
}

}  // namespace velmora::storage
