/*
 * Implements the field's typed reads and writes. Each As-property put writes only its own slot and
 * leaves field_type_ alone. Each get switches on field_type_ to a reader that converts that type's
 * slot. read_or_keep turns a thrown conversion failure into the getter's preset fallback. So after
 * put_AsInteger(5) on an ftString field, AsInteger still parses the text slot. members() publishes
 * the ten properties under dispatch ids 201 to 210.
 */
#include "store/fields/field.h"

#include "platform/com/ansi_text.h"
#include "platform/com/locale_text.h"

namespace tabulon {

using namespace velmora::com;

namespace {

// Runs a reader; any failure leaves the fallback in place and still reports success.
template <class T, class Read>
void read_or_keep(T& result, Read&& read) {
    try {
        result = read();
    } catch (const std::exception&) {
    }
}

BSTR give_text(std::u16string_view s) { return alloc_bstr(s); }

}  // namespace

TField::TField() : created_(std::chrono::system_clock::now()) {}

const Variant& TField::variant_slot() const {
    // Allocated once and never freed, so the returned reference stays valid for the whole process;
    // a field never given a variant reads as null.
    static const Variant* null = new Variant(Variant::null());
    return variant_value_ ? *variant_value_ : *null;
}

std::int32_t TField::read_integer() const {
    switch (field_type_) {
        case ftInteger: return integer_value_;
        // The text is converted to ANSI and parsed; text that does not parse, such as "abc", reads
        // as 0 instead of failing.
        case ftString: return parse_int32(to_ansi(text_value_)).value_or(0);
        case ftFloat:
        case ftDatetime: {
            // A float or date-time is rounded to int32; one outside that range, such as 3e9,
            // throws, and get_AsInteger then returns its fallback 0.
            auto r = round_to_int32(field_type_ == ftFloat ? read_float() : read_datetime());
            if (!r) throw ConversionError(VT_R8, VT_I4, DISP_E_OVERFLOW);
            return *r;
        }
        // True reads as -1, the all-bits-set value that VARIANT_TRUE also uses.
        case ftBoolean: return read_boolean() ? -1 : 0;
        case ftVariant: return variant_slot().to_int32();
        default: return 0;
    }
}

std::u16string TField::read_string() const {
    switch (field_type_) {
        case ftInteger: return from_ansi(std::to_string(integer_value_));
        case ftString: return text_value_;
        case ftFloat: return from_ansi(format_double(read_float()));
        case ftDatetime: return from_ansi(format_date(read_datetime()));
        case ftBoolean: return read_boolean() ? u"-1" : u"0";
        case ftVariant: return variant_slot().to_text();
        default: return {};
    }
}

bool TField::read_boolean() const {
    switch (field_type_) {
        // The whole integer is tested, so 256 reads true.
        case ftInteger: return integer_value_ != 0;
        // Text that does not parse as a boolean reads false.
        case ftString: return parse_bool(to_ansi(text_value_)).value_or(false);
        case ftFloat: {
            // The float is rounded first, so a value that rounds to zero reads false.
            auto r = round_to_int32(read_float());
            if (!r) throw ConversionError(VT_R8, VT_BOOL, DISP_E_OVERFLOW);
            return *r != 0;
        }
        case ftBoolean: return boolean_value_ != 0;
        case ftVariant: return variant_slot().to_bool();
        // Date-time fields and unknown types land here and read false.
        default: return false;
    }
}

double TField::read_float() const {
    switch (field_type_) {
        case ftInteger: return integer_value_;
        case ftString: return parse_double(to_ansi(text_value_)).value_or(0.0);
        case ftFloat: return float_value_;
        // A date-time reads as its DATE number of days.
        case ftDatetime: return read_datetime();
        case ftBoolean: return boolean_value_ ? -1.0 : 0.0;
        case ftVariant: return variant_slot().to_double();
        default: return 0.0;
    }
}

DATE TField::read_datetime() const {
    switch (field_type_) {
        case ftInteger: return integer_value_;
        case ftString: {
            auto d = parse_date(to_ansi(text_value_));
            // Text that does not parse as a date reads as the current moment, not zero.
            return d ? *d : now_as_date();
        }
        case ftFloat: return read_float();
        // Until put_AsDatetime has run, the creation time taken in the constructor is converted
        // here, on every read.
        case ftDatetime: return datetime_written_ ? datetime_value_ : local_ole_date(created_);
        case ftVariant: return variant_slot().to_date();
        // Boolean and unknown types read as the current moment.
        default: return now_as_date();
    }
}

Variant TField::read_variant() const {
    switch (field_type_) {
        case ftInteger: return Variant::from_int32(integer_value_);
        case ftString: return Variant::from_text(text_value_);
        case ftFloat: return Variant::from_double(float_value_);
        case ftDatetime: return Variant::from_date(read_datetime());
        case ftBoolean: return Variant::from_bool(boolean_value_ != 0);
        // Returns a copy of the stored variant, or null when none was written.
        case ftVariant: return variant_slot();
        default: return Variant::null();
    }
}

HRESULT TField::get_FieldName(BSTR* Value) {
    return guarded(Value, [&] { *Value = give_text(field_name_.view()); });
}
HRESULT TField::put_FieldName(BSTR Value) {
    return guarded([&] { field_name_ = InternedText(bstr_view(Value)); });
}
HRESULT TField::get_DataSize(LONG* Value) {
    return guarded(Value, [&] { *Value = data_size_; });
}
HRESULT TField::put_DataSize(LONG Value) {
    return guarded([&] { data_size_ = Value; });
}
HRESULT TField::get_FieldType(TFieldType* Value) {
    return guarded(Value, [&] { *Value = field_type_; });
}
HRESULT TField::put_FieldType(TFieldType Value) {
    // Changing the type converts nothing: readers simply switch to the slot of the new type.
    return guarded([&] { field_type_ = Value; });
}
HRESULT TField::get_DisplayName(BSTR* Value) {
    return guarded(Value, [&] { *Value = give_text(display_name_.view()); });
}
HRESULT TField::put_DisplayName(BSTR Value) {
    return guarded([&] { display_name_ = InternedText(bstr_view(Value)); });
}

HRESULT TField::get_AsInteger(LONG* Value) {
    return guarded(Value, [&] {
        std::int32_t r = 0;
        read_or_keep(r, [&] { return read_integer(); });
        *Value = r;
    });
}
HRESULT TField::put_AsInteger(LONG Value) {
    return guarded([&] { integer_value_ = Value; });
}
HRESULT TField::get_AsString(BSTR* Value) {
    return guarded(Value, [&] {
        // A text field hands out its text without a copy in between.
        if (field_type_ == ftString) {
            *Value = give_text(text_value_);
            return;
        }
        std::u16string r;
        read_or_keep(r, [&] { return read_string(); });
        *Value = give_text(r);
    });
}
HRESULT TField::put_AsString(BSTR Value) {
    // Writes the text slot whatever the type, so an ftInteger field keeps reading its integer.
    return guarded([&] { text_value_ = bstr_view(Value); });
}
HRESULT TField::get_AsFloat(double* Value) {
    return guarded(Value, [&] {
        double r = 0.0;
        read_or_keep(r, [&] { return read_float(); });
        *Value = r;
    });
}
HRESULT TField::put_AsFloat(double Value) {
    return guarded([&] { float_value_ = Value; });
}
HRESULT TField::get_AsDatetime(DATE* Value) {
    return guarded(Value, [&] {
        // The fallback is the current moment, not zero.
        DATE r = now_as_date();
        read_or_keep(r, [&] { return read_datetime(); });
        *Value = r;
    });
}
HRESULT TField::put_AsDatetime(DATE Value) {
    return guarded([&] {
        datetime_value_ = Value;
        datetime_written_ = true;
    });
}
HRESULT TField::get_AsBoolean(VARIANT_BOOL* Value) {
    return guarded(Value, [&] {
        bool r = false;
        read_or_keep(r, [&] { return read_boolean(); });
        *Value = r ? VARIANT_TRUE : VARIANT_FALSE;
    });
}
HRESULT TField::put_AsBoolean(VARIANT_BOOL Value) {
    // Any nonzero input is stored as 1, so the slot holds only 0 or 1.
    return guarded([&] { boolean_value_ = Value != 0 ? 1 : 0; });
}
HRESULT TField::get_AsVariant(VARIANT* Value) {
    return guarded(Value, [&] {
        Variant r = Variant::null();
        read_or_keep(r, [&] { return read_variant(); });
        r.detach(Value);
    });
}
HRESULT TField::put_AsVariant(VARIANT Value) {
    return guarded([&] {
        // A by-reference variant is stored as the value it points at: the caller's
        // variable may be gone by the time the field is read.
        Variant copy;
        // A failed copy is reported as a conversion from the given type to that type without its
        // by-reference bit.
        if (HRESULT hr = VariantCopyInd(&copy, &Value); FAILED(hr))
            throw ConversionError(Value.vt, Value.vt & ~VT_BYREF, hr);
        // Replaces any earlier variant, which is freed with its old owner.
        variant_value_ = std::make_unique<Variant>(std::move(copy));
    });
}

std::span<const dispatch::Member> TField::members() {
    using namespace dispatch;
    // Property names map to dispatch ids 201 to 210 in declaration order; AsDatetime names VT_DATE
    // explicitly.
    static const Member table[] = {
        property<&IField::get_FieldName, &IField::put_FieldName>(u"FieldName", 201),
        property<&IField::get_DataSize, &IField::put_DataSize>(u"DataSize", 202),
        property<&IField::get_FieldType, &IField::put_FieldType>(u"FieldType", 203),
        property<&IField::get_DisplayName, &IField::put_DisplayName>(u"DisplayName", 204),
        property<&IField::get_AsInteger, &IField::put_AsInteger>(u"AsInteger", 205),
        property<&IField::get_AsString, &IField::put_AsString>(u"AsString", 206),
        property<&IField::get_AsFloat, &IField::put_AsFloat>(u"AsFloat", 207),
        property<&IField::get_AsDatetime, &IField::put_AsDatetime, VT_DATE>(u"AsDatetime", 208),
        property<&IField::get_AsBoolean, &IField::put_AsBoolean>(u"AsBoolean", 209),
        property<&IField::get_AsVariant, &IField::put_AsVariant>(u"AsVariant", 210),
    };
    return table;
}

}  // namespace tabulon
