/*
 * Converts a template value to JSON text in two passes over the same value. A JsonWriter with no
 * output string only counts bytes, and that count is charged to the growth budget. A second
 * JsonWriter then appends into a string reserved to exactly that size. The writer recurses through
 * lists, passing a depth that sets indentation, and escapes texts one code point at a time.
 * Counting stops descending once the count passes a cap, so the first pass stays bounded even for
 * an enormous value.
 */
#include "components/mapengine/language/json_filter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "components/mapengine/language/characters.h"
#include "components/mapengine/language/filter_arguments.h"
#include "components/mapengine/language/subject.h"

namespace velmora::mapengine::filters {

namespace {

using T = Value::Type;

// Writes JSON into a text, or, with out null, only counts its bytes (stopping past `cap`).
class JsonWriter {
public:
    // A null out means count-only mode. indent is repeated once per depth level, and only when
    // indented is true.
    JsonWriter(std::string* out, std::string_view indent, bool indented) : out_(out), indent_(indent), indented_(indented) {}

    std::uint64_t size() const { return size_; }

    void value(const Value& v, std::size_t depth, Position at) {
        // Past the cap, the walk stops adding work. This matters mainly in counting mode, where
        // nothing is stored.
        if (size_ > kCap) return;
        switch (v.type()) {
            case T::None: return put("null");
            case T::Bool: return put(v.as_bool() ? "true" : "false");
            case T::Int: {
                std::string s;
                v.write_to(s);
                return put(s);
            }
            case T::Float: {
                const double d = v.as_float();
                // NaN and the infinities are written as the bare words Python's json.dumps uses,
                // which are not standard JSON.
                if (std::isnan(d)) return put("NaN");
                if (std::isinf(d)) return put(d < 0 ? "-Infinity" : "Infinity");
                std::string s;
                write_float(s, d);
                return put(s);
            }
            case T::Text: return text(v.as_text());
            case T::Subject: return text(v.as_subject()->name());
            case T::List: return list(v.as_list(), depth, at);
            // Any other type, such as a macro or loop, has no JSON form and is rejected.
            default: throw TemplateError(at, "过滤器 'tojson' 无法把" + std::string(v.type_name()) + "写成 JSON");
        }
    }

private:
    // The cap is far below the uint64 limit, which leaves room for the small additions made after
    // it is crossed.
    static constexpr std::uint64_t kCap = std::uint64_t(1) << 62;

    void put(std::string_view s) {
        size_ += s.size();
        if (out_) *out_ += s;
    }

    void line_break(std::size_t depth) {
        put("\n");
        for (std::size_t i = 0; i < depth; ++i) put(indent_);
    }

    // An empty list is "[]" even when indented. Otherwise, [1, 2] is written "[1, 2]" flat, and
    // with an indent of two blanks it becomes "[\n  1,\n  2\n]".
    void list(const ValueList& items, std::size_t depth, Position at) {
        if (items.empty()) return put("[]");
        put("[");
        for (std::size_t i = 0; i < items.size() && size_ <= kCap; ++i) {
            if (i) put(indented_ ? "," : ", ");
            if (indented_) line_break(depth + 1);
            value(items[i], depth + 1, at);
        }
        if (indented_) line_break(depth);
        put("]");
    }

    // Python's json.dumps (ensure_ascii) and then Jinja's escapes of < > & '.
    void text(std::string_view s) {
        put("\"");
        // Steps by the byte length of each UTF-8 character, so c is a whole code point.
        for (std::size_t i = 0; i < s.size(); i += character_size(s, i)) {
            const char32_t c = code_point_at(s, i);
            switch (c) {
                case '"': put("\\\""); continue;
                case '\\': put("\\\\"); continue;
                case '\n': put("\\n"); continue;
                case '\r': put("\\r"); continue;
                case '\t': put("\\t"); continue;
                case '\b': put("\\b"); continue;
                case '\f': put("\\f"); continue;
                default: break;
            }
            if (c >= 0x20 && c < 0x7F && c != '<' && c != '>' && c != '&' && c != '\'') {
                const char plain = static_cast<char>(c);
                put(std::string_view(&plain, 1));
            } else if (c >= 0x10000) {
                escape(0xD800 + ((c - 0x10000) >> 10));
                escape(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                escape(c);
            }
        }
        put("\"");
    }

    void escape(char32_t unit) {
        static constexpr char kHex[] = "0123456789abcdef";
        const char s[6] = {'\\', 'u', kHex[(unit >> 12) & 15], kHex[(unit >> 8) & 15], kHex[(unit >> 4) & 15], kHex[unit & 15]};
        put(std::string_view(s, 6));
    }

    std::string* out_;
    std::string_view indent_;
    bool indented_;
    std::uint64_t size_ = 0;
};

}  // namespace

Value tojson(const Value& input, Args args, Position at, GrowthBudget& budget) {
    std::string indent;
    // A text indent is used as given, and a number becomes that many blanks. An indent of 0 or
    // less still puts items on their own lines, just with no blanks, as in Python.
    const bool indented = given(args, 0);
    if (indented && args[0].is(T::Text)) indent = std::string(args[0].as_text());
    else if (indented && args[0].is(T::Int) && args[0].as_int() <= 1000)
        indent.assign(static_cast<std::size_t>(std::max<std::int64_t>(args[0].as_int(), 0)), ' ');  // Python: fewer than none is none
    else if (indented) throw TemplateError(at, "过滤器 'tojson' 的参数 'indent' 需要文本或不超过 1000 的空格数");
    JsonWriter counter(nullptr, indent, indented);
    counter.value(input, 0, at);
    // Charged before anything is allocated, so an oversized result is refused before it is built.
    budget.charge_growth(counter.size(), at);
    std::string out;
    out.reserve(static_cast<std::size_t>(counter.size()));
    JsonWriter writer(&out, indent, indented);
    writer.value(input, 0, at);
    return Value::text(out);
}

}  // namespace velmora::mapengine::filters
