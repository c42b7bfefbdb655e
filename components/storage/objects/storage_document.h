// A document: the path of a model or list file, and for an opened file its parsed content.
#pragma once

#include <pugixml.hpp>
#include <span>
#include <string>

#include "components/storage/frame/class_table.h"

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
    const std::string& text() const { return text_; }

    // The document behind an interface of this component, or a failure naming the cause.
    static TStorageDocument& from(IStorageDocument* document);

private:
    std::string path_, text_;
    pugi::xml_document doc_;
    bool opened_ = false;
};

}  // namespace velmora::storage
