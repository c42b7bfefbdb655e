// The values templates compute with: none, booleans, 64-bit integers, floating-point
// numbers, texts (UTF-8), lists, subjects (model entities with named attributes), macros and
// loop states.
#pragma once

#include <cstdint>
#include <utility>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::mapengine {

class Subject;
struct MacroDefinition;
struct LoopState;
class Value;

using ValueList = std::vector<Value>;
using ListPtr = std::shared_ptr<const ValueList>;

// Small and cheap to copy: scalars and pointers inline, texts and lists in a
// reference-counted block (not atomic: a value belongs to one rendering thread), or in an
// arena that outlives them.
class Value {
public:
    enum class Type : std::uint8_t { Undefined, None, Bool, Int, Float, Text, List, Subject, Macro, Loop };

    Value() = default;  // none
    Value(const Value& o) : type_(o.type_), pinned_(o.pinned_), int_(o.int_), block_(o.block_) { retain(); }
    Value(Value&& o) noexcept : type_(o.type_), pinned_(o.pinned_), int_(o.int_), block_(o.block_) {
        o.type_ = Type::None;
        o.block_ = nullptr;
    }
    Value& operator=(const Value& o) {
        Value copy(o);
        swap(copy);
        return *this;
    }
    Value& operator=(Value&& o) noexcept {
        Value moved(std::move(o));
        swap(moved);
        return *this;
    }
    ~Value() { release(); }

    static Value undefined() { return Value(Type::Undefined); }
    static Value boolean(bool b) { return scalar(Type::Bool, b); }
    static Value integer(std::int64_t i) { return scalar(Type::Int, i); }
    static Value floating(double d) {
        Value v(Type::Float);
        v.float_ = d;
        return v;
    }
    static Value text(std::string_view s);
    // A text of size bytes that the caller writes into *data before using the value.
    static Value text_buffer(std::size_t size, char** data);
    // The same, kept in arena instead of the heap: the text is never freed by its values, so
    // every copy of it must be gone before the arena is.
    static Value text_buffer(std::pmr::memory_resource& arena, std::size_t size, char** data);
    static Value list(ListPtr l);
    static Value subject(Subject* s) { return pointer(Type::Subject, s); }
    static Value macro(const MacroDefinition* m) { return pointer(Type::Macro, m); }
    static Value loop(const LoopState* l) { return pointer(Type::Loop, l); }

    Type type() const { return type_; }
    bool is(Type t) const { return type_ == t; }
    bool is_defined() const { return type_ != Type::Undefined; }

    bool as_bool() const { return int_ != 0; }
    std::int64_t as_int() const { return int_; }
    double as_float() const { return float_; }
    bool is_number() const { return type_ == Type::Int || type_ == Type::Float; }
    // An integer or a floating-point number as a double.
    double as_number() const { return type_ == Type::Float ? float_ : static_cast<double>(int_); }
    std::string_view as_text() const;
    const ValueList& as_list() const { return *list_ptr(); }
    // 1 for a list of plain values, one more for each level of lists inside it.
    std::size_t list_depth() const;
    const ListPtr& list_ptr() const;
    Subject* as_subject() const { return const_cast<Subject*>(static_cast<const Subject*>(pointer_)); }
    const MacroDefinition* as_macro() const { return static_cast<const MacroDefinition*>(pointer_); }
    const LoopState* as_loop() const { return static_cast<const LoopState*>(pointer_); }

    // Jinja's truth: none, false, 0, empty text and empty list are false.
    bool truthy() const;
    // What writing the value writes: texts as they are, integers in decimal, floating-point
    // numbers as Python prints them (2.0, 0.1, 1e+16), true / false, nothing for none, a
    // subject's name.
    void write_to(std::string& out) const;
    // How many bytes write_to would append; counting stops once it passes cap, so a list that
    // shares its items many times over is measured without being written.
    std::uint64_t written_size(std::uint64_t cap) const;
    std::string to_text() const;
    // "文本", "整数", ... for messages.
    std::string_view type_name() const;

    friend bool operator==(const Value& a, const Value& b);

private:
    struct Block;
    explicit Value(Type t) : type_(t) {}
    static Value scalar(Type t, std::int64_t i) {
        Value v(t);
        v.int_ = i;
        return v;
    }
    static Value pointer(Type t, const void* p) {
        Value v(t);
        v.pointer_ = p;
        return v;
    }
    void swap(Value& o) noexcept {
        std::swap(type_, o.type_);
        std::swap(pinned_, o.pinned_);
        std::swap(int_, o.int_);
        std::swap(block_, o.block_);
    }
    // Texts and lists live in a reference-counted block, unless the block is pinned in an arena.
    bool counted() const { return block_ && !pinned_; }
    void retain() const {
        if (counted()) ++*reinterpret_cast<std::uint32_t*>(block_);
    }
    void release() {
        if (counted()) drop();
    }
    void drop();  // releases the block, freeing it with its last reference

    Type type_ = Type::None;
    bool pinned_ = false;
    union {
        std::int64_t int_ = 0;
        double float_;
        const void* pointer_;  // a subject, macro or loop
    };
    Block* block_ = nullptr;  // a text or a list
};

// Appends d as Python's repr writes it.
void write_float(std::string& out, double d);

}  // namespace velmora::mapengine
