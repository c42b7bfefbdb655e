/*
 * Builds keys that keep integers, booleans and texts in a ready form; two keys compare directly
 * only when both have the same such kind, and otherwise through compare_values on the kept values,
 * while like_text gives the text a "like" match works on.
 */
#include "store/views/value_key.h"

#include "platform/com/ansi_text.h"
#include "platform/com/bstr.h"
#include "store/views/value_compare.h"

namespace tabulon {

using namespace velmora::com;

// The kind-specific fields are filled from value first, and only then is value moved into the key.
ValueKey make_key(Variant value) {
    ValueKey k;
    switch (value.vt) {
        case VT_EMPTY: k.kind = ValueKey::Empty; break;
        case VT_I4: k.kind = ValueKey::Integer, k.number = value.lVal; break;
        case VT_BOOL: k.kind = ValueKey::Boolean, k.number = value.boolVal ? 1 : 0; break;
        case VT_BSTR: k.kind = ValueKey::Text, k.text = to_ansi(bstr_view(value.bstrVal)); break;
        default: k.kind = ValueKey::Other; break;
    }
    k.value = std::move(value);
    return k;
}

int compare_keys(const ValueKey& a, const ValueKey& b) {
    if (a.kind == b.kind) {
        switch (a.kind) {
            case ValueKey::Empty: return 0;
            case ValueKey::Integer:
            case ValueKey::Boolean: return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
            case ValueKey::Text: {
                int c = a.text.compare(b.text);  // bytes compare as unsigned
                return c < 0 ? -1 : (c > 0 ? 1 : 0);
            }
            case ValueKey::Other: break;
        }
    }
    // Reached for Other pairs and for any two kinds that differ, so an Integer against a Boolean
    // also goes through compare_values.
    return compare_values(a.value, b.value);
}

std::string like_text(const ValueKey& key) {
    if (key.kind == ValueKey::Text) return key.text;
    if (key.value.vt == VT_NULL || key.value.vt == VT_EMPTY) return {};
    return to_ansi(key.value.to_text());
}

}  // namespace tabulon
