// A document: the path of a model or list file, and for an opened file its parsed content.
#pragma once

#include <pugixml.hpp>
#include <span>
#include <string>
#include <string_view>

#include "components/storage/frame/class_table.h"
#include "platform/files/regular_file.h"

namespace velmora::storage {

class TStorageDocument final : public StorageObject<TStorageDocument, IStorageDocument, ClassId::StorageDocument> {
public:
    HRESULT STDMETHODCALLTYPE get_Path(BSTR* Value) override;
    static std::span<const velmora::com::dispatch::Member> members();

    // Private identity used to recognise documents of this component among interfaces.
    static constexpr GUID implementation_id = velmora::com::make_guid("{5BB0E684-EB8A-5088-8013-7A4BAEB534A6}");

    void open(const std::string& path);  // reads and parses the file
    void create(const std::string& path) { path_ = path; }
    const std::string& path() const { return path_; }
    bool opened() const { return opened_; }
    const pugi::xml_document& document() const { return doc_; }
    // "第 L 行，第 C 列" of a node in the file as it was read, for messages.
    std::string position(pugi::xml_node node) const;
    // Hands the document to one reading of its content, which may give back the memory of
    // the texts it has stored (they read as zeros afterwards): a second reading fails.
    void begin_reading();
    void consumed(std::string_view text);

    // The document behind an interface of this component, or a failure naming the cause.
    static TStorageDocument& from(IStorageDocument* document);

private:
    // The text as it was read, for the position of an offset: parsing in place changed the buffer.
    std::string position_at(std::ptrdiff_t offset) const;

    std::string path_;
    velmora::files::FileBuffer text_;
    pugi::xml_document doc_;
    bool opened_ = false, read_ = false;
};

}  // namespace velmora::storage
