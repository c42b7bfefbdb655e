// The filters templates apply with '|': one table of names, argument counts and functions.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "components/mapengine/language/position.h"
#include "components/mapengine/language/value.h"

namespace velmora::mapengine {

// What filters and operators may build. Whatever makes a text larger than its input says how
// large before building it, so that the output limit and the step budget hold inside it.
class GrowthBudget {
public:
    // Throws TemplateError at `at` when a value of that many bytes could not be written
    // within the output limit; otherwise counts building it as work.
    virtual void charge_growth(std::uint64_t bytes, Position at) = 0;

protected:
    ~GrowthBudget() = default;
};

using FilterFunction = Value (*)(const Value& input, std::span<const Value> args, Position at, GrowthBudget& budget);
// For filters without arguments whose result is a text made from the input text: appends
// that result to out, so an output tag need not build the text first.
using AppendFunction = void (*)(std::string& out, std::string_view input);

// No filter takes more arguments.
inline constexpr std::size_t kMaxFilterArgs = 4;

struct FilterInfo {
    std::string_view name;
    int min_args, max_args;
    FilterFunction apply;
    bool takes_undefined = false;  // default(v): an undefined input is not an error
    AppendFunction append = nullptr;
    // The arguments' names, by position, for keyword arguments ("case_sensitive=true"); an
    // argument not given reaches the filter undefined.
    std::array<std::string_view, kMaxFilterArgs> params{};
};

// The filter of that name, or null.
const FilterInfo* find_filter(std::string_view name);

}  // namespace velmora::mapengine
