/*
 * Implements the list filters of the template language. Most filters read their input through
 * list_of, charge the growth budget for the Values they may create before building anything, and
 * return a new shared, immutable list. Ordering filters derive comparison keys through
 * comparison_key and order them with less. unique turns those keys into hashable texts. Results
 * copy Values out of the input lists rather than modifying them.
 */
#include "components/mapengine/language/list_filters.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_set>

#include "components/mapengine/language/characters.h"
#include "components/mapengine/language/filter_arguments.h"
#include "components/mapengine/language/template_tests.h"
#include "components/mapengine/language/value_order.h"

namespace velmora::mapengine::filters {

void charge_items(GrowthBudget& budget, std::uint64_t count, Position at) {
    // Charges count × sizeof(Value) bytes, saturating to the maximum instead of wrapping when the
    // product would overflow.
    constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max() / sizeof(Value);
    budget.charge_growth(count > kMost ? std::numeric_limits<std::uint64_t>::max() : count * sizeof(Value), at);
}

namespace {

Value list_value(ValueList items) { return Value::list(std::make_shared<const ValueList>(std::move(items))); }

// The item itself, or its attribute when args[i] names one.
Value key_of(const Value& item, Args args, std::size_t i, std::string_view filter, Position at) {
    return given(args, i) ? attribute(item, args[i], filter, at) : item;
}

}  // namespace

Value map_attribute(const Value& input, const Value& name, const Value& fallback, Position at, GrowthBudget& budget) {
    const ValueList& items = list_of(input, "map", at);
    charge_items(budget, items.size(), at);
    ValueList out;
    out.reserve(items.size());
    // fallback is what attribute yields for an item lacking the named attribute.
    for (const Value& item : items) out.push_back(attribute(item, name, "map", at, fallback));
    return list_value(std::move(out));
}

// Sorted by the attribute's comparison key, then runs of equal keys; a group's grouper is the
// attribute of its first item, letter case as it is.
Value groupby(const Value& input, Args args, Position at, GrowthBudget& budget) {
    const ValueList& items = list_of(input, "groupby", at);
    if (!given(args, 0)) throw TemplateError(at, "过滤器 'groupby' 需要参数 'attribute'");
    // Without a default, a missing attribute is passed on as undefined.
    const Value fallback = given(args, 1) ? args[1] : Value::undefined();
    const bool case_sensitive = flag_argument(args, 2, false);
    struct Entry {
        Value key, grouper, item;
    };
    std::vector<Entry> entries;
    entries.reserve(items.size());
    for (const Value& item : items) {
        Value grouper = attribute(item, args[0], "groupby", at, fallback);
        // The key orders and groups the items, while the grouper is what the output shows.
        Value key = comparison_key(grouper, case_sensitive);
        entries.push_back({std::move(key), std::move(grouper), item});
    }
    // A stable sort keeps input order among equal keys, so each group's first entry, and thus its
    // grouper, is its earliest item.
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const Entry& a, const Entry& b) { return less(a.key, b.key, true, "过滤器 'groupby'", at); });
    charge_items(budget, 3 * entries.size(), at);  // each item once, and at most a pair and a list per item
    ValueList groups;
    for (std::size_t start = 0; start < entries.size();) {
        std::size_t end = start + 1;
        while (end < entries.size() && entries[end].key == entries[start].key) ++end;
        ValueList members;
        members.reserve(end - start);
        for (std::size_t i = start; i < end; ++i) members.push_back(entries[i].item);
        groups.push_back(list_value({entries[start].grouper, list_value(std::move(members))}));
        start = end;
    }
    return list_value(std::move(groups));
}

namespace {

template <bool Keep>
Value select_by_attribute(const Value& input, Args args, Position at, GrowthBudget& budget) {
    const char* name = Keep ? "selectattr" : "rejectattr";
    const ValueList& items = list_of(input, name, at);
    const TestInfo* test = nullptr;
    // Arguments after the attribute name and the test name are passed to the test.
    const Args test_args = args.size() > 2 ? args.subspan(2) : Args();
    if (given(args, 1)) {
        if (!args[1].is(Value::Type::Text))
            throw TemplateError(at, std::string("过滤器 '") + name + "' 的参数 'test' 需要测试名，而不是" + std::string(args[1].type_name()));
        const std::string test_name(args[1].as_text());
        test = find_test(test_name);
        if (!test) throw TemplateError(at, "未知的测试 '" + test_name + "'");
        const int n = static_cast<int>(test_args.size());
        // The argument count is checked once, before the loop, against the test's declared range.
        if (n < test->min_args || n > test->max_args)
            throw TemplateError(at, "测试 '" + test_name + "' 接受 " + std::to_string(test->min_args) + " 个参数，而不是 " +
                                        std::to_string(n) + " 个");
    }
    ValueList out;
    for (const Value& item : items) {
        Value v;
        // A missing attribute is undefined to tests that take it (defined, undefined), an error otherwise.
        if (!find_attribute(item, args[0], v)) {
            if (!test || !test->takes_undefined) throw TemplateError(at, std::string("过滤器 '") + name + "' 遇到没有 '" + args[0].to_text() + "' 的项");
            v = Value::undefined();
        }
        // Keep is true for selectattr and false for rejectattr. Without a test, the attribute's
        // truthiness decides.
        if ((test ? test->apply(v, test_args, at, budget) : v.truthy()) == Keep) out.push_back(item);
    }
    return list_value(std::move(out));
}

// Equal keys give equal texts, as Python's set finds them: numbers by value (booleans as 0 and
// 1), texts by their bytes, entities by identity. Lists cannot be keys.
std::string hash_key(const Value& v, Position at) {
    using T = Value::Type;
    char buffer[32];
    switch (v.type()) {
        case T::Bool:
        // Booleans and whole numbers share the "n" prefix, so true, 1 and 1.0 all give "n1" and
        // count as one value.
        case T::Int: return "n" + std::to_string(v.is(T::Bool) ? std::int64_t(v.as_bool()) : v.as_int());
        case T::Float: {
            const double d = v.as_float();
            // The range check keeps the int64 conversion defined. NaN fails d == trunc(d), and
            // infinities fail the range, so both take the "f" form. A value such as 2.5 becomes
            // "f" followed by its float text.
            if (d == std::trunc(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
                return "n" + std::to_string(static_cast<std::int64_t>(d));
            std::string out = "f";
            write_float(out, d);
            return out;
        }
        // The one-letter prefixes keep kinds apart, so the text "1" ("t1") differs from the number
        // 1 ("n1").
        case T::Text: return "t" + std::string(v.as_text());
        case T::List: throw TemplateError(at, "过滤器 'unique' 不能比较列表");
        case T::Subject:
        case T::Macro:
        case T::Loop: {
            const void* p = v.is(T::Subject) ? static_cast<const void*>(v.as_subject())
                          : v.is(T::Macro)   ? static_cast<const void*>(v.as_macro())
                                             : static_cast<const void*>(v.as_loop());
            // Entities, macros and loops are keyed by the bytes of their address, so two values
            // are equal only if they are the same object.
            std::memcpy(buffer, &p, sizeof p);
            return "p" + std::string(buffer, sizeof p);
        }
        // Every remaining type yields "z", so all such values count as one.
        default: return "z";
    }
}

template <bool Largest>
Value extreme(const Value& input, Args args, Position at) {
    const char* name = Largest ? "max" : "min";
    const std::string who = std::string("过滤器 '") + name + "'";
    const ValueList& items = list_of(input, name, at);
    // An empty list gives a default-constructed Value rather than an error.
    if (items.empty()) return {};
    const bool case_sensitive = flag_argument(args, 0, false);
    std::size_t best = 0;
    Value best_key = comparison_key(key_of(items[0], args, 1, name, at), case_sensitive);
    for (std::size_t i = 1; i < items.size(); ++i) {
        Value key = comparison_key(key_of(items[i], args, 1, name, at), case_sensitive);
        // Only a strictly better key replaces the current best, so the first of several equal
        // extremes wins. For example, max of [3, 5, 5] returns the 5 at index 1.
        if (Largest ? less(best_key, key, true, who, at) : less(key, best_key, true, who, at)) {
            best = i;
            best_key = std::move(key);
        }
    }
    return items[best];
}

std::int64_t positive_count(Args args, std::string_view filter, std::string_view param, Position at) {
    // A missing count defaults to 0 and is therefore rejected.
    const std::int64_t n = integer_argument(args, 0, 0, filter, param, at);
    if (n < 1) throw TemplateError(at, "过滤器 '" + std::string(filter) + "' 的参数 '" + std::string(param) + "' 应大于 0");
    return n;
}

}  // namespace

Value selectattr(const Value& input, Args args, Position at, GrowthBudget& budget) {
    return select_by_attribute<true>(input, args, at, budget);
}
Value rejectattr(const Value& input, Args args, Position at, GrowthBudget& budget) {
    return select_by_attribute<false>(input, args, at, budget);
}

Value unique(const Value& input, Args args, Position at, GrowthBudget&) {
    const ValueList& items = list_of(input, "unique", at);
    const bool case_sensitive = flag_argument(args, 0, false);
    std::unordered_set<std::string> seen;
    ValueList out;
    // The first item with each key is kept, in input order.
    for (const Value& item : items)
        if (seen.insert(hash_key(comparison_key(key_of(item, args, 1, "unique", at), case_sensitive), at)).second)
            out.push_back(item);
    return list_value(std::move(out));
}

Value min(const Value& input, Args args, Position at, GrowthBudget&) { return extreme<false>(input, args, at); }
Value max(const Value& input, Args args, Position at, GrowthBudget&) { return extreme<true>(input, args, at); }

Value batch(const Value& input, Args args, Position at, GrowthBudget& budget) {
    const ValueList& items = list_of(input, "batch", at);
    const auto size = static_cast<std::uint64_t>(positive_count(args, "batch", "linecount", at));
    const std::uint64_t rest = items.size() % size;
    const std::uint64_t fill = given(args, 1) && rest ? size - rest : 0;
    // The charge covers every item, the fill values, and at most size/items + 1 rows.
    charge_items(budget, items.size() + fill + items.size() / size + 1, at);
    ValueList out;
    for (std::size_t start = 0; start < items.size();) {
        const std::size_t end = start + static_cast<std::size_t>(std::min<std::uint64_t>(size, items.size() - start));
        ValueList row(items.begin() + static_cast<std::ptrdiff_t>(start), items.begin() + static_cast<std::ptrdiff_t>(end));
        // Only the final row is padded. When the length divides evenly, fill is 0 and nothing
        // changes. For example, 7 items in rows of 3 with fill x give [[1,2,3],[4,5,6],[7,x,x]].
        if (end == items.size()) row.resize(row.size() + static_cast<std::size_t>(fill), given(args, 1) ? args[1] : Value());
        out.push_back(list_value(std::move(row)));
        start = end;
    }
    return list_value(std::move(out));
}

// Jinja's split: every slice gets size / slices items, the first size % slices one more; with
// fill_with the shorter ones are filled up by one.
Value slice(const Value& input, Args args, Position at, GrowthBudget& budget) {
    const ValueList& items = list_of(input, "slice", at);
    const auto slices = static_cast<std::uint64_t>(positive_count(args, "slice", "slices", at));
    // The slice count is capped at 2^60 before doubling, so the product cannot overflow.
    charge_items(budget, items.size() + 2 * std::min<std::uint64_t>(slices, std::uint64_t(1) << 60), at);
    const std::size_t per = items.size() / slices, extra = items.size() % slices;
    ValueList out;
    out.reserve(static_cast<std::size_t>(slices));
    std::size_t start = 0;
    for (std::size_t i = 0; i < slices; ++i) {
        // For 7 items in 3 slices, per is 2 and extra is 1, giving sizes 3, 2 and 2. Asking for
        // more slices than there are items yields empty slices at the end.
        const std::size_t end = start + per + (i < extra);
        ValueList part(items.begin() + static_cast<std::ptrdiff_t>(start), items.begin() + static_cast<std::ptrdiff_t>(end));
        // With a fill value, every slice past the first extra ones gains one item, so all slices
        // end up the same length.
        if (given(args, 1) && i >= extra) part.push_back(args[1]);
        out.push_back(list_value(std::move(part)));
        start = end;
    }
    return list_value(std::move(out));
}

namespace {

std::vector<std::string_view> characters_of(std::string_view s) {
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < s.size();) {
        // Each view covers one whole UTF-8 character and points into s, so s must outlive the
        // result.
        const std::size_t n = character_size(s, i);
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace

Value list(const Value& input, Args, Position at, GrowthBudget& budget) {
    // A list is returned as the same shared value, not copied.
    if (input.is(Value::Type::List)) return input;
    if (!input.is(Value::Type::Text)) throw TemplateError(at, "过滤器 'list' 需要文本或列表，而不是" + std::string(input.type_name()));
    charge_items(budget, character_count(input.as_text()), at);
    ValueList out;
    // Splits by characters, so a multi-byte character stays one item.
    for (std::string_view c : characters_of(input.as_text())) out.push_back(Value::text(c));
    return list_value(std::move(out));
}

Value reverse(const Value& input, Args, Position at, GrowthBudget&) {
    if (input.is(Value::Type::List)) return list_value(ValueList(input.as_list().rbegin(), input.as_list().rend()));
    if (!input.is(Value::Type::Text)) throw TemplateError(at, "过滤器 'reverse' 需要文本或列表，而不是" + std::string(input.type_name()));
    const std::vector<std::string_view> characters = characters_of(input.as_text());
    std::string out;
    out.reserve(input.as_text().size());
    // Appending the characters in reverse keeps each multi-byte UTF-8 sequence in its byte order.
    for (auto c = characters.rbegin(); c != characters.rend(); ++c) out += *c;
    return Value::text(out);
}

}  // namespace velmora::mapengine::filters
