/*
 * Implements the parts of Value that live outside the class body: the blocks that hold texts and
 * lists, writing values as text, measuring that text, truth and equality. Each text or list block
 * is one allocation that starts with a header whose first field is the reference count, so the
 * inline retain in value.h and drop here both reach the count by casting the block pointer. A list
 * block stores its nesting depth in the header's size field and its items in a shared list.
 * write_to and written_size walk values the same way, so a caller can charge for a result before
 * building it.
 */
#include "components/mapengine/language/value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <new>

#include "components/mapengine/language/subject.h"

namespace velmora::mapengine {

// Python's repr of a float: the shortest digits that read back the same number, in positional
// notation for exponents from -4 to 15 (always with a fractional part), else as d.ddde+XX.
void write_float(std::string& out, double d) {
    if (std::isnan(d)) {
        out += "nan";
        return;
    }
    if (std::isinf(d)) {
        out += d < 0 ? "-inf" : "inf";
        return;
    }
    char buffer[64];
    // Scientific format with no precision yields the shortest digits that read back as d; these
    // digits are then rearranged into Python's layout.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    const bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    const std::size_t e = text.find('e');
    std::string digits(text.substr(0, e));
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    int exponent = 0;
    // from_chars does not accept a leading '+', so it is skipped; a '-' is parsed as part of the
    // exponent.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);
    if (negative) out += '-';
    // Example: 0.1 gives "1e-01", so the digits are "1" and the exponent is -1, which writes "0."
    // followed by no zeros and then "1". 123.45 gives digits "12345" and exponent 2, which writes
    // "123.45".
    if (exponent >= -4 && exponent < 16) {
        if (exponent < 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        } else if (static_cast<std::size_t>(exponent) + 1 >= digits.size()) {
            out += digits;
            out.append(static_cast<std::size_t>(exponent) + 1 - digits.size(), '0');
            out += ".0";
        } else {
            out.append(digits, 0, static_cast<std::size_t>(exponent) + 1);
            out += '.';
            out.append(digits, static_cast<std::size_t>(exponent) + 1);
        }
        return;
    }
    // Outside that range, 1e16 gives digits "1" and exponent 16, which writes "1e+16". An exponent
    // below 10 gets a leading zero, as in "1e-05".
    out += digits[0];
    if (digits.size() > 1) {
        out += '.';
        out.append(digits, 1);
    }
    out += exponent < 0 ? "e-" : "e+";
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
}

// One allocation: the header, then for a text its bytes and a terminating zero.
struct Value::Block {
    std::uint32_t refs = 1;  // first, so that values can count references inline
    std::size_t size = 0;
    ListPtr list;  // lists only
    // The text bytes start right after the header. For a list, the same single byte holds only the
    // terminator.
    char* bytes() { return reinterpret_cast<char*>(this + 1); }

    static Block* make(std::size_t text_size) { return init(::operator new(bytes_for(text_size)), text_size); }
    static Block* make_in(std::pmr::memory_resource& arena, std::size_t text_size) {
        // An arena block is never passed to destroy, because values made by text_buffer with an
        // arena are pinned and skip counting.
        return init(arena.allocate(bytes_for(text_size), alignof(Block)), text_size);
    }
    static std::size_t bytes_for(std::size_t text_size) { return sizeof(Block) + text_size + 1; }
    static Block* init(void* memory, std::size_t text_size) {
        // refs starts at 1, which is the reference held by the value that asked for the block.
        auto* b = new (memory) Block;
        b->size = text_size;
        b->bytes()[text_size] = '\0';
        return b;
    }
    static void destroy(Block* b) {
        b->~Block();
        ::operator delete(b);
    }
};

Value Value::text(std::string_view s) {
    char* data = nullptr;
    Value v = text_buffer(s.size(), &data);
    // Copying is skipped for an empty view, whose data pointer may be null; the block still has
    // its terminator.
    if (!s.empty()) std::memcpy(data, s.data(), s.size());
    return v;
}

Value Value::text_buffer(std::size_t size, char** data) {
    Value v(Type::Text);
    v.block_ = Block::make(size);
    *data = v.block_->bytes();
    return v;
}

Value Value::text_buffer(std::pmr::memory_resource& arena, std::size_t size, char** data) {
    Value v(Type::Text);
    v.block_ = Block::make_in(arena, size);
    v.pinned_ = true;  // no value counts or frees it
    *data = v.block_->bytes();
    return v;
}

// A list block keeps its nesting depth where a text block keeps its size.
Value Value::list(ListPtr l) {
    // Example: for [1, [2, [3]]], the list [3] has depth 1 and [2, [3]] has depth 2, so the outer
    // list gets depth 3.
    std::size_t depth = 1;
    for (const Value& item : *l)
        if (item.is(Type::List)) depth = std::max(depth, item.list_depth() + 1);
    Value v(Type::List);
    v.block_ = Block::make(0);
    // The text size field is reused for the depth, so list_depth reads it in constant time.
    v.block_->size = depth;
    v.block_->list = std::move(l);
    return v;
}

std::size_t Value::list_depth() const { return block_->size; }

void Value::drop() {
    static_assert(std::is_standard_layout_v<Block> && offsetof(Block, refs) == 0,
                  "values count references through the block's first member");
    // The static_assert guarantees that the inline retain in value.h and this decrement touch the
    // same counter.
    if (--block_->refs == 0) Block::destroy(block_);
    block_ = nullptr;
}

std::string_view Value::as_text() const { return std::string_view(block_->bytes(), block_->size); }

const ListPtr& Value::list_ptr() const { return block_->list; }

bool Value::truthy() const {
    switch (type()) {
        case Type::Bool: return as_bool();
        case Type::Int: return as_int() != 0;
        case Type::Float: return as_float() != 0.0;
        case Type::Text: return !as_text().empty();
        case Type::List: return !as_list().empty();
        case Type::Subject:
        case Type::Macro:
        case Type::Loop: return true;
        // This covers Undefined and None.
        default: return false;
    }
}

void Value::write_to(std::string& out) const {
    switch (type()) {
        case Type::Text: out += as_text(); return;
        case Type::Int: {
            char digits[24];
            std::int64_t v = as_int();
            // The magnitude is negated in unsigned arithmetic, so INT64_MIN gives
            // 9223372036854775808 without signed overflow. The buffer of 24 bytes fits its 19
            // digits and a sign.
            std::uint64_t u = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
            char* p = digits + sizeof digits;
            do {
                *--p = static_cast<char>('0' + u % 10);
                u /= 10;
            } while (u);
            if (v < 0) *--p = '-';
            out.append(p, static_cast<std::size_t>(digits + sizeof digits - p));
            return;
        }
        case Type::Float: write_float(out, as_float()); return;
        case Type::Bool: out += as_bool() ? "true" : "false"; return;
        case Type::Subject: out += as_subject()->name(); return;
        case Type::List: {
            out += '[';
            bool first = true;
            for (const Value& v : as_list()) {
                if (!first) out += ", ";
                first = false;
                v.write_to(out);
            }
            out += ']';
            return;
        }
        default: return;
    }
}

std::uint64_t Value::written_size(std::uint64_t cap) const {
    switch (type()) {
        case Type::Text: return as_text().size();
        case Type::Int: {
            const std::int64_t v = as_int();
            std::uint64_t u = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
            // A negative number starts at 2 to count its sign.
            std::uint64_t digits = v < 0 ? 2 : 1;
            while (u >= 10) {
                u /= 10;
                ++digits;
            }
            return digits;
        }
        case Type::Float: {
            std::string s;
            // A float's length is found by formatting it, since its digit count depends on the
            // shortest round-trip form.
            write_float(s, as_float());
            return s.size();
        }
        case Type::Bool: return as_bool() ? 4 : 5;
        case Type::Subject: return as_subject()->name().size();
        case Type::List: {
            // The brackets count 2, and each item adds its own size plus 2 for a separator.
            std::uint64_t size = 2;
            for (const Value& v : as_list()) {
                // Once the count exceeds cap, the rest of the items are not visited, so the result
                // is only known to be above cap. Because size is at most cap when it is passed on,
                // cap - size cannot wrap around.
                if (size > cap) break;
                size += v.written_size(cap - size) + 2;
            }
            return size;
        }
        default: return 0;
    }
}

std::string Value::to_text() const {
    // A text is returned from its bytes directly, without going through write_to.
    if (type() == Type::Text) return std::string(as_text());
    std::string s;
    write_to(s);
    return s;
}

std::string_view Value::type_name() const {
    switch (type()) {
        case Type::Undefined: return "未定义的值";
        case Type::None: return "空值";
        case Type::Bool: return "布尔值";
        case Type::Int: return "整数";
        case Type::Float: return "浮点数";
        case Type::Text: return "文本";
        case Type::List: return "列表";
        case Type::Subject: return "实体";
        case Type::Macro: return "宏";
        case Type::Loop: return "循环变量";
    }
    // This is reached only for a Type value outside the enumerators.
    return "值";
}

bool operator==(const Value& a, const Value& b) {
    const auto t = a.type();
    // An Int and a Float compare as doubles, so 1 == 1.0 holds. Bool is not a number here, so true
    // never equals 1.
    if (a.is_number() && b.is_number() && t != b.type()) return a.as_number() == b.as_number();
    if (t != b.type()) return false;
    switch (t) {
        case Value::Type::Undefined:
        case Value::Type::None: return true;
        case Value::Type::Bool: return a.as_bool() == b.as_bool();
        case Value::Type::Int: return a.as_int() == b.as_int();
        case Value::Type::Float: return a.as_float() == b.as_float();
        case Value::Type::Text: return a.as_text() == b.as_text();
        // Lists compare item by item through this same operator. Subjects, macros and loops are
        // equal only when they are the same object.
        case Value::Type::List: return a.as_list() == b.as_list();
        case Value::Type::Subject: return a.as_subject() == b.as_subject();
        case Value::Type::Macro: return a.as_macro() == b.as_macro();
        case Value::Type::Loop: return a.as_loop() == b.as_loop();
    }
    return false;
}

}  // namespace velmora::mapengine
