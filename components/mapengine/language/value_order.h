// The order of values as Jinja sorts and compares them (Python's): numbers by value, booleans
// counted as 0 and 1; texts by their characters; lists item by item. Other pairs have none.
#pragma once

#include <string_view>

#include "components/mapengine/language/position.h"
#include "components/mapengine/language/value.h"

namespace velmora::mapengine {

// Whether a comes before b; texts ignore ASCII letter case unless case_sensitive (at the top
// level only, as Jinja's filters do). Throws, naming who ("过滤器 'sort'"), for a pair without order.
bool less(const Value& a, const Value& b, bool case_sensitive, std::string_view who, Position at);

// What filters compare when they ignore case: a text in small letters, any other value as it is.
Value comparison_key(const Value& v, bool case_sensitive);

}  // namespace velmora::mapengine
