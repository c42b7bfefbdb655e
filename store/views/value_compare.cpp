/*
 * Orders two VARIANTs, returning -1, 0 or 1. A null sorts before anything else, two empty values
 * are equal, and every other pair is compared under a rule chosen from both kinds. Under that rule
 * both sides are converted through change_type to one common type, and texts are compared as ANSI
 * bytes.
 */
#include "store/views/value_compare.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/com/ansi_text.h"
#include "platform/com/bstr.h"

namespace tabulon {

using namespace velmora::com;

namespace {

enum class Kind { Null, Empty, Integer, Int64, Float, Text, Boolean, Date, Currency, Other };
enum class As { Integers, Int64s, Floats, Texts, Booleans, Dates, Currencies };

// Exact matches only, so any by-reference or array type falls to Other. Unsigned 32-bit values and
// VT_UINT go to Int64, where their full range fits.
Kind kind_of(VARTYPE vt) {
    switch (vt) {
        case VT_NULL: return Kind::Null;
        case VT_EMPTY: return Kind::Empty;
        case VT_I1:
        case VT_I2:
        case VT_I4:
        case VT_INT:
        case VT_UI1:
        case VT_UI2: return Kind::Integer;
        case VT_I8:
        case VT_UI4:
        case VT_UI8:
        case VT_UINT: return Kind::Int64;
        case VT_R4:
        case VT_R8: return Kind::Float;
        case VT_BSTR: return Kind::Text;
        case VT_BOOL: return Kind::Boolean;
        case VT_DATE: return Kind::Date;
        case VT_CY: return Kind::Currency;
        default: return Kind::Other;
    }
}

// The rule for a pair of non-null values that are not both empty.
As rule(Kind l, Kind r) {
    auto either = [&](Kind k) { return l == k || r == k; };
    if (either(Kind::Date)) return As::Dates;
    if (either(Kind::Currency)) return As::Currencies;
    if (either(Kind::Other) || either(Kind::Float)) return As::Floats;
    if (either(Kind::Int64)) {
        Kind other = l == Kind::Int64 ? r : l;
        return other == Kind::Text ? As::Floats : As::Int64s;
    }
    // Empty takes the rule of the other side's kind.
    if (l == Kind::Empty) l = r;
    if (r == Kind::Empty) r = l;
    if (l == Kind::Text && r == Kind::Text) return As::Texts;
    if (l == Kind::Boolean && r == Kind::Boolean) return As::Booleans;
    if (l == Kind::Integer && r == Kind::Integer) return As::Integers;
    if ((l == Kind::Integer && r == Kind::Boolean) || (l == Kind::Boolean && r == Kind::Integer)) return As::Integers;
    if ((l == Kind::Text && r == Kind::Boolean) || (l == Kind::Boolean && r == Kind::Text)) return As::Booleans;
    return As::Floats;  // integer with text
}

template <class T>
int order(T a, T b) {
    // Uses only <, so a NaN compares equal to every double.
    return a < b ? -1 : (b < a ? 1 : 0);
}

Variant converted(const VARIANT& v, VARTYPE vt) {
    Variant out;
    change_type(out, v, vt);
    return out;
}

std::string ansi_text(const VARIANT& v) {
    // Empty needs no conversion and reads as empty text, which sorts before any non-empty text.
    if (v.vt == VT_EMPTY) return {};
    return to_ansi(bstr_view(converted(v, VT_BSTR).bstrVal));
}

int compare_texts(const std::string& a, const std::string& b) {
    // memcmp compares unsigned bytes over the shorter length; when those bytes are equal the
    // shorter text comes first, so "ab" orders before "abc".
    int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    if (c != 0) return c < 0 ? -1 : 1;
    return order(a.size(), b.size());
}

}  // namespace

int compare_values(const VARIANT& left, const VARIANT& right) {
    Kind l = kind_of(left.vt), r = kind_of(right.vt);
    // order(false, true) is -1, so a null sorts before any non-null value, and two nulls compare
    // equal.
    if (l == Kind::Null || r == Kind::Null) return order(l != Kind::Null, r != Kind::Null);
    if (l == Kind::Empty && r == Kind::Empty) return 0;
    switch (rule(l, r)) {
        case As::Integers:
        // Both integer rules widen to VT_I8, so signed and unsigned 32-bit values compare on one
        // scale.
        case As::Int64s: return order(converted(left, VT_I8).llVal, converted(right, VT_I8).llVal);
        case As::Floats: return order(converted(left, VT_R8).dblVal, converted(right, VT_R8).dblVal);
        case As::Dates: return order(converted(left, VT_DATE).date, converted(right, VT_DATE).date);
        // Currency compares through its scaled 64-bit integer, which keeps the order exact.
        case As::Currencies: return order(converted(left, VT_CY).cyVal.int64, converted(right, VT_CY).cyVal.int64);
        case As::Booleans: return order(converted(left, VT_BOOL).boolVal != 0, converted(right, VT_BOOL).boolVal != 0);
        case As::Texts: return compare_texts(ansi_text(left), ansi_text(right));
    }
    return 0;
}

}  // namespace tabulon
