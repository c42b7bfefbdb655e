// TField: a named, typed value cell. Six value slots exist side by side; each writer fills
// only its own slot, and readers take the slot chosen by the field type and convert it.
#pragma once

#include <chrono>
#include <memory>
#include <span>
#include <string>

#include "platform/com/variant.h"
#include "store/fields/interned_text.h"
#include "store/frame/base_auto_object.h"

namespace tabulon {

class TField final : public TBaseAutoObject<TField, IField, ClassId::Field> {
public:
    TField();

    HRESULT STDMETHODCALLTYPE get_FieldName(BSTR* Value) override;
    HRESULT STDMETHODCALLTYPE put_FieldName(BSTR Value) override;
    HRESULT STDMETHODCALLTYPE get_DataSize(LONG* Value) override;
    HRESULT STDMETHODCALLTYPE put_DataSize(LONG Value) override;
    HRESULT STDMETHODCALLTYPE get_FieldType(TFieldType* Value) override;
    HRESULT STDMETHODCALLTYPE put_FieldType(TFieldType Value) override;
    HRESULT STDMETHODCALLTYPE get_DisplayName(BSTR* Value) override;
    HRESULT STDMETHODCALLTYPE put_DisplayName(BSTR Value) override;
    HRESULT STDMETHODCALLTYPE get_AsInteger(LONG* Value) override;
    HRESULT STDMETHODCALLTYPE put_AsInteger(LONG Value) override;
    HRESULT STDMETHODCALLTYPE get_AsString(BSTR* Value) override;
    HRESULT STDMETHODCALLTYPE put_AsString(BSTR Value) override;
    HRESULT STDMETHODCALLTYPE get_AsFloat(double* Value) override;
    HRESULT STDMETHODCALLTYPE put_AsFloat(double Value) override;
    HRESULT STDMETHODCALLTYPE get_AsDatetime(DATE* Value) override;
    HRESULT STDMETHODCALLTYPE put_AsDatetime(DATE Value) override;
    HRESULT STDMETHODCALLTYPE get_AsBoolean(VARIANT_BOOL* Value) override;
    HRESULT STDMETHODCALLTYPE put_AsBoolean(VARIANT_BOOL Value) override;
    HRESULT STDMETHODCALLTYPE get_AsVariant(VARIANT* Value) override;
    HRESULT STDMETHODCALLTYPE put_AsVariant(VARIANT Value) override;

    static std::span<const velmora::com::dispatch::Member> members();
    static constexpr GUID implementation_id = velmora::com::make_guid("{5CC60A51-2784-4AEC-ABDB-4FC5AAA700A1}");

    // Name, type, size and caption at once, as an entity lays out its fields.
    void lay_out(const InternedText& name, TFieldType type, std::int32_t size, const InternedText& caption) {
        field_name_ = name;
        field_type_ = type;
        data_size_ = size;
        display_name_ = caption;
    }

private:
    // Readers by field type; a conversion failure throws and the get keeps its fallback.
    std::int32_t read_integer() const;
    std::u16string read_string() const;
    bool read_boolean() const;
    double read_float() const;
    DATE read_datetime() const;
    velmora::com::Variant read_variant() const;
    const velmora::com::Variant& variant_slot() const;

    InternedText field_name_;
    std::int32_t data_size_ = 0;
    TFieldType field_type_ = ftUnknown;
    InternedText display_name_;
    std::int32_t integer_value_ = 0;
    std::u16string text_value_;
    std::uint8_t boolean_value_ = 0;
    // Until first written, the date-time slot holds the creation moment, converted to a
    // local date and time only when read (the conversion is far dearer than the clock).
    bool datetime_written_ = false;
    double float_value_ = 0.0;
    std::chrono::system_clock::time_point created_;
    DATE datetime_value_ = 0;
    // Null until written; few fields ever hold a variant.
    std::unique_ptr<velmora::com::Variant> variant_value_;
};

}  // namespace tabulon
