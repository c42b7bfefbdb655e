// Filters that take a list apart or make lists from it, with Jinja's names and arguments.
#pragma once

#include <cstdint>
#include <span>

#include "components/mapengine/language/filters.h"

namespace velmora::mapengine::filters {

// Counts building a list of count items as growth: items in the output limit, as a list the
// renderer accepts holds at most max_output / sizeof(Value) of them.
void charge_items(GrowthBudget& budget, std::uint64_t count, Position at);

// map(attribute=name, default=v): the attribute of each item.
Value map_attribute(const Value& input, const Value& name, const Value& fallback, Position at, GrowthBudget& budget);

// groupby(attribute, default, case_sensitive=false): [grouper, items] pairs in grouper order.
Value groupby(const Value& input, std::span<const Value> args, Position at, GrowthBudget& budget);
// selectattr(attribute, test, arg) / rejectattr: the items whose attribute passes / fails the
// test (without a test: is true).
Value selectattr(const Value& input, std::span<const Value> args, Position at, GrowthBudget& budget);
Value rejectattr(const Value& input, std::span<const Value> args, Position at, GrowthBudget& budget);
// unique(case_sensitive=false, attribute): the first of each set of equal items.
Value unique(const Value& input, std::span<const Value> args, Position at, GrowthBudget& budget);
// min / max(case_sensitive=false, attribute): the first smallest / largest item, none for none.
Value min(const Value& input, std::span<const Value> args, Position at, GrowthBudget& budget);
Value max(const Value& input, std::span<const Value> args, Position at, GrowthBudget& budget);
// batch(linecount, fill_with): lists of linecount items, the last filled up when fill_with is given.
Value batch(const Value& input, std::span<const Value> args, Position at, GrowthBudget& budget);
// slice(slices, fill_with): the items in that many lists, the longer ones first.
Value slice(const Value& input, std::span<const Value> args, Position at, GrowthBudget& budget);
// list: a text's characters; a list as it is.
Value list(const Value& input, std::span<const Value> args, Position at, GrowthBudget& budget);
// reverse: a text's characters or a list's items the other way round.
Value reverse(const Value& input, std::span<const Value> args, Position at, GrowthBudget& budget);

}  // namespace velmora::mapengine::filters
