/*
 * Implements the field collection: items_ keeps the fields in order and index_ maps each name's
 * ANSI key to its position. Add, FieldbyName and find use the index; Delete and Remove erase from
 * items_ and then rebuild the whole index, since later positions shift down. own_index is the
 * single route to writing the index: it clears the owner's layout flag and copies an index shared
 * with other collections first.
 */
#include "store/fields/fields.h"

#include <algorithm>
#include <string>

#include "platform/com/ansi_text.h"
#include "platform/com/bstr.h"

namespace tabulon {

using namespace velmora::com;

namespace {

// Returns the name as the ANSI key form that the index stores.
std::string name_key(IField* field) {
    Bstr name;
    check_call(field->get_FieldName(name.out()));
    return to_ansi(name.view());
}

}  // namespace

bool TFields::acceptable(IField* field, Bstr* name_out) {
    if (!field) return false;
    Bstr name;
    check_call(field->get_FieldName(name.out()));
    // An empty name is rejected before the type is read.
    if (name.view().empty()) return false;
    TFieldType type = ftUnknown;
    check_call(field->get_FieldType(&type));
    if (name_out) *name_out = std::move(name);
    return type != ftUnknown;
}

// Linear scan by identity, not by name; returns -1 when the field is absent.
LONG TFields::position_of(IField* field) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == field) return static_cast<LONG>(i);
    return -1;
}

// Looked up on every property access. A plain ASCII name is its own key in a UTF-8 code
// page, so it is hashed and compared without being converted.
IField* TFields::find(std::u16string_view name) {
    const std::int32_t* position = nullptr;
    // ASCII names only: each UTF-16 unit equals its UTF-8 byte, so the key can be hashed straight
    // from the view.
    if (ansi_codec().is_utf8() && std::all_of(name.begin(), name.end(), [](char16_t c) { return c < 0x80; })) {
        std::uint32_t h = 0;
        // The same step and finish as NameIndex::hash, so the hash equals that of the encoded key.
        for (char16_t c : name) h = NameIndex::step(h, static_cast<unsigned char>(c));
        position = index_->find(NameIndex::finish(h), [&](const std::string& key) {
            return key.size() == name.size() && std::equal(key.begin(), key.end(), name.begin());
        });
    } else {
        // key_buffer_ is reused across look-ups to avoid a new allocation per call.
        ansi_codec().encode(name, key_buffer_);
        position = index_->lookup(key_buffer_);
    }
    // A null result means no field has that name.
    return position ? items_[static_cast<std::size_t>(*position)].get() : nullptr;
}

// Every change of the collection goes through here.
TFields::NameIndex& TFields::own_index() {
    if (layout_flag_) {
        *layout_flag_ = false;
        layout_flag_ = nullptr;
    }
    // Copy-on-write: a collection that shares its index gets a private copy, and the others keep
    // the old one.
    if (index_.use_count() > 1) index_ = std::make_shared<NameIndex>(*index_);
    return *index_;
}

void TFields::rebuild_index() {
    NameIndex& index = own_index();
    index.clear();
    // A later duplicate overwrites an earlier one: fields named A at positions 0 and 2 leave A
    // mapped to 2.
    for (std::size_t i = 0; i < items_.size(); ++i) index.set(name_key(items_[i].get()), static_cast<std::int32_t>(i));
}

void TFields::adopt(std::vector<ComPtr<IField>> fields, std::shared_ptr<NameIndex> index, bool* layout_flag) {
    items_ = std::move(fields);
    index_ = std::move(index);
    layout_flag_ = layout_flag;
}

HRESULT TFields::Add(IField* Value) {
    return guarded([&] {
        Bstr name;
        // An unacceptable field is ignored without an error.
        if (!acceptable(Value, &name)) return;
        std::string key = to_ansi(name.view());
        // A duplicate name is ignored, so the first field with that name keeps it.
        if (index_->contains(key)) return;
        items_.emplace_back(Value);
        own_index().set(key, static_cast<std::int32_t>(items_.size() - 1));
    });
}

HRESULT TFields::Delete(LONG Index) {
    return guarded([&] {
        // An index out of range is ignored, whereas get_Fields throws for the same input.
        if (Index < 0 || static_cast<std::size_t>(Index) >= items_.size()) return;
        items_.erase(items_.begin() + Index);
        rebuild_index();
    });
}

HRESULT TFields::Remove(IField* Value) {
    return guarded([&] {
        if (!acceptable(Value)) return;
        if (LONG i = position_of(Value); i >= 0) items_.erase(items_.begin() + i);
        rebuild_index();
    });
}

HRESULT TFields::Indexof(IField* Value, LONG* Result) {
    return guarded(Result, [&] { *Result = position_of(Value); });
}

HRESULT TFields::get_Count(LONG* Value) {
    return guarded(Value, [&] { *Value = static_cast<LONG>(items_.size()); });
}

HRESULT TFields::get_Fields(LONG Index, IField** Value) {
    return guarded(Value, [&] {
        if (Index < 0 || static_cast<std::size_t>(Index) >= items_.size())
            throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
        *Value = ComPtr<IField>(items_[Index]).detach();
    });
}

HRESULT TFields::FieldbyName(BSTR FieldName, IField** Value) {
    return guarded(Value, [&] {
        // For an unknown name, *Value is left as it was.
        if (IField* field = find(bstr_view(FieldName))) *Value = ComPtr<IField>(field).detach();
    });
}

std::span<const dispatch::Member> TFields::members() {
    using namespace dispatch;
    static const Member table[] = {
        method<&IFields::Add>(u"Add", 201),
        method<&IFields::Delete>(u"Delete", 202),
        method<&IFields::Remove>(u"Remove", 203),
        function<&IFields::Indexof>(u"Indexof", 204),
        property<&IFields::get_Count>(u"Count", 205),
        property<&IFields::get_Fields>(u"Fields", 206),
        function<&IFields::FieldbyName>(u"FieldbyName", 207),
    };
    return table;
}

}  // namespace tabulon
