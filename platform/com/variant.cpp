// The exported variant functions, type names and the Variant wrapper. Conversions are in
// variant_convert.cpp.
#include "platform/com/variant.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include "platform/com/bstr.h"

namespace {

// Types a VARIANT may hold by value. VT_VARIANT only exists by reference.
bool is_value_type(VARTYPE vt) {
    // vt <= VT_BOOL covers 0 to 11, including VT_DISPATCH and VT_ERROR. VT_VARIANT (12) and the
    // gap at 15 are excluded.
    return (vt <= VT_BOOL) || vt == VT_UNKNOWN || vt == VT_DECIMAL || (vt >= VT_I1 && vt <= VT_UINT);
}

bool is_valid_type(VARTYPE vt) {
    // Any variant with the array bit set is refused, whatever its base type.
    if (vt & VT_ARRAY) return false;  // no safe arrays in this implementation
    if (vt & VT_BYREF) {
        VARTYPE base = vt & ~VT_BYREF;
        // A reference may point at a variant or at a value type, but not at Empty or Null. For
        // example, 0x400C is accepted and 0x4000 is refused.
        return base == VT_VARIANT || (is_value_type(base) && base != VT_EMPTY && base != VT_NULL);
    }
    return is_value_type(vt);
}

}  // namespace

extern "C" void VariantInit(VARIANTARG* v) {
    if (!v) return;
    // Zeroes the tag, so vt becomes VT_EMPTY, and the whole union.
    std::memset(v, 0, sizeof *v);  // VT_EMPTY is 0
}

extern "C" HRESULT VariantClear(VARIANTARG* v) {
    if (!v) return E_INVALIDARG;
    // A variant with an unknown type is left untouched, because what it owns cannot be told.
    if (!is_valid_type(v->vt)) return DISP_E_BADVARTYPE;
    // Empty the variant before releasing: a Release may run code that looks at it.
    VARIANT old = *v;
    VariantInit(v);
    switch (old.vt) {
    case VT_BSTR: SysFreeString(old.bstrVal); break;
    case VT_UNKNOWN:
    case VT_DISPATCH:
        // Both interface types are released through punkVal, which shares storage with pdispVal.
        if (old.punkVal) old.punkVal->Release();
        break;
    default: break;  // values and references own nothing
    }
    return S_OK;
}

extern "C" HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* src) {
    if (!dest || !src) return E_INVALIDARG;
    // Without this early return, clearing dest would free the value that is about to be copied
    // from src.
    if (dest == src) return S_OK;
    if (!is_valid_type(src->vt)) return DISP_E_BADVARTYPE;
    // dest is cleared before the copy is made, so a failed string allocation below leaves dest
    // empty rather than holding its old value.
    if (HRESULT hr = VariantClear(dest); FAILED(hr)) return hr;
    VARIANT copy = *src;
    if (src->vt == VT_BSTR && src->bstrVal) {
        // The string is copied with its explicit length, so characters after an embedded null are
        // kept.
        copy.bstrVal = SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal));
        if (!copy.bstrVal) return E_OUTOFMEMORY;
    } else if ((src->vt == VT_UNKNOWN || src->vt == VT_DISPATCH) && src->punkVal) {
        // The new copy holds its own reference, so the source and the copy are each released
        // separately.
        src->punkVal->AddRef();
    }
    // By-reference variants copy the pointer: the referenced value stays the caller's.
    *dest = copy;
    return S_OK;
}

// Turns the exceptions thrown by change_type into status codes. Only ComError also records error
// information; bad_alloc and unknown exceptions map to bare codes.
extern "C" HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* src, WORD flags, VARTYPE vt) {
    if (!dest || !src) return E_INVALIDARG;
    try {
        velmora::com::change_type(*dest, *src, vt, flags);
        return S_OK;
    } catch (const velmora::com::ComError& e) {
        velmora::com::set_error_info(std::string(e.what()), "Velmora.COM");
        return e.status();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

namespace velmora::com {

const char* variant_type_name(VARTYPE vt) {
    switch (vt) {
    case VT_EMPTY: return "Empty";
    case VT_NULL: return "Null";
    case VT_I2: return "Smallint";
    case VT_I4: return "Integer";
    case VT_R4: return "Single";
    case VT_R8: return "Double";
    case VT_CY: return "Currency";
    case VT_DATE: return "Date";
    case VT_BSTR: return "String";
    case VT_DISPATCH: return "Dispatch";
    case VT_ERROR: return "Error";
    case VT_BOOL: return "Boolean";
    case VT_VARIANT: return "Variant";
    case VT_UNKNOWN: return "Unknown";
    case VT_DECIMAL: return "Decimal";
    case VT_I1: return "ShortInt";
    case VT_UI1: return "Byte";
    case VT_UI2: return "Word";
    case VT_UI4: return "LongWord";
    case VT_I8: return "Int64";
    case VT_UI8: return "UInt64";
    case VT_INT: return "Integer";
    case VT_UINT: return "LongWord";
    default: break;
    }
    // A few buffers in turn, so that two names can be used in one expression.
    thread_local char buffers[4][8];
    thread_local unsigned next = 0;
    char* buf = buffers[next++ % 4];
    std::snprintf(buf, sizeof buffers[0], "0x%04X", static_cast<unsigned>(vt));
    return buf;
}

ConversionError::ConversionError(VARTYPE from, VARTYPE to, HRESULT hr)
    : ComError(hr,
               std::string("Could not convert variant of type (") + variant_type_name(from) +
                   ") into type (" + variant_type_name(to) + ")",
               "Velmora.COM") {}

// this is emptied first, so the clear inside VariantCopy frees nothing. An allocation failure
// becomes bad_alloc, and any other failure, such as a bad type, becomes ComError.
Variant::Variant(const VARIANT& v) {
    VariantInit(this);
    HRESULT hr = VariantCopy(this, &v);
    if (hr == E_OUTOFMEMORY) throw std::bad_alloc();
    if (FAILED(hr))
        throw ComError(hr, std::string("Could not copy variant of type (") + variant_type_name(v.vt) + ")",
                       "Velmora.COM");
}

// The source's bits are taken as they are, then the source is reset to Empty, so its destructor
// frees nothing that is now owned here.
Variant::Variant(Variant&& v) noexcept : VARIANT(static_cast<const VARIANT&>(v)) { VariantInit(&v); }

Variant& Variant::operator=(const Variant& v) {
    if (this != &v) {
        // Copy and swap: if the copy throws, *this is unchanged. The old value ends up in copy and
        // is freed by its destructor.
        Variant copy(v);
        std::swap(static_cast<VARIANT&>(*this), static_cast<VARIANT&>(copy));
    }
    return *this;
}

Variant& Variant::operator=(Variant&& v) noexcept {
    if (this != &v) {
        // The clear's result is ignored. A current value of unknown type is then overwritten
        // without being freed.
        VariantClear(this);
        static_cast<VARIANT&>(*this) = v;
        VariantInit(&v);
    }
    return *this;
}

Variant Variant::null() {
    Variant v;
    v.vt = VT_NULL;
    return v;
}

Variant Variant::from_int32(std::int32_t value) {
    Variant v;
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

Variant Variant::from_double(double value) {
    Variant v;
    v.vt = VT_R8;
    v.dblVal = value;
    return v;
}

Variant Variant::from_date(DATE value) {
    Variant v;
    v.vt = VT_DATE;
    v.date = value;
    return v;
}

Variant Variant::from_bool(bool value) {
    Variant v;
    v.vt = VT_BOOL;
    v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

Variant Variant::from_text(std::u16string_view value) {
    Variant v;
    // vt is set only after allocation. If alloc_bstr throws, the destructor sees an Empty variant
    // with nothing to free.
    v.bstrVal = alloc_bstr(value);
    v.vt = VT_BSTR;
    return v;
}

std::int32_t Variant::to_int32() const {
    Variant r;
    // Converts into a temporary, so *this keeps its type and value.
    change_type(r, *this, VT_I4);
    return r.lVal;
}

double Variant::to_double() const {
    Variant r;
    change_type(r, *this, VT_R8);
    return r.dblVal;
}

DATE Variant::to_date() const {
    Variant r;
    change_type(r, *this, VT_DATE);
    return r.date;
}

bool Variant::to_bool() const {
    Variant r;
    change_type(r, *this, VT_BOOL);
    return r.boolVal != VARIANT_FALSE;
}

std::u16string Variant::to_text() const {
    Variant r;
    // VARIANT_ALPHABOOL makes a boolean read "True" or "False" instead of "-1" or "0".
    change_type(r, *this, VT_BSTR, VARIANT_ALPHABOOL);
    return std::u16string(bstr_view(r.bstrVal));
}

void Variant::detach(VARIANT* out) noexcept {
    *out = *this;
    VariantInit(this);
}

}  // namespace velmora::com
