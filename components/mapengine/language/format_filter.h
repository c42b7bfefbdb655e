// format(args...): the text as a printf-style format, as Python's '%' operator fills it.
#pragma once

#include <span>

#include "components/mapengine/language/filters.h"

namespace velmora::mapengine::filters {

// Conversions %s, %d %i %u, %o %x %X, %e %E %f %F %g %G and %%, with the flags '-', '+', ' ',
// '#', '0', a width and a precision; each takes the next argument, and all must be used.
Value format(const Value& input, std::span<const Value> args, Position at, GrowthBudget& budget);

}  // namespace velmora::mapengine::filters
