// How two values compare when filtering and sorting: nulls first, then by a pair-wise
// rule that decides whether both sides are compared as integers, floats, texts (ANSI
// bytes, letter case significant) or booleans. A value that cannot be converted as the
// rule asks throws velmora::com::ConversionError.
#pragma once

#include "platform/com/variant.h"
#include "store/tabulon.h"

namespace tabulon {

// Negative, zero or positive as left is less than, equal to or greater than right.
int compare_values(const VARIANT& left, const VARIANT& right);

}  // namespace tabulon
