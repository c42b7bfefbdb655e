// TFields: an ordered collection of fields with a hashed name index. Names are keyed in the
// ANSI code page and matched with their letter case. The index is only rebuilt by Delete and
// Remove, so a field renamed inside the collection is still found under its old name.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/com/bstr.h"
#include "platform/com/comptr.h"
#include "store/fields/int_hash.h"
#include "store/frame/base_auto_object.h"

namespace tabulon {

class TFields final : public TBaseAutoObject<TFields, IFields, ClassId::Fields> {
public:
    HRESULT STDMETHODCALLTYPE Add(IField* Value) override;
    HRESULT STDMETHODCALLTYPE Delete(LONG Index) override;
    HRESULT STDMETHODCALLTYPE Remove(IField* Value) override;
    HRESULT STDMETHODCALLTYPE Indexof(IField* Value, LONG* Result) override;
    HRESULT STDMETHODCALLTYPE get_Count(LONG* Value) override;
    HRESULT STDMETHODCALLTYPE get_Fields(LONG Index, IField** Value) override;
    HRESULT STDMETHODCALLTYPE FieldbyName(BSTR FieldName, IField** Value) override;

    static std::span<const velmora::com::dispatch::Member> members();
    static constexpr GUID implementation_id = velmora::com::make_guid("{C7D391EE-7ADA-44E4-96E6-03070B8EC73C}");

    // The name index: each name's position in the collection.
    using NameIndex = THash<std::int32_t>;

    // Fills an empty collection with fields whose names are the keys of index at their
    // positions. Collections laid out alike share one index until one of them changes.
    // layout_flag, when given, is set false as soon as the collection changes (its owner reads
    // fields by position while it stays true) and is forgotten when the owner goes.
    void adopt(std::vector<velmora::com::ComPtr<IField>> fields, std::shared_ptr<NameIndex> index, bool* layout_flag);
    void forget_layout_flag() { layout_flag_ = nullptr; }

    // For tests and benchmarks of the index itself.
    std::size_t index_bucket_count() const { return index_->bucket_count(); }

private:

    // Not null, with a name and a known type.
    // name_out receives the field's name when it is acceptable.
    static bool acceptable(IField* field, velmora::com::Bstr* name_out = nullptr);
    LONG position_of(IField* field) const;
    void rebuild_index();
    IField* find(std::u16string_view name);
    // The index, copied first when another collection shares it.
    NameIndex& own_index();

    std::vector<velmora::com::ComPtr<IField>> items_;
    std::shared_ptr<NameIndex> index_ = std::make_shared<NameIndex>();
    bool* layout_flag_ = nullptr;
    std::string key_buffer_;
};

}  // namespace tabulon
