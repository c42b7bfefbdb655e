/*
 * Converts numbers, booleans and dates to and from text in the user's locale, which is read once
 * through a private locale object into a cached LocaleInfo. Dates go through a small
 * strftime-style interpreter: read_directive splits off each % directive, format_pattern writes
 * date fields through a pattern, and parse_pattern reads them back, both recursing into composite
 * conversions up to kMaxNesting levels. load_user_locale keeps only the locale formats that
 * format_pattern can write and builds the ordered list of patterns that parse_date tries. Numbers
 * are written with the locale's radix by format_general and read by parse_double, which rewrites
 * them into the C form for from_chars.
 */
#include "platform/com/locale_text.h"

#include <langinfo.h>
#include <locale.h>

#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <vector>

#include "platform/com/ole_date.h"

namespace velmora::com {

namespace {

// Only space and tab count as blank, so trim and skip_blanks leave newlines in place.
bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string_view trim(std::string_view t) {
    while (!t.empty() && is_blank(t.front())) t.remove_prefix(1);
    while (!t.empty() && is_blank(t.back())) t.remove_suffix(1);
    return t;
}

// Only ASCII letters are folded, so locale names with bytes outside A-Z must match byte for byte.
bool equals_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    return true;
}

// ---- The user's locale -------------------------------------------------------------

struct LocaleInfo {
    // These defaults stay in effect when no locale object can be created; radix also keeps "."
    // when the locale reports an empty one.
    std::string radix = ".";
    std::string date_format = "%m/%d/%y";
    std::string time_format = "%H:%M:%S";
    std::string time_format_ampm = "%I:%M:%S %p";
    std::string am = "AM";
    std::string pm = "PM";
    // Months are indexed from 0 for January and days from 0 for Sunday, in the MON_1 and DAY_1
    // order that load_user_locale uses.
    std::array<std::string, 12> months, short_months;
    std::array<std::string, 7> days, short_days;
    // What parse_date tries, in order.
    std::vector<std::string> parse_patterns;
};

const LocaleInfo& user_locale();

// ---- Date patterns: the strftime conversions that locales use for dates and times ----

struct Directive {
    // conv is the conversion letter; pad_flag and a width above zero override the conversion's
    // default padding and width; upper comes from '^'.
    char conv = 0;
    char pad_flag = 0;  // '-', '_' or '0'
    bool upper = false;
    int width = 0;
};

// Reads the directive after a '%' at p[i]: flags, width, E/O modifier and conversion.
bool read_directive(std::string_view p, std::size_t& i, Directive& d) {
    d = {};
    // Flags may come in any order and repeat; a later pad flag replaces an earlier one, and '#' is
    // accepted but has no effect.
    for (; i < p.size(); ++i) {
        char c = p[i];
        if (c == '-' || c == '_' || c == '0')
            d.pad_flag = c;
        else if (c == '^')
            d.upper = true;
        else if (c != '#')
            break;
    }
    for (; i < p.size() && is_digit(p[i]); ++i) d.width = d.width * 10 + (p[i] - '0');
    // E and O modifiers are skipped, so %Ex is handled exactly like %x.
    if (i < p.size() && (p[i] == 'E' || p[i] == 'O')) ++i;
    // A pattern that ends right after '%' or its flags has no conversion and fails; on success i
    // points past the conversion.
    if (i >= p.size()) return false;
    d.conv = p[i++];
    return true;
}

// A composite conversion spelled with simpler ones; empty when conv is not composite.
std::string_view expansion(char conv, const LocaleInfo& li) {
    // The 'r', 'x' and 'X' cases return views into li's strings, valid only while li lives; an
    // empty locale string gives the same empty view as an unknown conversion.
    switch (conv) {
    case 'T': return "%H:%M:%S";
    case 'R': return "%H:%M";
    case 'r': return li.time_format_ampm;
    case 'D': return "%m/%d/%y";
    case 'F': return "%Y-%m-%d";
    case 'x': return li.date_format;
    case 'X': return li.time_format;
    default: return {};
    }
}

// Bounds recursion through expansion, so a locale format that refers back to itself cannot recurse
// forever; depth 0 is the top pattern, so five levels can run.
constexpr int kMaxNesting = 4;

// weekday counts from 0 for Sunday, matching the index order of the days arrays.
struct DateFields {
    int year, month, day, hour, minute, second, weekday;
};

// width and pad are the conversion's defaults, and pad 0 means no padding. Example: minute 5 gives
// "05" for %M, "5" for %-M and " 5" for %_M.
void put_number(std::string& out, int value, const Directive& d, int width, char pad) {
    if (d.pad_flag == '-') pad = 0;
    if (d.pad_flag == '_') pad = ' ';
    if (d.pad_flag == '0') pad = '0';
    if (d.width > 0) width = d.width;
    std::string digits = std::to_string(value);
    if (pad && digits.size() < static_cast<std::size_t>(width))
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), pad);
    out += digits;
}

// false when the pattern holds a conversion we do not support.
bool format_pattern(std::string& out, std::string_view p, const DateFields& f, const LocaleInfo& li,
                    int depth = 0) {
    if (depth > kMaxNesting) return false;
    // Midnight and noon both show as 12: hour 0 gives 12, hour 13 gives 1.
    const int hour12 = f.hour % 12 == 0 ? 12 : f.hour % 12;
    for (std::size_t i = 0; i < p.size();) {
        char c = p[i++];
        if (c != '%') {
            out += c;
            continue;
        }
        Directive d;
        if (!read_directive(p, i, d)) return false;
        // Each conversion builds its own piece, so the ^ flag uppercases only that piece.
        std::string piece;
        switch (d.conv) {
        // Two-digit years are written with four, so that any date reads back unchanged.
        case 'Y':
        case 'y': put_number(piece, f.year, d, 4, '0'); break;
        case 'm': put_number(piece, f.month, d, 2, '0'); break;
        case 'd': put_number(piece, f.day, d, 2, '0'); break;
        case 'e': put_number(piece, f.day, d, 2, ' '); break;
        case 'H': put_number(piece, f.hour, d, 2, '0'); break;
        case 'k': put_number(piece, f.hour, d, 2, ' '); break;
        case 'I': put_number(piece, hour12, d, 2, '0'); break;
        case 'l': put_number(piece, hour12, d, 2, ' '); break;
        case 'M': put_number(piece, f.minute, d, 2, '0'); break;
        case 'S': put_number(piece, f.second, d, 2, '0'); break;
        // The choice rests on hour < 12, so hour 12 gets the PM string.
        case 'p': piece = f.hour < 12 ? li.am : li.pm; break;
        case 'P':
            piece = f.hour < 12 ? li.am : li.pm;
            for (char& ch : piece) ch = ascii_lower(ch);
            break;
        case 'b':
        // f.month runs from 1, while the name arrays are indexed from 0.
        case 'h': piece = li.short_months[f.month - 1]; break;
        case 'B': piece = li.months[f.month - 1]; break;
        case 'a': piece = li.short_days[f.weekday]; break;
        case 'A': piece = li.days[f.weekday]; break;
        case 'n': piece = "\n"; break;
        case 't': piece = "\t"; break;
        case '%': piece = "%"; break;
        // Unknown letters are tried as composites; the expansion is formatted into piece, so a ^
        // flag applies to all of it.
        default: {
            std::string_view sub = expansion(d.conv, li);
            if (sub.empty() || !format_pattern(piece, sub, f, li, depth + 1)) return false;
        }
        }
        if (d.upper)
            for (char& ch : piece) ch = ascii_upper(ch);
        out += piece;
    }
    return true;
}

// -1 marks a field the text did not supply, which lets parse_date_with tell a date, a time or both
// apart; pm is 0 for AM and 1 for PM; year_digits lets two-digit years be widened.
struct ParsedFields {
    int year = -1, year_digits = 0, month = -1, day = -1;
    int hour = -1, hour12 = -1, minute = -1, second = -1;
    int pm = -1;
};

void skip_blanks(std::string_view& t) {
    while (!t.empty() && is_blank(t.front())) t.remove_prefix(1);
}

// Leading blanks are consumed even when no digit follows. At most max_digits digits are read and
// signs are not accepted, so "20240" under %Y yields 2024 and leaves "0" for the rest of the
// pattern.
bool read_number(std::string_view& t, std::size_t max_digits, int& value, int* digits = nullptr) {
    skip_blanks(t);
    std::size_t n = 0;
    int v = 0;
    for (; n < max_digits && n < t.size() && is_digit(t[n]); ++n) v = v * 10 + (t[n] - '0');
    if (n == 0) return false;
    t.remove_prefix(n);
    value = v;
    if (digits) *digits = static_cast<int>(n);
    return true;
}

// An empty word never matches, so a locale with an empty AM or PM string cannot match that marker.
bool match_word(std::string_view& t, std::string_view word) {
    if (word.empty() || t.size() < word.size() || !equals_ignoring_case(t.substr(0, word.size()), word))
        return false;
    t.remove_prefix(word.size());
    return true;
}

// Full or abbreviated name; the longest match wins ("June" over "Jun").
template <std::size_t N>
bool match_name(std::string_view& t, const std::array<std::string, N>& full,
                const std::array<std::string, N>& abbreviated, int& index) {
    // best holds the length of the longest match so far; only a strictly longer name replaces it,
    // so the earlier index wins a tie. probe is a copy, so nothing is consumed until the end.
    std::size_t best = 0;
    for (std::size_t k = 0; k < N; ++k) {
        for (const std::string* name : {&full[k], &abbreviated[k]}) {
            std::string_view probe = t;
            if (name->size() > best && match_word(probe, *name)) {
                best = name->size();
                index = static_cast<int>(k);
            }
        }
    }
    if (best == 0) return false;
    t.remove_prefix(best);
    return true;
}

bool parse_pattern(std::string_view& t, std::string_view p, ParsedFields& f, const LocaleInfo& li,
                   int depth = 0) {
    if (depth > kMaxNesting) return false;
    for (std::size_t i = 0; i < p.size();) {
        char c = p[i++];
        // A blank or newline in the pattern matches any run of blanks in the text, including none.
        if (is_blank(c) || c == '\n') {
            skip_blanks(t);
            continue;
        }
        if (c != '%') {
            // Literal characters compare without case, so the 'T' of the ISO patterns also matches
            // 't'.
            if (t.empty() || ascii_lower(t.front()) != ascii_lower(c)) return false;
            t.remove_prefix(1);
            continue;
        }
        Directive d;
        if (!read_directive(p, i, d)) return false;
        bool ok = true;
        int ignored = 0;
        switch (d.conv) {
        case 'Y':
        case 'y': ok = read_number(t, 4, f.year, &f.year_digits); break;
        case 'm': ok = read_number(t, 2, f.month); break;
        case 'd':
        case 'e': ok = read_number(t, 2, f.day); break;
        case 'H':
        case 'k': ok = read_number(t, 2, f.hour); break;
        case 'I':
        case 'l': ok = read_number(t, 2, f.hour12); break;
        case 'M': ok = read_number(t, 2, f.minute); break;
        case 'S': ok = read_number(t, 2, f.second); break;
        case 'p':
        case 'P':
            // With no AM or PM strings the marker consumes nothing and leaves pm unset.
            if (li.am.empty() && li.pm.empty()) break;  // a locale without a 12-hour clock
            // PM is tried before AM.
            if (match_word(t, li.pm))
                f.pm = 1;
            else if (match_word(t, li.am))
                f.pm = 0;
            else
                ok = false;
            break;
        case 'b':
        case 'B':
        case 'h':
            ok = match_name(t, li.months, li.short_months, f.month);
            ++f.month;
            break;
        case 'a':
        // Weekday names are consumed but never checked against the date.
        case 'A': ok = match_name(t, li.days, li.short_days, ignored); break;
        case 'n':
        case 't': skip_blanks(t); break;
        case '%': ok = match_word(t, "%"); break;
        default: {
            std::string_view sub = expansion(d.conv, li);
            ok = !sub.empty() && parse_pattern(t, sub, f, li, depth + 1);
        }
        }
        if (!ok) return false;
    }
    return true;
}

std::optional<DATE> parse_date_with(std::string_view text, std::string_view pattern, const LocaleInfo& li) {
    ParsedFields f;
    if (!parse_pattern(text, pattern, f, li)) return std::nullopt;
    // Apart from trailing blanks the whole text must be consumed, so a pattern cannot succeed on a
    // prefix of longer text.
    skip_blanks(text);
    if (!text.empty()) return std::nullopt;

    CivilDateTime c;
    bool has_date = f.year >= 0 || f.month >= 0 || f.day >= 0;
    bool has_time = f.hour >= 0 || f.hour12 >= 0 || f.minute >= 0 || f.second >= 0;
    if (has_date) {
        // A date needs year, month and day together; a pattern that yields only some of them
        // fails.
        if (f.year < 0 || f.month < 0 || f.day < 0) return std::nullopt;
        // Example: "29" becomes 2029 and "30" becomes 1930, while "0029", read with four digits,
        // stays year 29.
        c.year = f.year;
        // Two-digit years mean 1930 to 2029.
        if (f.year_digits <= 2) c.year += f.year < 30 ? 2000 : 1900;
        c.month = f.month;
        c.day = f.day;
    } else if (!has_time) {
        return std::nullopt;
    }
    // 12 AM becomes 0, 12 PM becomes 12 and 1 PM becomes 13; with no marker, pm is -1 and the hour
    // is taken as AM.
    if (f.hour12 >= 0) {
        if (f.hour12 < 1 || f.hour12 > 12) return std::nullopt;
        c.hour = f.hour12 % 12 + (f.pm == 1 ? 12 : 0);
    } else if (f.hour >= 0) {
        // A 24-hour value with a PM marker gains 12 only below 12, so "3 PM" gives 15 and "15 PM"
        // stays 15.
        c.hour = f.hour + (f.pm == 1 && f.hour < 12 ? 12 : 0);
    }
    // Missing minutes and seconds count as zero.
    c.minute = f.minute >= 0 ? f.minute : 0;
    c.second = f.second >= 0 ? f.second : 0;
    return civil_to_ole_date(c);
}

bool pattern_supported(const std::string& pattern, const LocaleInfo& li) {
    std::string ignored;
    // Formats a fixed sample, 2000-01-01 with weekday 6, only to learn whether every conversion is
    // known; the text is discarded.
    return format_pattern(ignored, pattern, DateFields{2000, 1, 1, 0, 0, 0, 6}, li);
}

LocaleInfo load_user_locale() {
    LocaleInfo li;
    // A locale object of our own: setlocale would change the whole process.
    locale_t loc = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(nullptr));
    // Falls back to "C" when the environment names a locale that cannot be loaded.
    if (!loc) loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (loc) {
        // Each string is copied at once, because what nl_langinfo_l returns belongs to loc and is
        // no longer usable after freelocale below.
        auto item = [loc](nl_item i) { return std::string(nl_langinfo_l(i, loc)); };
        if (std::string radix = item(RADIXCHAR); !radix.empty()) li.radix = radix;
        li.date_format = item(D_FMT);
        li.time_format = item(T_FMT);
        li.time_format_ampm = item(T_FMT_AMPM);
        li.am = item(AM_STR);
        li.pm = item(PM_STR);
        for (int k = 0; k < 12; ++k) {
            li.months[k] = item(MON_1 + k);
            li.short_months[k] = item(ABMON_1 + k);
        }
        for (int k = 0; k < 7; ++k) {
            li.days[k] = item(DAY_1 + k);
            li.short_days[k] = item(ABDAY_1 + k);
        }
        freelocale(loc);
    }
    // A locale whose formats use conversions we cannot read back gets ISO 8601 instead.
    if (li.time_format_ampm.empty() || !pattern_supported(li.time_format_ampm, li))
        li.time_format_ampm = "%I:%M:%S %p";
    if (li.date_format.empty() || !pattern_supported(li.date_format, li)) li.date_format = "%Y-%m-%d";
    if (li.time_format.empty() || !pattern_supported(li.time_format, li)) li.time_format = "%H:%M:%S";

    // The locale's own time format comes first, so it takes precedence over the fixed ones.
    std::vector<std::string> times = {li.time_format, "%H:%M:%S", "%H:%M", "%I:%M:%S %p", "%I:%M %p"};
    // Duplicates are dropped where they would first reappear, so the earliest position decides
    // precedence.
    auto add = [&li](std::string pattern) {
        for (const auto& p : li.parse_patterns)
            if (p == pattern) return;
        li.parse_patterns.push_back(std::move(pattern));
    };
    // Example: with "%m/%d/%y" and "%H:%M:%S" the list begins "%m/%d/%y %H:%M:%S", "%m/%d/%y
    // %H:%M", and so on, then "%m/%d/%y" alone, followed by the same set for ISO dates; the
    // repeated "%H:%M:%S" is added once.
    for (const std::string& date : {li.date_format, std::string("%Y-%m-%d")}) {
        for (const auto& time : times) add(date + " " + time);
        add(date);
    }
    add("%Y-%m-%dT%H:%M:%S");
    add("%Y-%m-%dT%H:%M");
    for (const auto& time : times) add(time);
    return li;
}

const LocaleInfo& user_locale() {
    // Loaded once on first use; changes to the environment after that are not seen.
    static const LocaleInfo info = load_user_locale();
    return info;
}

// ---- Numbers ------------------------------------------------------------------------

// printf's %.<digits>G, with the exponent written as E17 / E-5 and the locale's radix.
std::string format_general(double value, int digits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    char buf[64];
    // digits - 1 fraction digits in scientific form gives exactly digits significant digits,
    // rounded by to_chars; the sign is dropped here and written back below.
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
    // Negative zero fails value < 0 and is written as "0".
    std::string out = value < 0 ? "-" : "";
    // Scientific form is used when the exponent is below -4 or reaches the precision: 1e20 gives
    // "1E20" and 0.00001 gives "1E-5", while 2.5 gives "2" + radix + "5".
    if (exponent < -4 || exponent >= digits) {
        out += mantissa[0];
        if (mantissa.size() > 1) out += radix + mantissa.substr(1);
        out += 'E';
        if (exponent < 0) out += '-';
        out += std::to_string(std::abs(exponent));
    } else if (exponent >= 0) {
        auto int_len = static_cast<std::size_t>(exponent) + 1;
        // Zeros fill the integer part when the digits run out: 1200 has mantissa "12" and exponent
        // 3, giving "1200".
        if (mantissa.size() < int_len) mantissa.append(int_len - mantissa.size(), '0');
        out += mantissa.substr(0, int_len);
        if (mantissa.size() > int_len) out += radix + mantissa.substr(int_len);
    } else {
        // Example: 0.00123 has exponent -3, so two zeros follow "0" and the radix, giving
        // "0.00123".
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
    // The magnitude is gathered unsigned so that the magnitude of the most negative int64 still
    // fits.
    std::uint64_t magnitude = 0;
    for (char c : text) {
        if (!is_digit(c)) return std::nullopt;
        unsigned digit = static_cast<unsigned>(c - '0');
        // Rejects any digit that would overflow 64 unsigned bits before the multiplication
        // happens.
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    constexpr std::uint64_t kMaxPositive = std::numeric_limits<std::int64_t>::max();
    if (negative) {
        if (magnitude > kMaxPositive + 1) return std::nullopt;
        // The most negative value is returned directly, because negating its magnitude as an int64
        // would overflow.
        return magnitude == kMaxPositive + 1 ? std::numeric_limits<std::int64_t>::min()
                                             : -static_cast<std::int64_t>(magnitude);
    }
    if (magnitude > kMaxPositive) return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
}

std::optional<std::int32_t> parse_int32(std::string_view text) {
    auto v = parse_int64(text);
    // Range is checked on the 64-bit result, so "2147483648" fails rather than wrapping.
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
    // int_digits counts digits before the radix; leading_zeros counts zeros before the first
    // non-zero digit across both parts, for the underflow estimate below.
    std::size_t digits = 0, int_digits = 0, leading_zeros = 0;
    bool nonzero_seen = false;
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
    // The radix may be several bytes; text that uses '.' when the locale's radix is ',' leaves the
    // '.' unread and fails below.
    if (text.substr(i).starts_with(radix)) {
        i += radix.size();
        plain += '.';
        digits += take_digits();
    }
    // At least one digit is needed on either side, so ".5" and "5." parse but "." alone does not.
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
            // The value stops growing past 100000, which is enough for the magnitude estimate;
            // every digit still goes to from_chars.
            if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
        }
        // An 'e' with no digits after it fails.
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
        // The sign is kept on the zero.
        return plain.front() == '-' ? -0.0 : 0.0;
    }
    if (res.ec != std::errc() || res.ptr != plain.data() + plain.size()) return std::nullopt;
    return value;
}

std::optional<bool> parse_bool(std::string_view text) {
    std::string_view t = trim(text);
    if (equals_ignoring_case(t, "true")) return true;
    if (equals_ignoring_case(t, "false")) return false;
    // Numbers are read in the locale's format: "0" and "0.0" give false, "2" gives true.
    if (auto v = parse_double(t)) return *v != 0;
    return std::nullopt;
}

std::string format_double(double value) { return format_general(value, 15); }

std::string format_float(float value) { return format_general(value, 7); }

std::string format_currency(CY value) {
    bool negative = value.int64 < 0;
    // Negating in unsigned arithmetic also covers the most negative amount.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value.int64)
                                       : static_cast<std::uint64_t>(value.int64);
    std::string out = negative ? "-" : "";
    // CY is scaled by 10000, so 12345 gives whole part 1 and fraction 2345, written "1" + radix +
    // "2345".
    out += std::to_string(magnitude / 10000);
    if (std::uint64_t fraction = magnitude % 10000; fraction != 0) {
        // Adding 10000 and dropping the leading '1' pads to four digits: fraction 50 gives "0050",
        // then trimmed to "005"; 5000 ends as "5".
        std::string digits = std::to_string(fraction + 10000).substr(1);  // four digits
        while (digits.back() == '0') digits.pop_back();
        out += user_locale().radix + digits;
    }
    return out;
}

double round_half_even(double value) {
    if (!std::isfinite(value)) return value;
    double floor = std::floor(value);
    // diff is in [0, 1), so exactly 0.5 marks a halfway case.
    double diff = value - floor;
    if (diff > 0.5) return floor + 1;
    if (diff < 0.5) return floor;
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 (floor -3, fmod -1)
    // gives -2.
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

std::optional<std::int32_t> round_to_int32(double value) {
    double r = round_half_even(value);
    // The negated test also rejects NaN, for which both comparisons are false, along with the
    // infinities.
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) return std::nullopt;
    return static_cast<std::int32_t>(r);
}

DATE now_as_date() { return local_ole_date(std::chrono::system_clock::now()); }

DATE local_ole_date(std::chrono::system_clock::time_point now) {
    using namespace std::chrono;
    // floor rounds toward the past, so moments before the epoch also keep a non-negative
    // sub-second part.
    auto whole = floor<seconds>(now);
    std::time_t t = system_clock::to_time_t(whole);
    std::tm local{};
    // localtime_r applies the local time zone without touching shared static storage.
    localtime_r(&t, &local);
    CivilDateTime c{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec};
    // The sub-second part is added as a fraction of a day of 86400000 ms: 500 ms adds about
    // 0.0000058.
    double ms = static_cast<double>(duration_cast<milliseconds>(now - whole).count());
    return civil_to_ole_date(c).value_or(0) + ms / 86400000.0;
}

std::string format_date(DATE value) {
    auto c = ole_date_to_civil(value);
    if (!c) throw std::out_of_range("date out of range");
    const LocaleInfo& li = user_locale();
    DateFields f{c->year, c->month, c->day, c->hour, c->minute, c->second,
                 weekday_from_days(days_from_civil(c->year, c->month, c->day))};
    std::string out;
    // The result is not checked because load_user_locale keeps only formats that format_pattern
    // accepts.
    format_pattern(out, li.date_format, f, li);
    // The time is appended only when some part of it is non-zero, so exact midnight gives the date
    // alone.
    if (c->hour || c->minute || c->second) {
        out += ' ';
        format_pattern(out, li.time_format, f, li);
    }
    return out;
}

std::optional<DATE> parse_date(std::string_view text) {
    text = trim(text);
    if (text.empty()) return std::nullopt;
    const LocaleInfo& li = user_locale();
    // Patterns are tried in the order load_user_locale built, and the first that consumes the
    // whole text wins.
    for (const auto& pattern : li.parse_patterns)
        if (auto d = parse_date_with(text, pattern, li)) return d;
    return std::nullopt;
}

}  // namespace velmora::com
