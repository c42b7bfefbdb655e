// What filters read from their input and arguments: lists, attributes of items, and arguments
// given or left to their defaults, with messages that name the filter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "components/mapengine/language/position.h"
#include "components/mapengine/language/value.h"

namespace velmora::mapengine {

using Args = std::span<const Value>;

// Whether argument i has a value: one left open (undefined) or given as none takes the default.
bool given(Args args, std::size_t i);

const ValueList& list_of(const Value& v, std::string_view filter, Position at);

// The attribute name of item as Jinja finds it: an entity's attribute or, for a number, a list's
// item; a text with dots walks through several ("object.ObjectName", "0.PropertyName"). Sets
// out and returns true, or returns false when something on the way is missing.
bool find_attribute(const Value& item, const Value& name, Value& out);
// The same, with fallback when it is missing and fallback is given; otherwise missing is an error.
Value attribute(const Value& item, const Value& name, std::string_view filter, Position at,
                const Value& fallback = Value::undefined());

// Argument i as an integer, or fallback when it is not given.
std::int64_t integer_argument(Args args, std::size_t i, std::int64_t fallback, std::string_view filter,
                              std::string_view param, Position at);
// Argument i's truth, or fallback when it is not given.
bool flag_argument(Args args, std::size_t i, bool fallback);
// Argument i as text, or fallback when it is not given.
std::string text_argument(Args args, std::size_t i, std::string_view fallback);

}  // namespace velmora::mapengine
