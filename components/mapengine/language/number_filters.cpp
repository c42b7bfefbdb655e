/*
 * Implements the sum, round and abs filters over template values, treating booleans as the
 * integers 0 and 1. Integer arithmetic is checked for 64-bit overflow and reported as a template
 * error instead of wrapping. Once a floating-point number takes part, the result is floating.
 * round's 'common' method rounds halves to even on the exact binary value, using printf's exact
 * decimal output for doubles and remainder arithmetic for integers.
 */
#include "components/mapengine/language/number_filters.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "components/mapengine/language/filter_arguments.h"

namespace velmora::mapengine::filters {

namespace {

using T = Value::Type;

// Booleans count as the integers 0 and 1, as in Python.
bool integral(const Value& v) { return v.is(T::Int) || v.is(T::Bool); }
std::int64_t integer_of(const Value& v) { return v.is(T::Bool) ? v.as_bool() : v.as_int(); }

// Builds the error that names the filter and the type name of the offending value, at the filter's
// position.
TemplateError not_a_number(std::string_view filter, const Value& v, Position at) {
    return TemplateError(at, "过滤器 '" + std::string(filter) + "' 需要数字，而不是" + std::string(v.type_name()));
}

// x rounded to 10^-digits, halves to even on x's exact value (Python's round).
double round_decimal(double x, std::int64_t digits) {
    // Non-finite values pass through unchanged. Below -308 digits the unit exceeds the largest
    // double, so every finite x rounds to zero; 0.0 * x keeps x's sign, giving -0.0 for a negative
    // x.
    if (!std::isfinite(x) || digits > 323) return x;
    if (digits < -308) return 0.0 * x;
    if (digits >= 0) {
        // The 330 spare bytes cover the sign, up to 309 integer digits, the point and the
        // terminator.
        std::string text(static_cast<std::size_t>(digits) + 330, '\0');  // glibc's printf rounds the exact value
        text.resize(static_cast<std::size_t>(std::snprintf(text.data(), text.size(), "%.*f", static_cast<int>(digits), x)));
        return std::strtod(text.c_str(), nullptr);
    }
    // To tens, hundreds...: round the exact decimal expansion by hand.
    char buffer[1500];
    // 1080 places hold a double's full expansion, whose fraction never runs past 1074 decimal
    // places, so rest below is exact.
    const int n = std::snprintf(buffer, sizeof buffer, "%.1080f", std::fabs(x));
    const std::string_view exact(buffer, static_cast<std::size_t>(n));
    const std::size_t point = exact.find('.');
    const std::size_t cut = static_cast<std::size_t>(-digits);
    std::string whole(exact.substr(0, point));
    // Example: x = 49 with digits = -2 turns whole "49" into "049", so kept is "0" and rest starts
    // with "49", below half, which gives 0e2 = 0.
    if (whole.size() <= cut) whole.insert(0, cut + 1 - whole.size(), '0');  // so that one digit stays
    std::string kept = whole.substr(0, whole.size() - cut);
    const std::string rest = whole.substr(whole.size() - cut) + std::string(exact.substr(point + 1));
    const bool above_half = rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
    const bool half = rest[0] == '5' && !above_half;
    // Ties go to the even kept digit: 250 at -2 keeps "2" and gives 200, while 350 keeps "3" and
    // gives 400. The carry loop turns "99" into "100".
    if (above_half || (half && (kept.back() - '0') % 2 == 1)) {
        std::size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
        if (i == 0) kept.insert(kept.begin(), '1');
        else ++kept[i - 1];
    }
    // The magnitude is rounded and the sign is put back afterwards, so -150 at -2 gives -200, just
    // as 150 gives 200.
    const double magnitude = std::strtod((kept + "e" + std::to_string(cut)).c_str(), nullptr);
    return std::signbit(x) ? -magnitude : magnitude;
}

// An integer rounded to 10^cut, halves to even.
std::int64_t round_integer(std::int64_t v, std::int64_t cut, Position at) {
    const auto too_large = [&] { return TemplateError(at, "过滤器 'round': 结果超出 64 位整数的范围"); };
    // Every int64 has a magnitude below half of 10^20, so rounding to 10^20 or coarser always
    // gives 0.
    if (cut > 19) return 0;
    if (cut == 19) {  // 10^19 is beyond 64 bits: only a value past half of it rounds away from 0
        if (v > 5'000'000'000'000'000'000 || v < -5'000'000'000'000'000'000) throw too_large();
        return 0;
    }
    std::int64_t unit = 1;
    for (std::int64_t i = 0; i < cut; ++i) unit *= 10;
    // C++ division truncates toward zero; the adjustment keeps rest in [0, unit) so halves are
    // judged on the floor. Example: v = -15 with cut = 1 gives quotient -1 and rest -5, which
    // become -2 and 5; this is a half with an even quotient, so the result is -20.
    std::int64_t quotient = v / unit, rest = v % unit;
    if (rest < 0) {
        --quotient;
        rest += unit;
    }
    if (2 * rest > unit || (2 * rest == unit && quotient % 2 != 0)) ++quotient;
    std::int64_t result = 0;
    // Rounding up can leave the range: INT64_MAX rounded to tens gives quotient
    // 922337203685477581, and multiplying that by 10 overflows.
    if (__builtin_mul_overflow(quotient, unit, &result)) throw too_large();
    return result;
}

}  // namespace

// args[0] is the attribute and args[1] the start. The total stays an integer while every addend is
// integral, each addition checked for overflow. From the first floating addend on it is a double,
// and later integers are converted to double.
Value sum(const Value& input, Args args, Position at, GrowthBudget&) {
    const ValueList& items = list_of(input, "sum", at);
    Value total = given(args, 1) ? args[1] : Value::integer(0);
    if (!integral(total) && !total.is(T::Float)) throw not_a_number("sum", total, at);
    for (const Value& item : items) {
        const Value v = given(args, 0) ? attribute(item, args[0], "sum", at) : item;
        if (integral(total) && integral(v)) {
            std::int64_t r = 0;
            if (__builtin_add_overflow(integer_of(total), integer_of(v), &r)) throw TemplateError(at, "过滤器 'sum': 整数溢出");
            total = Value::integer(r);
        } else if (v.is_number() || v.is(T::Bool)) {
            const double a = total.is(T::Float) ? total.as_float() : static_cast<double>(integer_of(total));
            const double b = v.is(T::Float) ? v.as_float() : static_cast<double>(integer_of(v));
            total = Value::floating(a + b);
        } else {
            throw not_a_number("sum", v, at);
        }
    }
    return total;
}

// args[0] is the precision, 0 by default, and args[1] is the method, compared after conversion to
// text.
Value round(const Value& input, Args args, Position at, GrowthBudget&) {
    if (!input.is_number()) throw not_a_number("round", input, at);
    const std::int64_t digits = integer_argument(args, 0, 0, "round", "precision", at);
    const std::string method = given(args, 1) ? args[1].to_text() : "common";
    if (method != "common" && method != "ceil" && method != "floor")
        throw TemplateError(at, "过滤器 'round' 的参数 'method' 应为 common、ceil 或 floor");
    if (method == "common") {
        // An integer with precision >= 0 comes back unchanged; a negative precision rounds it to
        // 10^-precision, so 1234 with -2 gives 1200.
        if (input.is(T::Int)) return digits >= 0 ? input : Value::integer(round_integer(input.as_int(), -digits, at));
        const double rounded = round_decimal(input.as_float(), digits);
        // A finite value can round past the largest double: 1.7e308 at precision -308 becomes
        // "2e308", which strtod gives as infinity.
        if (std::isinf(rounded) && std::isfinite(input.as_float()))
            throw TemplateError(at, "过滤器 'round': 结果超出浮点数的范围");
        return Value::floating(rounded);
    }
    // Jinja: ceil(value * 10**precision) / 10**precision, the power exact for precision >= 0.
    const double x = input.as_number();
    // An integer with precision >= 0 needs no rounding, but still comes back as a floating-point
    // number, as every ceil and floor result does here.
    if (input.is(T::Int) && digits >= 0) return Value::floating(x);
    if (!std::isfinite(x)) throw TemplateError(at, "过滤器 'round' 无法把 " + input.to_text() + " 取整");
    const double scale = digits >= 0 ? std::strtod(("1e" + std::to_string(digits)).c_str(), nullptr)
                                     : std::pow(10.0, static_cast<double>(digits));
    const double scaled = x * scale;
    if (!std::isfinite(scaled)) throw TemplateError(at, "过滤器 'round' 无法把 " + input.to_text() + " 取整");
    // Example: round(1.25, 1, 'ceil') has scale 10 and scaled 12.5; ceil gives 13, and the result
    // is 1.3. Adding 0.0 turns the -0.0 that ceil(-0.4) gives into 0.0.
    const double whole = (method == "ceil" ? std::ceil(scaled) : std::floor(scaled)) + 0.0;  // Python's integer has no -0
    return Value::floating(whole / scale);
}

Value abs(const Value& input, Args, Position at, GrowthBudget&) {
    if (input.is(T::Float)) return Value::floating(std::fabs(input.as_float()));
    if (!integral(input)) throw not_a_number("abs", input, at);
    const std::int64_t v = integer_of(input);
    // Negating INT64_MIN has no int64 result, so it is reported instead.
    if (v == INT64_MIN) throw TemplateError(at, "过滤器 'abs': 整数溢出");
    return Value::integer(v < 0 ? -v : v);
}

}  // namespace velmora::mapengine::filters
