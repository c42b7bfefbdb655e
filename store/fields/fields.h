// TFields: an ordered collection of fields with a hashed name index. Names are keyed in the
// ANSI code page and matched with their letter case. The index is only rebuilt by Delete and
// Remove, so a field renamed inside the collection is still found under its old name.
#pragma once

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

    // For tests and benchmarks of the index itself.
    std::size_t index_bucket_count() const { return index_.bucket_count(); }

private:
    // A name's position, and the field there, so a look-up needs no second step.
    struct Slot {
        std::int32_t position = 0;
        IField* field = nullptr;
        friend bool operator==(const Slot&, const Slot&) = default;
    };

    // Not null, with a name and a known type.
    // name_out receives the field's name when it is acceptable.
    static bool acceptable(IField* field, velmora::com::Bstr* name_out = nullptr);
    LONG position_of(IField* field) const;
    void rebuild_index();
    const Slot* find(std::u16string_view name);

    std::vector<velmora::com::ComPtr<IField>> items_;
    THash<Slot> index_;
    std::string key_buffer_;
};

}  // namespace tabulon
