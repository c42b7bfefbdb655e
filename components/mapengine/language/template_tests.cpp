/*
 * Implements the predicates a template's `is` tests call. Each one takes the tested value, its
 * arguments, the position for errors and a growth budget. The kTests table gives each test name
 * its two counts and function, and find_test looks names up in it. Tests that scan a text or list
 * charge the budget by that size before scanning. Numeric tests accept booleans as 0 or 1 and
 * throw TemplateError for other types.
 */
#include "components/mapengine/language/template_tests.h"

#include <cmath>
#include <string>

#include "components/mapengine/language/value_order.h"

namespace velmora::mapengine {

namespace {

using Args = std::span<const Value>;
using T = Value::Type;

// These only ask whether the value is defined, so they never throw, whatever its type.
bool defined(const Value& v, Args, Position, GrowthBudget&) { return v.is_defined(); }
bool undefined(const Value& v, Args, Position, GrowthBudget&) { return !v.is_defined(); }

template <T Type>
bool of_type(const Value& v, Args, Position, GrowthBudget&) { return v.is(Type); }

template <bool Truth>
bool is_bool(const Value& v, Args, Position, GrowthBudget&) { return v.is(T::Bool) && v.as_bool() == Truth; }

// Booleans count as numbers, as in Python.
bool number(const Value& v, Args, Position, GrowthBudget&) { return v.is_number() || v.is(T::Bool); }
bool sequence(const Value& v, Args, Position, GrowthBudget&) { return v.is(T::Text) || v.is(T::List); }

// Only None, empty text and empty lists count; a number, even zero, or false is never empty.
bool empty(const Value& v, Args, Position, GrowthBudget&) {
    return v.is(T::None) || (v.is(T::Text) && v.as_text().empty()) || (v.is(T::List) && v.as_list().empty());
}

// Turns a boolean into 0 or 1; any other non-number throws TemplateError naming the test.
double numeric(const Value& v, const char* test, Position at) {
    if (v.is_number()) return v.as_number();
    if (v.is(T::Bool)) return v.as_bool();
    throw TemplateError(at, std::string("测试 '") + test + "' 需要数字，而不是" + std::string(v.type_name()));
}

// Python's remainder: it takes the divisor's sign.
double remainder_of(double a, double b) {
    // fmod keeps the dividend's sign, so this shifts it: fmod(-7, 3) = -1, signs differ from 3,
    // giving 2; fmod(7, -3) = 1 becomes -2.
    double r = std::fmod(a, b);
    if (r != 0 && (r < 0) != (b < 0)) r += b;
    return r;
}

// value % divisor == 0; integers exactly.
bool divisible(const Value& value, const Value& divisor, const char* test, Position at) {
    const double v = numeric(value, test, at), d = numeric(divisor, test, at);
    // A zero divisor throws before either path divides.
    if (d == 0) throw TemplateError(at, std::string("测试 '") + test + "' 的除数为零");
    if (value.is(T::Float) || divisor.is(T::Float)) return remainder_of(v, d) == 0;
    const std::int64_t a = value.is(T::Bool) ? value.as_bool() : value.as_int();
    const std::int64_t b = divisor.is(T::Bool) ? divisor.as_bool() : divisor.as_int();
    // Every integer is divisible by -1, and testing it first keeps INT64_MIN % -1, which
    // overflows, from being evaluated.
    return b == -1 || a % b == 0;
}

// value % 2 == 1, so -3 is odd as well.
bool odd(const Value& v, Args, Position at, GrowthBudget&) {
    // Floats use the Python remainder: -3.0 gives 1 and is odd, while 2.5 gives 0.5 and is neither
    // odd nor even.
    if (v.is(T::Float)) return remainder_of(v.as_float(), 2) == 1;
    return !divisible(v, Value::integer(2), "odd", at);
}
bool even(const Value& v, Args, Position at, GrowthBudget&) { return divisible(v, Value::integer(2), "even", at); }
bool divisibleby(const Value& v, Args args, Position at, GrowthBudget&) { return divisible(v, args[0], "divisibleby", at); }

bool equal(const Value& v, Args args, Position at, GrowthBudget& budget) {
    // Text equality reads at most the shorter text, so that length is charged.
    if (v.is(T::Text) && args[0].is(T::Text)) budget.charge_growth(std::min(v.as_text().size(), args[0].as_text().size()), at);
    return v == args[0];
}
bool not_equal(const Value& v, Args args, Position at, GrowthBudget& budget) { return !equal(v, args, at, budget); }

template <bool Before, bool OrEqual>
bool ordered(const Value& v, Args args, Position at, GrowthBudget&) {
    static constexpr const char* kWho = Before ? (OrEqual ? "测试 'le'" : "测试 'lt'") : (OrEqual ? "测试 'ge'" : "测试 'gt'");
    const Value &a = Before ? v : args[0], &b = Before ? args[0] : v;
    // The or-equal forms negate the swapped comparison: 3 le 3 is !(3 < 3), true; ge is !(v <
    // arg).
    return OrEqual ? !less(b, a, true, kWho, at) : less(a, b, true, kWho, at);
}

// value in seq: an item of a list, a part of a text.
bool contained(const Value& v, Args args, Position at, GrowthBudget& budget) {
    const Value& seq = args[0];
    if (seq.is(T::List)) {
        // Lists are charged by item count, texts by the searched text's length; any other pairing,
        // such as a number in a text, throws.
        budget.charge_growth(seq.as_list().size(), at);
        for (const Value& item : seq.as_list())
            if (item == v) return true;
        return false;
    }
    if (seq.is(T::Text) && v.is(T::Text)) {
        budget.charge_growth(seq.as_text().size(), at);
        return seq.as_text().find(v.as_text()) != std::string_view::npos;
    }
    throw TemplateError(at, "测试 'in' 无法在" + std::string(seq.type_name()) + "中查找" + std::string(v.type_name()));
}

// Python's identity: the same entity or list; plain values of the same type and value.
bool sameas(const Value& v, Args args, Position, GrowthBudget&) {
    const Value& other = args[0];
    // Differing types are never the same, so 1 sameas 1.0 is false; lists match only by shared
    // storage, not equal contents.
    if (v.type() != other.type()) return false;
    if (v.is(T::List)) return v.list_ptr() == other.list_ptr();
    return v == other;
}

// Functions that read args[0] do not check the argument count themselves, so their entries must
// keep 1 in both count columns. Names such as eq, equalto and == share one function.
constexpr TestInfo kTests[] = {
    {"defined", 0, 0, &defined, true},
    {"undefined", 0, 0, &undefined, true},
    {"none", 0, 0, &of_type<T::None>},
    {"boolean", 0, 0, &of_type<T::Bool>},
    {"true", 0, 0, &is_bool<true>},
    {"false", 0, 0, &is_bool<false>},
    {"string", 0, 0, &of_type<T::Text>},
    {"number", 0, 0, &number},
    {"integer", 0, 0, &of_type<T::Int>},
    {"float", 0, 0, &of_type<T::Float>},
    {"sequence", 0, 0, &sequence},
    {"iterable", 0, 0, &sequence},
    {"empty", 0, 0, &empty},
    {"odd", 0, 0, &odd},
    {"even", 0, 0, &even},
    {"divisibleby", 1, 1, &divisibleby},
    {"eq", 1, 1, &equal},
    {"equalto", 1, 1, &equal},
    {"==", 1, 1, &equal},
    {"ne", 1, 1, &not_equal},
    {"!=", 1, 1, &not_equal},
    {"lt", 1, 1, &ordered<true, false>},
    {"lessthan", 1, 1, &ordered<true, false>},
    {"<", 1, 1, &ordered<true, false>},
    {"le", 1, 1, &ordered<true, true>},
    {"<=", 1, 1, &ordered<true, true>},
    {"gt", 1, 1, &ordered<false, false>},
    {"greaterthan", 1, 1, &ordered<false, false>},
    {">", 1, 1, &ordered<false, false>},
    {"ge", 1, 1, &ordered<false, true>},
    {">=", 1, 1, &ordered<false, true>},
    {"in", 1, 1, &contained},
    {"sameas", 1, 1, &sameas},
};

}  // namespace

// Scans linearly, returning the first entry with that name or null; the pointer refers to static
// storage.
const TestInfo* find_test(std::string_view name) {
    for (const TestInfo& t : kTests)
        if (t.name == name) return &t;
    return nullptr;
}

}  // namespace velmora::mapengine
