// Filters that compute numbers, with Jinja's names and arguments.
#pragma once

#include <span>

#include "components/mapengine/language/filters.h"

namespace velmora::mapengine::filters {

// sum(attribute, start=0): start plus the items (or their attribute).
Value sum(const Value& input, std::span<const Value> args, Position at, GrowthBudget& budget);
// round(precision=0, method='common'|'ceil'|'floor'): as Python's round for 'common' (halves
// to even on the exact value; an integer stays one), else a floating-point number rounded up / down.
Value round(const Value& input, std::span<const Value> args, Position at, GrowthBudget& budget);
// abs: the number without its sign.
Value abs(const Value& input, std::span<const Value> args, Position at, GrowthBudget& budget);

}  // namespace velmora::mapengine::filters
