// Filters that lay a text out, with Jinja's names and arguments; lengths count characters.
#pragma once

#include <span>

#include "components/mapengine/language/filters.h"

namespace velmora::mapengine::filters {

// indent(width=4, first=false, blank=false): the lines after the first, except blank ones,
// indented by width blanks (or by width when it is a text); first and blank indent those too.
Value indent(const Value& input, std::span<const Value> args, Position at, GrowthBudget& budget);
// center(width=80): the text in the middle of width characters, as Python's str.center.
Value center(const Value& input, std::span<const Value> args, Position at, GrowthBudget& budget);
// truncate(length=255, killwords=false, end='...', leeway=5): a text longer than length + leeway
// cut to length characters with end, at a word's end unless killwords.
Value truncate(const Value& input, std::span<const Value> args, Position at, GrowthBudget& budget);
// wordwrap(width=79, break_long_words=true, wrapstring='\n', break_on_hyphens=true): each line
// wrapped into lines of at most width characters, as Python's textwrap.
Value wordwrap(const Value& input, std::span<const Value> args, Position at, GrowthBudget& budget);

}  // namespace velmora::mapengine::filters
