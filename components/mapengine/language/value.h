// The values templates compute with: none, booleans, 64-bit integers, texts (UTF-8),
// lists, subjects (model entities with named attributes), macros and loop states.
#pragma once

#include <cstdint>
#include <memory>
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

class Value {
public:
    enum class Type { Undefined, None, Bool, Int, Text, List, Subject, Macro, Loop };

    Value() = default;  // none
    static Value undefined() { return Value(Type::Undefined); }
    static Value boolean(bool b) {
        Value v(Type::Bool);
        v.int_ = b;
        return v;
    }
    static Value integer(std::int64_t i) {
        Value v(Type::Int);
        v.int_ = i;
        return v;
    }
    static Value text(std::string s) {
        Value v(Type::Text);
        v.text_ = std::move(s);
        return v;
    }
    // A text that outlives the value (model data, template literals): not copied.
    static Value borrowed(const std::string* s) {
        Value v(Type::Text);
        v.pointer_ = s;
        return v;
    }
    static Value list(ListPtr l) {
        Value v(Type::List);
        v.list_ = std::move(l);
        return v;
    }
    static Value subject(Subject* s) {
        Value v(Type::Subject);
        v.pointer_ = s;
        return v;
    }
    static Value macro(const MacroDefinition* m) {
        Value v(Type::Macro);
        v.pointer_ = m;
        return v;
    }
    static Value loop(const LoopState* l) {
        Value v(Type::Loop);
        v.pointer_ = l;
        return v;
    }

    Type type() const { return type_; }
    bool is(Type t) const { return type_ == t; }
    bool is_defined() const { return type_ != Type::Undefined; }

    bool as_bool() const { return int_ != 0; }
    std::int64_t as_int() const { return int_; }
    std::string_view as_text() const { return pointer_ ? *static_cast<const std::string*>(pointer_) : std::string_view(text_); }
    // The text this value holds itself, or null (a borrowed text or another type).
    const std::string* owned_text() const { return type_ == Type::Text && !pointer_ ? &text_ : nullptr; }
    const ValueList& as_list() const { return *list_; }
    const ListPtr& list_ptr() const { return list_; }
    Subject* as_subject() const { return const_cast<Subject*>(static_cast<const Subject*>(pointer_)); }
    const MacroDefinition* as_macro() const { return static_cast<const MacroDefinition*>(pointer_); }
    const LoopState* as_loop() const { return static_cast<const LoopState*>(pointer_); }

    // Jinja's truth: none, false, 0, empty text and empty list are false.
    bool truthy() const;
    // What writing the value writes: texts as they are, integers in decimal, true / false,
    // nothing for none, a subject's name.
    void write_to(std::string& out) const;
    std::string to_text() const;
    // "text", "integer", ... for messages.
    std::string_view type_name() const;

    friend bool operator==(const Value& a, const Value& b);

private:
    explicit Value(Type t) : type_(t) {}
    Type type_ = Type::None;
    std::int64_t int_ = 0;
    const void* pointer_ = nullptr;  // a borrowed text, subject, macro or loop
    std::string text_;
    ListPtr list_;
};

}  // namespace velmora::mapengine
