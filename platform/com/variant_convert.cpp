// Conversion between variant types with the rules of VariantChangeType.
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/com/ansi_text.h"
#include "platform/com/bstr.h"
#include "platform/com/interfaces.h"
#include "platform/com/locale_text.h"
#include "platform/com/ole_date.h"
#include "platform/com/variant.h"

namespace velmora::com {

namespace {

// Holds every value of every integer type, signed or not.
__extension__ typedef __int128 Wide;

// Integer types are VT_I2, VT_I4 and the codes 16 to 23 (VT_I1 through VT_UINT).
bool is_integer_type(VARTYPE vt) { return vt == VT_I2 || vt == VT_I4 || (vt >= VT_I1 && vt <= VT_UINT); }

bool is_unsigned_type(VARTYPE vt) {
    return vt == VT_UI1 || vt == VT_UI2 || vt == VT_UI4 || vt == VT_UI8 || vt == VT_UINT;
}

// Types that take part in conversions (VT_ERROR only into itself).
bool is_convertible_type(VARTYPE vt) {
    // Covers 0 to 11, VT_UNKNOWN and the integer types. VT_VARIANT and VT_DECIMAL are not covered
    // and fail with DISP_E_BADVARTYPE.
    return vt <= VT_BOOL || vt == VT_UNKNOWN || is_integer_type(vt);
}

struct Range {
    Wide min, max;
};

// A 128-bit range can hold both the lowest int64 and the highest uint64, so one comparison serves
// every target type. The default case serves VT_UI8.
Range range_of(VARTYPE vt) {
    switch (vt) {
    case VT_I1: return {INT8_MIN, INT8_MAX};
    case VT_UI1: return {0, UINT8_MAX};
    case VT_I2: return {INT16_MIN, INT16_MAX};
    case VT_UI2: return {0, UINT16_MAX};
    case VT_I4:
    case VT_INT: return {INT32_MIN, INT32_MAX};
    case VT_UI4:
    case VT_UINT: return {0, UINT32_MAX};
    case VT_I8: return {INT64_MIN, INT64_MAX};
    default: return {0, UINT64_MAX};  // VT_UI8
    }
}

// Each value is sign- or zero-extended into 128 bits according to its own type.
Wide integer_value(const VARIANT& v) {
    switch (v.vt) {
    case VT_I1: return v.cVal;
    case VT_UI1: return v.bVal;
    case VT_I2: return v.iVal;
    case VT_UI2: return v.uiVal;
    case VT_I4: return v.lVal;
    case VT_INT: return v.intVal;
    case VT_UI4: return v.ulVal;
    case VT_UINT: return v.uintVal;
    case VT_I8: return v.llVal;
    default: return v.ullVal;  // VT_UI8
    }
}

// The casts truncate, so callers check range_of first.
void store_integer(VARIANT& out, VARTYPE vt, Wide value) {
    switch (vt) {
    case VT_I1: out.cVal = static_cast<std::int8_t>(value); break;
    case VT_UI1: out.bVal = static_cast<std::uint8_t>(value); break;
    case VT_I2: out.iVal = static_cast<std::int16_t>(value); break;
    case VT_UI2: out.uiVal = static_cast<std::uint16_t>(value); break;
    case VT_I4: out.lVal = static_cast<std::int32_t>(value); break;
    case VT_INT: out.intVal = static_cast<std::int32_t>(value); break;
    case VT_UI4: out.ulVal = static_cast<std::uint32_t>(value); break;
    case VT_UINT: out.uintVal = static_cast<std::uint32_t>(value); break;
    case VT_I8: out.llVal = static_cast<std::int64_t>(value); break;
    default: out.ullVal = static_cast<std::uint64_t>(value); break;
    }
}

// Negative values go through long long and the rest through unsigned long long, so a VT_UI8 such
// as 18446744073709551615 prints whole.
std::string integer_text(Wide v) {
    return v < 0 ? std::to_string(static_cast<long long>(v)) : std::to_string(static_cast<unsigned long long>(v));
}

// Plain digits beyond the signed 64-bit range, for VT_UI8.
std::optional<std::uint64_t> parse_uint64(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // Spaces and tabs are trimmed and a leading '+' is allowed. The whole remainder must be
    // digits, so "-1", "1e3" and empty text all fail.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::uint64_t v = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

// Gives the number of bytes to read through a reference. It is 0 for types that cannot be read
// this way (Empty, Null, Decimal, Variant), which dereference rejects.
std::size_t referenced_size(VARTYPE vt) {
    switch (vt) {
    case VT_I1:
    case VT_UI1: return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL: return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR: return 4;
    case VT_I8:
    case VT_UI8:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_UNKNOWN: return 8;
    default: return 0;
    }
}

// The value a by-reference variant points at, as a variant that borrows it (never to be
// cleared). Other variants are returned as they are.
VARIANT dereference(const VARIANT& src, VARTYPE to) {
    // A value variant is returned as a shallow copy and still shares what src owns.
    if (!(src.vt & VT_BYREF)) return src;
    if (!src.byref) throw ConversionError(src.vt, to, E_INVALIDARG);
    VARTYPE base = src.vt & ~VT_BYREF;
    if (base == VT_VARIANT) {
        const VARIANT& inner = *src.pvarVal;
        // A reference to a variant that is itself a variant reference is refused. Other inner
        // references are followed by the recursive call.
        if (inner.vt == (VT_BYREF | VT_VARIANT)) throw ConversionError(src.vt, to, DISP_E_BADVARTYPE);
        return dereference(inner, to);
    }
    std::size_t size = referenced_size(base);
    if (size == 0 || (src.vt & VT_ARRAY)) throw ConversionError(src.vt, to, DISP_E_BADVARTYPE);
    VARIANT v;
    VariantInit(&v);
    v.vt = base;
    // Copies the referenced bytes into the start of the union; for example, VT_BYREF | VT_I2
    // copies 2 bytes into iVal. A string or interface pointer is copied without a new reference,
    // so the result only borrows it.
    std::memcpy(&v.llVal, src.byref, size);
    return v;
}

class Converter {
public:
    Converter(const VARIANT& src, VARTYPE to, WORD flags) : src_(src), to_(to), flags_(flags) {}

    // out is empty; its type is set last so that a failure leaves nothing to free.
    void into(VARIANT& out) const {
        // Both types are checked before anything is done, so types such as VT_DECIMAL fail with
        // DISP_E_BADVARTYPE rather than a mismatch.
        if (!is_convertible_type(src_.vt) || !is_convertible_type(to_)) fail(DISP_E_BADVARTYPE);
        // For the same type, a plain copy is made: strings are duplicated and interfaces get an
        // AddRef.
        if (src_.vt == to_) {
            if (HRESULT hr = VariantCopy(&out, &src_); FAILED(hr)) {
                if (hr == E_OUTOFMEMORY) throw std::bad_alloc();
                fail(hr);
            }
            return;
        }
        if (is_integer_type(to_)) {
            Wide v = to_integer();
            Range r = range_of(to_);
            // For example, 300 into VT_UI1 (at most 255) fails with overflow, and so does -1 into
            // VT_UI4.
            if (v < r.min || v > r.max) fail(DISP_E_OVERFLOW);
            store_integer(out, to_, v);
        } else {
            switch (to_) {
            case VT_NULL:
                // Only Empty becomes Null; every other source is a type mismatch.
                if (src_.vt != VT_EMPTY) fail();
                break;
            case VT_R4: {
                double d = to_real();
                // Only finite values beyond the float range overflow; infinity and NaN pass
                // through the cast.
                if (std::isfinite(d) && std::fabs(d) > FLT_MAX) fail(DISP_E_OVERFLOW);
                out.fltVal = static_cast<float>(d);
                break;
            }
            case VT_R8: out.dblVal = to_real(); break;
            case VT_CY: out.cyVal.int64 = to_currency(); break;
            case VT_DATE: out.date = to_date(); break;
            case VT_BOOL: out.boolVal = to_bool() ? VARIANT_TRUE : VARIANT_FALSE; break;
            // The text is built as ANSI and then widened into a newly allocated string.
            case VT_BSTR: out.bstrVal = alloc_bstr(from_ansi(to_text())); break;
            case VT_UNKNOWN:
            case VT_DISPATCH: to_interface(out); break;
            default: fail();  // VT_EMPTY and VT_ERROR take only their own type
            }
        }
        // The type is set last, so if anything above throws, out is still Empty and its clear
        // frees nothing.
        out.vt = to_;
    }

private:
    [[noreturn]] void fail(HRESULT hr = DISP_E_TYPEMISMATCH) const { throw ConversionError(src_.vt, to_, hr); }

    std::string text() const { return to_ansi(bstr_view(src_.bstrVal)); }

    Wide round(double d) const {
        double r = round_half_even(d);
        // Rounds half to even, so 2.5 gives 2 and 3.5 gives 4. The bounds lie beyond every 64-bit
        // range, which keeps the 128-bit cast defined. NaN fails because both comparisons are
        // false. The exact range check is done later in into.
        if (!(r > -1e19 && r < 2e19)) fail(DISP_E_OVERFLOW);  // beyond every integer type
        return static_cast<Wide>(r);
    }

    Wide to_integer() const {
        switch (src_.vt) {
        case VT_EMPTY: return 0;
        case VT_BOOL:
            // True is -1: all bits set, so the largest value of an unsigned type.
            if (src_.boolVal == VARIANT_FALSE) return 0;
            // For example, True into VT_UI2 gives 65535, and into a signed type gives -1.
            return is_unsigned_type(to_) ? range_of(to_).max : -1;
        case VT_R4: return round(src_.fltVal);
        case VT_R8: return round(src_.dblVal);
        case VT_DATE: return round(src_.date);
        case VT_CY: {
            std::int64_t v = src_.cyVal.int64;
            // Both operators truncate toward zero. Worked cases: 25000 gives q 2 and rest 5000
            // with q even, so 2; 35000 gives q 3, odd, so 4; -15000 gives q -1 and rest -5000,
            // odd, so -2.
            std::int64_t q = v / 10000, rest = v % 10000;  // both toward zero
            std::int64_t abs_rest = rest < 0 ? -rest : rest;
            if (abs_rest > 5000 || (abs_rest == 5000 && q % 2 != 0)) q += v < 0 ? -1 : 1;
            return q;
        }
        case VT_BSTR: {
            // Decimal text is accepted and rounded, like any other real number.
            std::string t = text();
            // The order matters: int64 text is tried first, then large unsigned text, then real
            // text, which is rounded, so "12.5" gives 12.
            if (auto i = parse_int64(t)) return *i;
            if (auto u = parse_uint64(t)) return *u;
            if (auto d = parse_double(t)) return round(*d);
            fail();
        }
        default:
            if (!is_integer_type(src_.vt)) fail();
            return integer_value(src_);
        }
    }

    double to_real() const {
        switch (src_.vt) {
        case VT_EMPTY: return 0;
        // True is -1 here as well.
        case VT_BOOL: return src_.boolVal == VARIANT_FALSE ? 0 : -1;
        case VT_R4: return src_.fltVal;
        case VT_R8: return src_.dblVal;
        case VT_DATE: return src_.date;
        // For example, 15000 becomes 1.5.
        case VT_CY: return static_cast<double>(src_.cyVal.int64) / 10000;
        case VT_BSTR:
            if (auto d = parse_double(text())) return *d;
            fail();
        default:
            if (!is_integer_type(src_.vt)) fail();
            return static_cast<double>(integer_value(src_));
        }
    }

    std::int64_t to_currency() const {
        Wide scaled;
        if (is_integer_type(src_.vt)) {
            // The product is computed in 128 bits, so it cannot wrap. The range check below then
            // catches values such as the largest VT_UI8, whose product exceeds int64.
            scaled = integer_value(src_) * 10000;
        } else {
            double r = round_half_even(to_real() * 10000);
            // Bounds of plus or minus 2^63 are checked before the 128-bit cast. NaN fails here.
            if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) fail(DISP_E_OVERFLOW);
            scaled = static_cast<Wide>(r);
        }
        if (scaled < INT64_MIN || scaled > INT64_MAX) fail(DISP_E_OVERFLOW);
        return static_cast<std::int64_t>(scaled);
    }

    DATE to_date() const {
        if (src_.vt == VT_BSTR) {
            // Text is parsed as a date, while numbers are taken as day numbers and checked by
            // ole_date_in_range.
            if (auto d = parse_date(text())) return *d;
            fail();
        }
        double d = to_real();  // a number is a day number
        if (!ole_date_in_range(d)) fail(DISP_E_OVERFLOW);
        return d;
    }

    bool to_bool() const {
        switch (src_.vt) {
        case VT_EMPTY: return false;
        case VT_R4: return src_.fltVal != 0;
        case VT_R8: return src_.dblVal != 0;
        case VT_DATE: return src_.date != 0;
        case VT_CY: return src_.cyVal.int64 != 0;
        case VT_BSTR:
            if (auto b = parse_bool(text())) return *b;
            fail();
        default:
            if (!is_integer_type(src_.vt)) fail();
            return integer_value(src_) != 0;
        }
    }

    std::string to_text() const {
        switch (src_.vt) {
        case VT_EMPTY: return {};
        case VT_BOOL:
            // Any nonzero boolean reads as true, not only VARIANT_TRUE.
            if (flags_ & VARIANT_ALPHABOOL) return src_.boolVal ? "True" : "False";
            return src_.boolVal ? "-1" : "0";
        case VT_R4: return format_float(src_.fltVal);
        case VT_R8: return format_double(src_.dblVal);
        case VT_CY: return format_currency(src_.cyVal);
        case VT_DATE:
            try {
                return format_date(src_.date);
            } catch (const std::out_of_range&) {
                // A date that format_date cannot represent is reported as overflow rather than a
                // mismatch.
                fail(DISP_E_OVERFLOW);
            }
        default:
            if (!is_integer_type(src_.vt)) fail();
            return integer_text(integer_value(src_));
        }
    }

    // Only interfaces become interfaces, through QueryInterface; an object's default
    // property is never fetched.
    void to_interface(VARIANT& out) const {
        if (src_.vt != VT_UNKNOWN && src_.vt != VT_DISPATCH) fail();
        // A null interface converts to a null interface without failing, because result stays
        // nullptr.
        IUnknown* object = src_.vt == VT_DISPATCH ? src_.pdispVal : src_.punkVal;
        void* result = nullptr;
        // The reference that QueryInterface returns is owned by out from here on.
        if (object && (FAILED(object->QueryInterface(to_ == VT_DISPATCH ? IID_IDispatch : IID_IUnknown,
                                                     &result)) ||
                       !result))
            fail();
        if (to_ == VT_DISPATCH)
            out.pdispVal = static_cast<IDispatch*>(result);
        else
            out.punkVal = static_cast<IUnknown*>(result);
    }

    const VARIANT& src_;
    VARTYPE to_;
    WORD flags_;
};

}  // namespace

// A reference or array target, or an array source, is refused before any work is done.
void change_type(VARIANT& dest, const VARIANT& src, VARTYPE vt, WORD flags) {
    if (vt & (VT_BYREF | VT_ARRAY)) throw ConversionError(src.vt, vt, DISP_E_BADVARTYPE);
    if (src.vt & VT_ARRAY) throw ConversionError(src.vt, vt, DISP_E_BADVARTYPE);
    VARIANT value = dereference(src, vt);
    // Converted aside first: dest may be src, and a failure leaves dest as it was.
    Variant result;
    Converter(value, vt, flags).into(result);
    // dest is cleared only after the conversion has succeeded. If the clear fails, result's
    // destructor frees the converted value.
    if (FAILED(VariantClear(&dest))) throw ConversionError(dest.vt, vt, DISP_E_BADVARTYPE);
    // Ownership moves into dest without another copy.
    result.detach(&dest);
}

}  // namespace velmora::com

// Exceptions are mapped to bare status codes here, without setting error information.
extern "C" HRESULT VariantCopyInd(VARIANTARG* dest, const VARIANTARG* src) {
    using namespace velmora::com;
    if (!dest || !src) return E_INVALIDARG;
    if (!(src->vt & VT_BYREF)) return VariantCopy(dest, src);
    try {
        // Copy what the reference points at, so the copy owns its value.
        VARIANT value = dereference(*src, src->vt & ~VT_BYREF);
        // The constructor duplicates a string and takes an interface reference, turning the
        // borrowed value into an owned one.
        Variant copy(value);
        // dest is cleared only once the copy exists, so a failed copy leaves dest as it was.
        if (FAILED(VariantClear(dest))) return DISP_E_BADVARTYPE;
        copy.detach(dest);
        return S_OK;
    } catch (const ComError& e) {
        return e.status();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}
