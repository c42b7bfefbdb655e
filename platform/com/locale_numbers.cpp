/*
 * Converts numbers to and from text using the user locale's radix. The parsers trim blanks and
 * accept only a whole-string match. They return nullopt on anything else and on overflow.
 * parse_int32 and parse_bool are built on parse_int64 and parse_double. The formatters write a
 * %G-like general form for floating values and exact four-place currency.
 */
#include "platform/com/locale_text.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/com/locale_info.h"

namespace velmora::com {

using namespace locale_detail;

namespace {

// printf's %.<digits>G, with the exponent written as E17 / E-5 and the locale's radix.
std::string format_general(double value, int digits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    char buf[64];
    // Scientific form with digits-1 fraction digits gives exactly digits significant digits,
    // already rounded; 1234.5 with 15 gives 1.23450000000000e+03.
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific,
                             digits - 1);
    std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));  // d.ddde+XX
    std::size_t e = sci.find('e');
    std::string mantissa;
    for (char c : sci.substr(0, e))
        if (c != '.') mantissa += c;
    std::string_view exp_text = sci.substr(e + 1);
    if (!exp_text.empty() && exp_text.front() == '+') exp_text.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);
    while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();

    const std::string& radix = user_locale().radix;
    std::string out = value < 0 ? "-" : "";
    // 1234.5 gives mantissa "12345" and exponent 3, so "1234" then the radix then "5"; 0.00012 has
    // exponent -4 and gives "0.00012"; 1e20 has exponent 20, at least 15, and gives "1E20".
    if (exponent < -4 || exponent >= digits) {
        out += mantissa[0];
        if (mantissa.size() > 1) out += radix + mantissa.substr(1);
        out += 'E';
        if (exponent < 0) out += '-';
        out += std::to_string(std::abs(exponent));
    } else if (exponent >= 0) {
        auto int_len = static_cast<std::size_t>(exponent) + 1;
        // Missing integer digits are zeros: 1e5 has mantissa "1" and exponent 5 and gives
        // "100000".
        if (mantissa.size() < int_len) mantissa.append(int_len - mantissa.size(), '0');
        out += mantissa.substr(0, int_len);
        if (mantissa.size() > int_len) out += radix + mantissa.substr(int_len);
    } else {
        out += "0" + radix + std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
    }
    return out;
}

}  // namespace

std::optional<std::int64_t> parse_int64(std::string_view text) {
    text = trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    std::uint64_t magnitude = 0;
    for (char c : text) {
        if (!is_digit(c)) return std::nullopt;
        unsigned digit = static_cast<unsigned>(c - '0');
        // Checked before multiplying, so an overlong number is rejected instead of wrapping
        // around.
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    constexpr std::uint64_t kMaxPositive = std::numeric_limits<std::int64_t>::max();
    if (negative) {
        // One more than the largest positive value is allowed when negative; that value is
        // returned as the minimum directly, since negating it as int64 would overflow.
        if (magnitude > kMaxPositive + 1) return std::nullopt;
        return magnitude == kMaxPositive + 1 ? std::numeric_limits<std::int64_t>::min()
                                             : -static_cast<std::int64_t>(magnitude);
    }
    if (magnitude > kMaxPositive) return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
}

std::optional<std::int32_t> parse_int32(std::string_view text) {
    auto v = parse_int64(text);
    if (!v || *v < std::numeric_limits<std::int32_t>::min() || *v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(*v);
}

std::optional<double> parse_double(std::string_view text) {
    text = trim(text);
    const std::string& radix = user_locale().radix;
    // Rewritten in the C form for from_chars: [-]digits[.digits][e[-]digits].
    std::string plain;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') plain += '-';
        ++i;
    }
    std::size_t digits = 0, int_digits = 0, leading_zeros = 0;
    bool nonzero_seen = false;
    // leading_zeros counts zeros before the first nonzero digit across both the integer and the
    // fraction part.
    auto take_digits = [&] {
        std::size_t n = 0;
        for (; i < text.size() && is_digit(text[i]); ++i, ++n) {
            if (text[i] != '0') nonzero_seen = true;
            if (!nonzero_seen) ++leading_zeros;
            plain += text[i];
        }
        return n;
    };
    int_digits = take_digits();
    digits = int_digits;
    // The radix may be longer than one character; a '.' in a locale whose radix is ',' is left
    // over and rejected below.
    if (text.substr(i).starts_with(radix)) {
        i += radix.size();
        plain += '.';
        digits += take_digits();
    }
    // Text with no digits in the number itself, such as "." or "e5", is rejected.
    if (digits == 0) return std::nullopt;
    long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain += 'e';
        ++i;
        bool exp_negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            exp_negative = text[i] == '-';
            if (exp_negative) plain += '-';
            ++i;
        }
        std::size_t start = i;
        for (; i < text.size() && is_digit(text[i]); ++i) {
            plain += text[i];
            // Capped so that long cannot overflow; this value only feeds the size estimate below,
            // while from_chars reads the full digits.
            if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
        }
        if (i == start) return std::nullopt;
        if (exp_negative) exponent = -exponent;
    }
    if (i != text.size()) return std::nullopt;

    double value = 0;
    auto res = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large is an error; too small is zero.
        long magnitude = static_cast<long>(int_digits) - static_cast<long>(leading_zeros) - 1 + exponent;
        if (magnitude > 0) return std::nullopt;
        return plain.front() == '-' ? -0.0 : 0.0;
    }
    if (res.ec != std::errc() || res.ptr != plain.data() + plain.size()) return std::nullopt;
    return value;
}

std::optional<bool> parse_bool(std::string_view text) {
    std::string_view t = trim(text);
    if (equals_ignoring_case(t, "true")) return true;
    if (equals_ignoring_case(t, "false")) return false;
    // Any number that parses counts: "0.0" is false, "2" is true.
    if (auto v = parse_double(t)) return *v != 0;
    return std::nullopt;
}

std::string format_double(double value) { return format_general(value, 15); }

std::string format_float(float value) { return format_general(value, 7); }

std::string format_currency(CY value) {
    bool negative = value.int64 < 0;
    // Subtracting from 0 as unsigned gives the magnitude of the minimum too, without signed
    // overflow.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value.int64)
                                       : static_cast<std::uint64_t>(value.int64);
    std::string out = negative ? "-" : "";
    // CY counts ten-thousandths: 12345 gives "1" then the radix then "2345", and 15000 gives "1"
    // then the radix then "5".
    out += std::to_string(magnitude / 10000);
    if (std::uint64_t fraction = magnitude % 10000; fraction != 0) {
        // Adding 10000 and dropping the first digit zero-pads to four places: 50 gives "0050",
        // which trimming turns into "005".
        std::string digits = std::to_string(fraction + 10000).substr(1);  // four digits
        while (digits.back() == '0') digits.pop_back();
        out += user_locale().radix + digits;
    }
    return out;
}

double round_half_even(double value) {
    if (!std::isfinite(value)) return value;
    double floor = std::floor(value);
    double diff = value - floor;
    if (diff > 0.5) return floor + 1;
    if (diff < 0.5) return floor;
    // Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 (floor -3, odd)
    // gives -2.
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

std::optional<std::int32_t> round_to_int32(double value) {
    double r = round_half_even(value);
    // Written as a negated range test so that NaN, which compares false, is rejected along with
    // infinities.
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) return std::nullopt;
    return static_cast<std::int32_t>(r);
}

}  // namespace velmora::com
