/*
 * Orders template values pairwise. Two integers compare exactly, and any other mix of numbers and
 * booleans compares as doubles. Texts compare by bytes, lowered to ASCII small letters first
 * unless case_sensitive. Lists compare item by item, recursing at the first unequal pair.
 * comparison_key gives the same lowered text for callers that compare keys another way.
 */
#include "components/mapengine/language/value_order.h"

#include <string>

#include "components/mapengine/language/words.h"

namespace velmora::mapengine {

namespace {

bool numeric(const Value& v) { return v.is_number() || v.is(Value::Type::Bool); }
double number(const Value& v) { return v.is(Value::Type::Bool) ? v.as_bool() : v.as_number(); }

}  // namespace

bool less(const Value& a, const Value& b, bool case_sensitive, std::string_view who, Position at) {
    // Integer pairs are handled before the double path so that integers are not rounded through a
    // double.
    if (a.is(Value::Type::Int) && b.is(Value::Type::Int)) return a.as_int() < b.as_int();
    // true counts as 1.0 and false as 0.0, so less(true, 2) compares 1.0 < 2.0.
    if (numeric(a) && numeric(b)) return number(a) < number(b);
    if (a.is(Value::Type::Text) && b.is(Value::Type::Text)) {
        if (case_sensitive) return a.as_text() < b.as_text();
        return to_lower(a.as_text()) < to_lower(b.as_text());
    }
    if (a.is(Value::Type::List) && b.is(Value::Type::List)) {
        const ValueList &x = a.as_list(), &y = b.as_list();
        for (std::size_t i = 0; i < x.size() && i < y.size(); ++i)
            if (!(x[i] == y[i])) return less(x[i], y[i], true, who, at);
        // When every shared item is equal, the shorter list comes first, so [1] is before [1, 2].
        return x.size() < y.size();
    }
    throw TemplateError(at, std::string(who) + " 无法比较" + std::string(a.type_name()) + "和" + std::string(b.type_name()) + "的顺序");
}

Value comparison_key(const Value& v, bool case_sensitive) {
    return !case_sensitive && v.is(Value::Type::Text) ? Value::text(to_lower(v.as_text())) : v;
}

}  // namespace velmora::mapengine
