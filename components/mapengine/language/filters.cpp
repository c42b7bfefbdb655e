/*
 * Implements the template filters and the single table, kFilters, through which find_filter
 * resolves a filter name to its argument limits, its function and an optional append form. Every
 * filter takes the input value, the positional arguments, the position for errors and the growth
 * budget. Filters that can build large text, such as replace and join, compute the result's size
 * and charge it before building. The list, number, format, text and JSON filters come from their
 * own files; this one holds the text-style wrappers and the simpler list and conversion filters.
 */
#include "components/mapengine/language/filters.h"

#include <algorithm>
#include <charconv>

#include "components/mapengine/language/filter_arguments.h"
#include "components/mapengine/language/format_filter.h"
#include "components/mapengine/language/json_filter.h"
#include "components/mapengine/language/list_filters.h"
#include "components/mapengine/language/number_filters.h"
#include "components/mapengine/language/subject.h"
#include "components/mapengine/language/text_filters.h"
#include "components/mapengine/language/value_order.h"
#include "components/mapengine/language/words.h"

namespace velmora::mapengine {

namespace {

std::string text_of(const Value& v) { return v.to_text(); }

// Adapts append_identifier to the AppendFunction signature, with one instance per identifier
// style.
template <IdentifierStyle Style>
void append_style(std::string& out, std::string_view text) {
    append_identifier(out, text, Style);
}

// Wraps a text conversion as a filter: a text input is passed as it is, and any other value is
// first written as text.
template <std::string (*Convert)(std::string_view)>
Value text_filter(const Value& input, Args, Position, GrowthBudget&) {
    return Value::text(input.is(Value::Type::Text) ? Convert(input.as_text()) : Convert(text_of(input)));
}

// The first character is the lead byte and the continuation bytes after it.
std::string_view first_character(std::string_view s) {
    std::size_t n = 1;
    while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) ++n;
    return s.substr(0, std::min(n, s.size()));
}

Value replace(const Value& input, Args args, Position at, GrowthBudget& budget) {
    std::string s = text_of(input);
    const std::string from = text_of(args[0]), to = text_of(args[1]);
    // An empty search text would match everywhere, so the input comes back unchanged.
    if (from.empty()) return Value::text(std::move(s));
    std::uint64_t hits = 0;
    // Counts the same non-overlapping matches that the building loop finds, so the charged size is
    // the output's exact size; "aaa" with "aa" replaced by "b" has one hit and charges 2.
    for (std::size_t hit = s.find(from); hit != std::string::npos; hit = s.find(from, hit + from.size())) ++hits;
    budget.charge_growth(s.size() - hits * from.size() + hits * to.size(), at);
    std::string out;
    std::size_t pos = 0;
    for (std::size_t hit; (hit = s.find(from, pos)) != std::string::npos; pos = hit + from.size()) {
        out.append(s, pos, hit - pos);
        out += to;
    }
    out.append(s, pos);
    return Value::text(std::move(out));
}

Value length(const Value& input, Args, Position at, GrowthBudget&) {
    if (input.is(Value::Type::List)) return Value::integer(static_cast<std::int64_t>(input.as_list().size()));
    if (!input.is(Value::Type::Text)) throw TemplateError(at, "过滤器 'length' 需要文本或列表");
    std::int64_t n = 0;
    // Counts characters the way character_count does, by the bytes that are not UTF-8 continuation
    // bytes.
    for (unsigned char c : input.as_text()) n += (c & 0xC0) != 0x80;
    return Value::integer(n);
}

Value first_or_last(const Value& input, bool last, Position at) {
    if (input.is(Value::Type::Text)) {
        std::string_view s = input.as_text();
        if (s.empty()) return Value::text({});
        if (!last) return Value::text(std::string(first_character(s)));
        std::size_t i = s.size() - 1;
        while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
        return Value::text(std::string(s.substr(i)));
    }
    const ValueList& l = list_of(input, last ? "last" : "first", at);
    // An empty list gives a default Value rather than an error.
    if (l.empty()) return {};
    return last ? l.back() : l.front();
}

Value first(const Value& input, Args, Position at, GrowthBudget&) { return first_or_last(input, false, at); }
Value last(const Value& input, Args, Position at, GrowthBudget&) { return first_or_last(input, true, at); }

// join(d='', attribute): the items (or their attribute) written one after another, d between.
Value join(const Value& input, Args args, Position at, GrowthBudget& budget) {
    const std::string sep = given(args, 0) ? text_of(args[0]) : std::string();
    // With an attribute, each item is first replaced by that attribute, through the same mapping
    // that map(attribute=...) uses.
    const Value items = given(args, 1) ? filters::map_attribute(input, args[1], Value::undefined(), at, budget) : input;
    const ValueList& list = list_of(items, "join", at);
    // The size is summed before building: first the separators, then each item's written size
    // capped at 2^62. The loop stops once the sum passes 2^62, which keeps it within 64 bits.
    std::uint64_t size = list.empty() ? 0 : sep.size() * (list.size() - 1);
    for (const Value& v : list) {
        if (size > (std::uint64_t(1) << 62)) break;
        size += v.written_size(std::uint64_t(1) << 62);
    }
    budget.charge_growth(size, at);
    std::string out;
    bool first_item = true;
    for (const Value& v : list) {
        if (!first_item) out += sep;
        first_item = false;
        v.write_to(out);
    }
    return Value::text(std::move(out));
}

// Undefined, none and empty text take the default, so a missing type mapping can fall back.
Value default_value(const Value& input, Args args, Position, GrowthBudget&) {
    // takes_undefined in the table lets an undefined input reach this point.
    const bool missing = !input.is_defined() || input.is(Value::Type::None) ||
                         (input.is(Value::Type::Text) && input.as_text().empty());
    return missing ? args[0] : input;
}

// map(MapName): a property's type in that property map; map(attribute=name, default=v):
// Jinja's list of each item's attribute.
Value map(const Value& input, Args args, Position at, GrowthBudget& budget) {
    // A given attribute selects Jinja's form; a map name given alongside it is an error.
    if (given(args, 1)) {
        if (given(args, 0)) throw TemplateError(at, "过滤器 'map' 不能同时给出映射名称和 'attribute'");
        return filters::map_attribute(input, args[1], given(args, 2) ? args[2] : Value::undefined(), at, budget);
    }
    Value out;
    // A text map name is used in place; any other value is written as text into other_name, which
    // keeps that text alive for the call below.
    const bool named_by_text = given(args, 0) && args[0].is(Value::Type::Text);
    const std::string other_name = given(args, 0) && !named_by_text ? text_of(args[0]) : std::string();
    // The map-name form fails when the name is missing, when a default is given, when the input is
    // not an entity, or when the entity has no type in that map.
    if (!given(args, 0) || given(args, 2) || !input.is(Value::Type::Subject) ||
        !input.as_subject()->mapped_type(named_by_text ? args[0].as_text() : std::string_view(other_name), out))
        throw TemplateError(at, "过滤器 'map' 需要一个属性和映射规则中属性映射的名称");
    return out;
}

// sort(attribute, reverse=false, case_sensitive=false): ours takes the attribute first.
Value sort(const Value& input, Args args, Position at, GrowthBudget&) {
    // Sorts a copy held by a new shared list; the input list is not changed.
    auto items = std::make_shared<ValueList>(list_of(input, "sort", at));
    const bool reverse = given(args, 1) && args[1].truthy();
    const bool case_sensitive = given(args, 2) && args[2].truthy();
    std::vector<std::pair<Value, Value>> keyed;
    keyed.reserve(items->size());
    // Each item is paired with its sort key: its attribute when one is given, else the item
    // itself. A missing attribute throws.
    for (const Value& v : *items) keyed.emplace_back(given(args, 0) ? attribute(v, args[0], "sort", at) : v, v);
    // reverse swaps the comparison instead of reversing the result afterwards, so with the stable
    // sort, items with equal keys keep their input order either way.
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
        return reverse ? less(b.first, a.first, case_sensitive, "过滤器 'sort'", at)
                       : less(a.first, b.first, case_sensitive, "过滤器 'sort'", at);
    });
    for (std::size_t i = 0; i < keyed.size(); ++i) (*items)[i] = keyed[i].second;
    return Value::list(std::move(items));
}

template <bool Keep>
Value select(const Value& input, Args args, Position at, GrowthBudget&) {
    auto items = std::make_shared<ValueList>();
    const char* name = Keep ? "select" : "reject";
    for (const Value& v : list_of(input, name, at))
        if (attribute(v, args[0], name, at).truthy() == Keep) items->push_back(v);
    return Value::list(std::move(items));
}

Value string(const Value& input, Args, Position, GrowthBudget&) { return Value::text(text_of(input)); }

// Like Jinja: a text that is no number gives 0, a floating-point number is cut to its integer
// part; a number beyond 64 bits is an error rather than a wrong value.
Value integer(const Value& input, Args, Position at, GrowthBudget&) {
    // The error is built in a lambda, so its message is made only when a value is out of range.
    const auto too_large = [&] { return TemplateError(at, "过滤器 'int': " + text_of(input) + " 超出 64 位整数的范围"); };
    const auto truncated = [&](double d) {
        // The bounds are exactly -2^63 and 2^63; the negated comparison also rejects NaN.
        if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) throw too_large();
        return Value::integer(static_cast<std::int64_t>(d));
    };
    if (input.is(Value::Type::Int)) return input;
    if (input.is(Value::Type::Bool)) return Value::integer(input.as_bool());
    if (input.is(Value::Type::Float)) return truncated(input.as_float());
    if (!input.is(Value::Type::Text)) return Value::integer(0);
    const std::string s = trim(input.as_text());
    // A leading '+' is skipped, since from_chars does not accept one.
    const char* begin = s.data() + (!s.empty() && s[0] == '+');
    const char* end = s.data() + s.size();
    std::int64_t v = 0;
    // The text is tried as an integer first, so "12" gives 12. "1.9" and "1e3" stop early and fall
    // through to the floating-point parse, giving 1 and 1000.
    auto [p, ec] = std::from_chars(begin, end, v);
    // Only a fully consumed integer that overflows is an error; a text that merely starts with
    // digits does not reach it.
    if (p == end && ec == std::errc::result_out_of_range) throw too_large();
    if (p == end && ec == std::errc()) return Value::integer(v);
    double d = 0;
    auto [q, ec2] = std::from_chars(begin, end, d);
    if (q == end && ec2 == std::errc()) return truncated(d);
    // Text that is neither form, such as "abc" or "12px", gives 0.
    return Value::integer(0);
}

// A floating-point number, 0.0 for a text that is no number.
Value floating(const Value& input, Args, Position, GrowthBudget&) {
    // is_number covers integers and floating-point values alike.
    if (input.is_number()) return Value::floating(input.as_number());
    if (input.is(Value::Type::Bool)) return Value::floating(input.as_bool());
    if (!input.is(Value::Type::Text)) return Value::floating(0);
    const std::string s = trim(input.as_text());
    double d = 0;
    const char* begin = s.data() + (!s.empty() && s[0] == '+');
    auto [p, ec] = std::from_chars(begin, s.data() + s.size(), d);
    // A partly numeric text such as "2.5kg" gives 0.0, not 2.5.
    return Value::floating(ec == std::errc() && p == s.data() + s.size() ? d : 0.0);
}

// Each entry gives the name, the minimum and maximum argument counts, the function, whether an
// undefined input is allowed, the append form and the parameter names for keywords. Only the
// identifier-style filters have an append form, and default alone takes undefined input. Entries
// without names, such as selectattr and format, name no parameters.
constexpr FilterInfo kFilters[] = {
    {"upper", 0, 0, &text_filter<to_upper>},
    {"lower", 0, 0, &text_filter<to_lower>},
    {"pascal", 0, 0, &text_filter<to_pascal>, false, &append_style<IdentifierStyle::Pascal>},
    {"camel", 0, 0, &text_filter<to_camel>, false, &append_style<IdentifierStyle::Camel>},
    {"snake", 0, 0, &text_filter<to_snake>, false, &append_style<IdentifierStyle::Snake>},
    {"kebab", 0, 0, &text_filter<to_kebab>, false, &append_style<IdentifierStyle::Kebab>},
    {"constant", 0, 0, &text_filter<to_constant>, false, &append_style<IdentifierStyle::Constant>},
    {"capitalize", 0, 0, &text_filter<capitalize>},
    {"title", 0, 0, &text_filter<title_case>},
    {"trim", 0, 0, &text_filter<trim>},
    {"plural", 0, 0, &text_filter<plural>},
    {"singular", 0, 0, &text_filter<singular>},
    {"replace", 2, 2, &replace},
    {"length", 0, 0, &length},
    {"first", 0, 0, &first},
    {"last", 0, 0, &last},
    {"join", 0, 2, &join, false, nullptr, {"d", "attribute"}},
    {"default", 1, 1, &default_value, true},
    {"map", 1, 3, &map, false, nullptr, {"MapName", "attribute", "default"}},
    {"indent", 0, 3, &filters::indent, false, nullptr, {"width", "first", "blank"}},
    {"sort", 0, 3, &sort, false, nullptr, {"attribute", "reverse", "case_sensitive"}},
    {"select", 1, 1, &select<true>},
    {"reject", 1, 1, &select<false>},
    {"string", 0, 0, &string},
    {"int", 0, 0, &integer},
    {"float", 0, 0, &floating},
    {"groupby", 1, 3, &filters::groupby, false, nullptr, {"attribute", "default", "case_sensitive"}},
    {"selectattr", 1, 3, &filters::selectattr},
    {"rejectattr", 1, 3, &filters::rejectattr},
    {"unique", 0, 2, &filters::unique, false, nullptr, {"case_sensitive", "attribute"}},
    {"min", 0, 2, &filters::min, false, nullptr, {"case_sensitive", "attribute"}},
    {"max", 0, 2, &filters::max, false, nullptr, {"case_sensitive", "attribute"}},
    {"sum", 0, 2, &filters::sum, false, nullptr, {"attribute", "start"}},
    {"batch", 1, 2, &filters::batch, false, nullptr, {"linecount", "fill_with"}},
    {"slice", 1, 2, &filters::slice, false, nullptr, {"slices", "fill_with"}},
    {"list", 0, 0, &filters::list},
    {"reverse", 0, 0, &filters::reverse},
    {"center", 0, 1, &filters::center, false, nullptr, {"width"}},
    {"wordwrap", 0, 4, &filters::wordwrap, false, nullptr, {"width", "break_long_words", "wrapstring", "break_on_hyphens"}},
    {"truncate", 0, 4, &filters::truncate, false, nullptr, {"length", "killwords", "end", "leeway"}},
    {"format", 0, 4, &filters::format},
    {"round", 0, 2, &filters::round, false, nullptr, {"precision", "method"}},
    {"abs", 0, 0, &filters::abs},
    {"tojson", 0, 1, &filters::tojson, false, nullptr, {"indent"}},
};

}  // namespace

// Checked at compile time: no entry may accept more arguments than kMaxFilterArgs, which is also
// the size of the params array.
static_assert([] {
    for (const FilterInfo& f : kFilters)
        if (f.max_args > static_cast<int>(kMaxFilterArgs)) return false;
    return true;
}());

const FilterInfo* find_filter(std::string_view name) {
    // A linear search of the table by exact name; an unknown name gives null.
    for (const FilterInfo& f : kFilters)
        if (f.name == name) return &f;
    return nullptr;
}

}  // namespace velmora::mapengine
