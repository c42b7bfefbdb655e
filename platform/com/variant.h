// Automation variants: the exported C functions and a small owning wrapper.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/error.h"
#include "platform/com/types.h"

extern "C" {
VELMORA_COM_API void VariantInit(VARIANTARG* v);
VELMORA_COM_API HRESULT VariantClear(VARIANTARG* v);
VELMORA_COM_API HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* src);
// Like VariantCopy, but a by-reference source is copied as the value it points at.
VELMORA_COM_API HRESULT VariantCopyInd(VARIANTARG* dest, const VARIANTARG* src);
// Converts src into dest (which may be src itself). DISP_E_TYPEMISMATCH, DISP_E_OVERFLOW
// or DISP_E_BADVARTYPE on failure, with error information carrying the message.
VELMORA_COM_API HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* src, WORD flags,
                                          VARTYPE vt);
}

namespace velmora::com {

// Name of a variant type for messages: "Empty", "Null", "Integer", "Double", "String", ...
// Other types (by-reference, arrays, unknown numbers) as hexadecimal text such as "0x4003",
// kept in a small per-thread buffer that later calls reuse.
VELMORA_COM_API const char* variant_type_name(VARTYPE vt);

// "Could not convert variant of type (%s) into type (%s)"; status DISP_E_TYPEMISMATCH or
// DISP_E_OVERFLOW.
class VELMORA_COM_API ConversionError : public ComError {
public:
    ConversionError(VARTYPE from, VARTYPE to, HRESULT hr = DISP_E_TYPEMISMATCH);
};

// Conversion with the rules of VariantChangeType, throwing ConversionError on failure.
// dest must be initialised and may alias src; it is cleared and replaced only on success.
VELMORA_COM_API void change_type(VARIANT& dest, const VARIANT& src, VARTYPE vt, WORD flags = 0);

// Owns one VARIANT.
class VELMORA_COM_API Variant : public VARIANT {
public:
    Variant() { VariantInit(this); }
    Variant(const VARIANT& v);  // copies
    Variant(const Variant& v) : Variant(static_cast<const VARIANT&>(v)) {}
    Variant(Variant&& v) noexcept;
    Variant& operator=(const Variant& v);
    Variant& operator=(Variant&& v) noexcept;
    ~Variant() { VariantClear(this); }

    static Variant null();
    static Variant from_int32(std::int32_t v);
    static Variant from_double(double v);
    static Variant from_date(DATE v);
    static Variant from_bool(bool v);
    static Variant from_text(std::u16string_view v);

    // Converted copies; throw ConversionError.
    std::int32_t to_int32() const;
    double to_double() const;
    DATE to_date() const;
    bool to_bool() const;
    std::u16string to_text() const;  // booleans as "True" / "False"

    // Hands ownership to a raw VARIANT (e.g. an out-parameter) and leaves this empty.
    void detach(VARIANT* out) noexcept;
};

}  // namespace velmora::com
