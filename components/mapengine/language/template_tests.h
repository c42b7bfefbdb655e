// The tests templates name after 'is' and in selectattr / rejectattr: one table of Jinja's
// names, argument counts and functions.
#pragma once

#include <span>
#include <string_view>

#include "components/mapengine/language/filters.h"
#include "components/mapengine/language/position.h"
#include "components/mapengine/language/value.h"

namespace velmora::mapengine {

// Whether value passes the test with its arguments; throws TemplateError at `at` for values
// the test cannot judge ("测试 'odd' 需要数字…"). Scanning a text or list counts as work.
using TestFunction = bool (*)(const Value& value, std::span<const Value> args, Position at, GrowthBudget& budget);

struct TestInfo {
    std::string_view name;
    int min_args, max_args;
    TestFunction apply;
    bool takes_undefined = false;  // defined, undefined: an undefined value is no error
};

// The test of that name, or null.
const TestInfo* find_test(std::string_view name);

}  // namespace velmora::mapengine
