/*
 * Helpers that filters use to read their input and arguments. given decides whether an argument
 * falls back to its default, and the typed readers convert an argument or reject it with a
 * TemplateError naming the filter. find_attribute walks a dotted path one step at a time, each
 * step choosing between a list index and an entity attribute. attribute adds the fallback or the
 * error on top of find_attribute.
 */
#include "components/mapengine/language/filter_arguments.h"

#include <algorithm>

#include "components/mapengine/language/subject.h"

namespace velmora::mapengine {

// An index past the end counts as not given, so filters may read optional arguments that the call
// left off.
bool given(Args args, std::size_t i) { return i < args.size() && args[i].is_defined() && !args[i].is(Value::Type::None); }

const ValueList& list_of(const Value& v, std::string_view filter, Position at) {
    if (!v.is(Value::Type::List))
        throw TemplateError(at, "过滤器 '" + std::string(filter) + "' 需要列表，而不是" + std::string(v.type_name()));
    return v.as_list();
}

namespace {

// One step of an attribute path: a list's item for digits, else an entity's attribute.
bool step(const Value& from, std::string_view part, Value& out) {
    // Only a non-empty run of ASCII digits indexes; leading zeros are allowed, so "007" reads as
    // 7.
    const bool digits = !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (from.is(Value::Type::List) && digits) {
        std::size_t index = 0;
        for (char c : part) {
            index = index * 10 + static_cast<std::size_t>(c - '0');
            // Checked after each digit, so the index stays below the list size before the next
            // multiplication and cannot overflow; "12" on a five-item list fails at 12.
            if (index >= from.as_list().size()) return false;
        }
        out = from.as_list()[index];
        return true;
    }
    // Digits on an entity, or a non-digit part on a list, go to the attribute lookup, which only
    // an entity can satisfy.
    return from.is(Value::Type::Subject) && from.as_subject()->attribute(part, out);
}

}  // namespace

bool find_attribute(const Value& item, const Value& name, Value& out) {
    // An integer name indexes a list directly; a negative one, or one at or past the end, counts
    // as missing.
    if (name.is(Value::Type::Int)) {
        if (!item.is(Value::Type::List) || name.as_int() < 0 ||
            static_cast<std::uint64_t>(name.as_int()) >= item.as_list().size())
            return false;
        out = item.as_list()[static_cast<std::size_t>(name.as_int())];
        return true;
    }
    if (!name.is(Value::Type::Text)) return false;
    const std::string_view path = name.as_text();
    Value at = item;
    for (std::size_t start = 0;;) {
        const std::size_t dot = std::min(path.find('.', start), path.size());
        // An empty part, from "a..b" or a trailing dot, is not digits and is looked up as an empty
        // attribute name.
        if (!step(at, path.substr(start, dot - start), out)) return false;
        if (dot == path.size()) return true;
        // out holds the last step's value, which becomes the start of the next step; on success it
        // is the end of the path.
        at = out;
        start = dot + 1;
    }
}

Value attribute(const Value& item, const Value& name, std::string_view filter, Position at, const Value& fallback) {
    Value out;
    if (find_attribute(item, name, out)) return out;
    if (fallback.is_defined()) return fallback;
    throw TemplateError(at, "过滤器 '" + std::string(filter) + "' 遇到没有 '" + name.to_text() + "' 的项");
}

std::int64_t integer_argument(Args args, std::size_t i, std::int64_t fallback, std::string_view filter,
                              std::string_view param, Position at) {
    if (!given(args, i)) return fallback;
    // A floating-point or text argument is an error rather than being converted.
    if (!args[i].is(Value::Type::Int))
        throw TemplateError(at, "过滤器 '" + std::string(filter) + "' 的参数 '" + std::string(param) + "' 需要整数，而不是" +
                                    std::string(args[i].type_name()));
    return args[i].as_int();
}

bool flag_argument(Args args, std::size_t i, bool fallback) { return given(args, i) ? args[i].truthy() : fallback; }

std::string text_argument(Args args, std::size_t i, std::string_view fallback) {
    return given(args, i) ? args[i].to_text() : std::string(fallback);
}

}  // namespace velmora::mapengine
