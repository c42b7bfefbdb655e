// tojson(indent): a value written as JSON the way Jinja's tojson writes it.
#pragma once

#include <span>

#include "components/mapengine/language/filters.h"

namespace velmora::mapengine::filters {

// none as null, booleans, numbers, texts (every character outside ASCII's printable range and
// < > & ' as \uXXXX escapes, so the result is safe inside HTML), lists, and an entity as its
// name; indent (a number of blanks or a text) puts each list item on a line of its own.
Value tojson(const Value& input, std::span<const Value> args, Position at, GrowthBudget& budget);

}  // namespace velmora::mapengine::filters
