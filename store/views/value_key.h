// A value prepared for repeated comparison: integers, booleans and texts (as ANSI bytes)
// compare directly with values of their own kind; any other pair falls back to the full
// comparison rules on the original values.
#pragma once

#include <string>

#include "platform/com/variant.h"

namespace tabulon {

struct ValueKey {
    enum Kind { Empty, Integer, Boolean, Text, Other } kind = Empty;
    long long number = 0;  // integers; booleans as 0 / 1
    std::string text;      // ANSI bytes of a text
    velmora::com::Variant value;
};

ValueKey make_key(velmora::com::Variant value);
int compare_keys(const ValueKey& a, const ValueKey& b);
// The key's value as ANSI text, for "like"; Null and empty give empty text.
std::string like_text(const ValueKey& key);

}  // namespace tabulon
