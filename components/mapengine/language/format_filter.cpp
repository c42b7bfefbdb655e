/*
 * Implements the format filter, a printf-style "%" formatting of the input text with the arguments
 * taken in order. format reads every conversion twice. The first pass validates each one with
 * read_conversion, checks that the conversions use exactly the arguments given, and charges a size
 * bound to the budget. The second pass builds the text, sending each conversion to format_text,
 * format_integer or format_float, all of which finish through pad.
 */
#include "components/mapengine/language/format_filter.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "components/mapengine/language/characters.h"
#include "components/mapengine/language/filter_arguments.h"

namespace velmora::mapengine::filters {

namespace {

using T = Value::Type;

// One parsed conversion: its flags, width, optional precision and final letter.
struct Conversion {
    bool left = false, plus = false, space = false, alternate = false, zero = false;
    std::uint64_t width = 0;
    bool has_precision = false;
    std::uint64_t precision = 0;
    char letter = 0;  // s, d, x, f...: what the argument becomes
};

TemplateError format_error(const std::string& problem, Position at) { return TemplateError(at, "过滤器 'format': " + problem); }

// Sums clamp at the largest 64-bit value, so the size bound never wraps to a small number.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

// Reads the conversion after the '%' at fmt[i]; i ends after it.
Conversion read_conversion(std::string_view fmt, std::size_t& i, Position at) {
    Conversion conv;
    const std::size_t percent = i++;
    // A mapping key, as in "%(name)s", is refused.
    if (i < fmt.size() && fmt[i] == '(') throw format_error("不支持按名称取值的格式", at);
    for (; i < fmt.size(); ++i) {
        const char c = fmt[i];
        if (c == '-') conv.left = true;
        else if (c == '+') conv.plus = true;
        else if (c == ' ') conv.space = true;
        else if (c == '#') conv.alternate = true;
        else if (c == '0') conv.zero = true;
        else break;
    }
    const auto number = [&] {
        constexpr std::uint64_t kHuge = std::uint64_t(1) << 60;  // beyond any output limit
        std::uint64_t n = 0;
        // Digits past the cap keep n at 2^60, so a width of any length stays representable; up to
        // the cap, each step n * 10 + digit cannot wrap.
        for (; i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9'; ++i) n = n > kHuge ? kHuge : n * 10 + static_cast<std::uint64_t>(fmt[i] - '0');
        return n;
    };
    if (i < fmt.size() && fmt[i] == '*') throw format_error("不支持用 '*' 给出的宽度", at);
    conv.width = number();
    if (i < fmt.size() && fmt[i] == '.') {
        ++i;
        if (i < fmt.size() && fmt[i] == '*') throw format_error("不支持用 '*' 给出的精度", at);
        conv.has_precision = true;
        conv.precision = number();
    }
    while (i < fmt.size() && (fmt[i] == 'h' || fmt[i] == 'l' || fmt[i] == 'L')) ++i;
    if (i >= fmt.size()) throw format_error("格式不完整", at);
    conv.letter = fmt[i++];
    // A '%' letter is allowed only right after the opening '%', so "%%" passes and "%5%" is
    // refused.
    if (std::string_view("sdiuoxXeEfFgG").find(conv.letter) == std::string_view::npos &&
        !(conv.letter == '%' && i == percent + 2))
        throw format_error(std::string("不支持格式字符 '") + conv.letter + "'", at);
    return conv;
}

// body padded to the width: blanks on the right for '-', zeros after the sign and prefix for
// '0' (the first `sign_and_prefix` bytes), else blanks on the left.
void pad(std::string& out, const Conversion& conv, std::string_view body, std::size_t sign_and_prefix, bool zeros_allowed) {
    // Width counts characters, not bytes, so multibyte text gets the same padding as ASCII text of
    // that length.
    const std::uint64_t length = character_count(body);
    const std::size_t fill = conv.width > length ? static_cast<std::size_t>(conv.width - length) : 0;
    // '-' wins over '0', so left-aligned output is padded with blanks.
    if (conv.left) {
        out += body;
        out.append(fill, ' ');
    } else if (conv.zero && zeros_allowed) {
        out += body.substr(0, sign_and_prefix);
        out.append(fill, '0');
        out += body.substr(sign_and_prefix);
    } else {
        out.append(fill, ' ');
        out += body;
    }
}

std::string_view sign_of(bool negative, const Conversion& conv) { return negative ? "-" : conv.plus ? "+" : conv.space ? " " : ""; }

void format_integer(std::string& out, const Conversion& conv, const Value& arg, Position at) {
    std::int64_t v = 0;
    const char c = conv.letter;
    // Booleans count as 0 and 1, and integers take any integer letter; a floating-point value is
    // accepted only for d, i and u, and is cut toward zero.
    if (arg.is(T::Int) || arg.is(T::Bool)) {
        v = arg.is(T::Bool) ? arg.as_bool() : arg.as_int();
    } else if (arg.is(T::Float) && (c == 'd' || c == 'i' || c == 'u')) {
        const double d = std::trunc(arg.as_float());
        if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0))
            throw format_error(std::string("%") + c + ": " + arg.to_text() + " 超出 64 位整数的范围", at);
        v = static_cast<std::int64_t>(d);
    } else {
        throw format_error(std::string("%") + c + (arg.is(T::Float) ? " 需要整数，而不是" : " 需要数字，而不是") + std::string(arg.type_name()), at);
    }
    // The magnitude is taken in unsigned arithmetic, so the smallest 64-bit integer does not
    // overflow.
    const std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    const unsigned base = c == 'o' ? 8 : (c == 'x' || c == 'X') ? 16 : 10;
    const char* digit_chars = c == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string digits;
    // Builds the digits from the lowest up; the condition writes a single "0" for zero.
    for (std::uint64_t m = magnitude; m || digits.empty(); m /= base) digits.insert(digits.begin(), digit_chars[m % base]);
    // The precision is a minimum digit count, met with leading zeros that go after the sign.
    if (conv.has_precision && conv.precision > digits.size()) digits.insert(0, static_cast<std::size_t>(conv.precision - digits.size()), '0');
    std::string body(sign_of(v < 0, conv));
    // Example: "%#06x" of 255 gives body "0xff" with a prefix of 2 and a fill of 2, so the output
    // is "0x00ff".
    if (conv.alternate && base != 10) body += c == 'o' ? "0o" : c == 'x' ? "0x" : "0X";
    const std::size_t prefix = body.size();
    body += digits;
    pad(out, conv, body, prefix, true);
}

void format_float(std::string& out, const Conversion& conv, const Value& arg, Position at) {
    if (!arg.is_number() && !arg.is(T::Bool))
        throw format_error(std::string("%") + conv.letter + " 需要数字，而不是" + std::string(arg.type_name()), at);
    const double d = arg.is(T::Bool) ? arg.as_bool() : arg.as_number();
    std::string printf_format = "%";
    if (conv.plus) printf_format += '+';
    if (conv.space) printf_format += ' ';
    if (conv.alternate) printf_format += '#';
    // Width stays out of the printf format: the precision is passed as an argument through ".*",
    // and pad adds the width afterwards.
    printf_format += ".*";
    printf_format += conv.letter;
    // The cap keeps the precision within int and bounds the buffer below.
    if (conv.precision > 1000000) throw format_error("精度超过 1000000", at);
    const int precision = static_cast<int>(conv.has_precision ? conv.precision : 6);
    // Room for the precision's digits plus 400 bytes for the sign, the exponent and the integer
    // part.
    std::string body(static_cast<std::size_t>(precision) + 400, '\0');
    body.resize(static_cast<std::size_t>(std::snprintf(body.data(), body.size(), printf_format.c_str(), precision, d)));
    // A leading sign or blank is the one byte that zeros go after.
    pad(out, conv, body, body[0] == '-' || body[0] == '+' || body[0] == ' ', true);
}

void format_text(std::string& out, const Conversion& conv, const Value& arg) {
    const std::string text = arg.to_text();
    std::string_view body = text;
    // The precision cuts the text to that many characters; e.g. "%.2s" of "héllo" gives "hé".
    if (conv.has_precision) body = body.substr(0, character_offset(body, static_cast<std::size_t>(conv.precision)));
    // Text is never zero-filled, so "%05s" pads with blanks.
    pad(out, conv, body, 0, false);
}

}  // namespace

Value format(const Value& input, Args args, Position at, GrowthBudget& budget) {
    const std::string fmt = input.to_text();
    // What the result may take at most, charged before any of it is built: the format, and for
    // each conversion its width, its precision and the argument written out.
    std::uint64_t bound = fmt.size();
    std::size_t used = 0;
    // i comes back past each conversion, so the next search starts after it.
    for (std::size_t i = fmt.find('%'); i != std::string::npos; i = fmt.find('%', i)) {
        const Conversion conv = read_conversion(fmt, i, at);
        if (conv.letter == '%') continue;
        // A conversion with no argument left counts 0 here; the count check after the loop reports
        // the shortage.
        const std::uint64_t written = used < args.size() ? args[used].written_size(std::numeric_limits<std::uint64_t>::max()) : 0;
        const std::uint64_t digits = conv.letter == 's' ? 0 : conv.precision;  // %s cuts; the others may add zeros
        // Each conversion may add its width, its zero-filled precision, the argument's written
        // size and 400 bytes for a number's sign, digits or exponent.
        bound = saturating_add(bound, saturating_add(saturating_add(conv.width, digits), saturating_add(written, 400)));
        ++used;
    }
    if (used > args.size()) throw format_error("格式需要 " + std::to_string(used) + " 个参数，只给了 " + std::to_string(args.size()) + " 个", at);
    // Extra arguments are an error as well, so the count must match exactly.
    if (used < args.size()) throw format_error("有参数没有用到", at);
    budget.charge_growth(bound, at);

    std::string out;
    std::size_t next = 0, start = 0;
    // start marks the end of the last conversion, and the literal text before each '%' is copied
    // first.
    for (std::size_t i = fmt.find('%'); i != std::string::npos; i = fmt.find('%', start)) {
        out.append(fmt, start, i - start);
        const Conversion conv = read_conversion(fmt, i, at);
        start = i;
        switch (conv.letter) {
            case '%': out += '%'; break;
            case 's': format_text(out, conv, args[next++]); break;
            case 'd': case 'i': case 'u': case 'o': case 'x': case 'X': format_integer(out, conv, args[next++], at); break;
            // The remaining letters, e, E, f, F, g and G, are the floating-point conversions.
            default: format_float(out, conv, args[next++], at); break;
        }
    }
    out.append(fmt, start);
    return Value::text(out);
}

}  // namespace velmora::mapengine::filters
