/*
 * Formats and parses dates through strftime-style patterns taken from the user's locale,
 * converting between DATE values and civil fields. format_pattern writes each directive from
 * DateFields. It expands composite conversions by recursing, at most kMaxNesting levels deep.
 * parse_pattern walks the same directives over the input and fills ParsedFields, which
 * parse_date_with checks and turns into a DATE. parse_date tries the locale's parse_patterns in
 * order and keeps the first full match. pattern_supported runs format_pattern as a dry run, so
 * that locale_info.cpp can replace locale formats these routines cannot write.
 */
#include "platform/com/locale_text.h"

#include <chrono>
#include <ctime>
#include <stdexcept>

#include "platform/com/locale_info.h"
#include "platform/com/ole_date.h"

namespace velmora::com {

using namespace locale_detail;

namespace {

char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// ---- Date patterns: the strftime conversions that locales use for dates and times ----

struct Directive {
    char conv = 0;
    char pad_flag = 0;  // '-', '_' or '0'
    bool upper = false;
    int width = 0;
};

// Reads the directive after a '%' at p[i]: flags, width, E/O modifier and conversion.
bool read_directive(std::string_view p, std::size_t& i, Directive& d) {
    // Cleared so that flags and width from an earlier directive do not carry over.
    d = {};
    for (; i < p.size(); ++i) {
        char c = p[i];
        // A '#' is accepted and ignored; the loop stops at the first character that is not a flag.
        if (c == '-' || c == '_' || c == '0')
            d.pad_flag = c;
        else if (c == '^')
            d.upper = true;
        else if (c != '#')
            break;
    }
    // "%_3d" gives pad_flag '_', width 3 and conversion 'd'.
    for (; i < p.size() && is_digit(p[i]); ++i) d.width = d.width * 10 + (p[i] - '0');
    // E and O modifiers are skipped, so "%Ex" is handled exactly like "%x".
    if (i < p.size() && (p[i] == 'E' || p[i] == 'O')) ++i;
    // A pattern that ends right after '%' or its flags is rejected.
    if (i >= p.size()) return false;
    d.conv = p[i++];
    return true;
}

// A composite conversion spelled with simpler ones; empty when conv is not composite.
std::string_view expansion(char conv, const LocaleInfo& li) {
    switch (conv) {
    case 'T': return "%H:%M:%S";
    case 'R': return "%H:%M";
    // These three come from the locale and may nest other composites; the depth limit stops a
    // pattern that expands into itself.
    case 'r': return li.time_format_ampm;
    case 'D': return "%m/%d/%y";
    case 'F': return "%Y-%m-%d";
    case 'x': return li.date_format;
    case 'X': return li.time_format;
    default: return {};
    }
}

constexpr int kMaxNesting = 4;

struct DateFields {
    // month is 1 to 12 and weekday 0 to 6, since both index the locale's name arrays directly.
    int year, month, day, hour, minute, second, weekday;
};

// A pad of 0 means no padding. For the day 7 with default width 2 and pad '0', "%d" gives "07",
// "%-d" gives "7" and "%_d" gives " 7".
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
    // Hour 0 gives 12, hour 12 gives 12 and hour 13 gives 1.
    const int hour12 = f.hour % 12 == 0 ? 12 : f.hour % 12;
    for (std::size_t i = 0; i < p.size();) {
        char c = p[i++];
        if (c != '%') {
            out += c;
            continue;
        }
        Directive d;
        if (!read_directive(p, i, d)) return false;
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
        case 'p': piece = f.hour < 12 ? li.am : li.pm; break;
        case 'P':
            piece = f.hour < 12 ? li.am : li.pm;
            for (char& ch : piece) ch = ascii_lower(ch);
            break;
        case 'b':
        case 'h': piece = li.short_months[f.month - 1]; break;
        case 'B': piece = li.months[f.month - 1]; break;
        case 'a': piece = li.short_days[f.weekday]; break;
        case 'A': piece = li.days[f.weekday]; break;
        case 'n': piece = "\n"; break;
        case 't': piece = "\t"; break;
        case '%': piece = "%"; break;
        default: {
            std::string_view sub = expansion(d.conv, li);
            // An unknown conversion, or a composite that fails inside, makes the whole pattern
            // fail; pattern_supported relies on this.
            if (sub.empty() || !format_pattern(piece, sub, f, li, depth + 1)) return false;
        }
        }
        // Applied after expansion, so "%^B" and a composite both come out in capitals.
        if (d.upper)
            for (char& ch : piece) ch = ascii_upper(ch);
        out += piece;
    }
    return true;
}

struct ParsedFields {
    // -1 marks a field the pattern did not read; year_digits counts the digits typed for the year.
    int year = -1, year_digits = 0, month = -1, day = -1;
    int hour = -1, hour12 = -1, minute = -1, second = -1;
    int pm = -1;
};

void skip_blanks(std::string_view& t) {
    while (!t.empty() && is_blank(t.front())) t.remove_prefix(1);
}

// Skips blanks first and reads at most max_digits digits, so "20240101" read by "%Y%m%d" splits
// into 2024, 01, 01; value is left unchanged on failure.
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

bool match_word(std::string_view& t, std::string_view word) {
    // An empty word never matches, so an empty am or pm string consumes nothing.
    if (word.empty() || t.size() < word.size() || !equals_ignoring_case(t.substr(0, word.size()), word))
        return false;
    t.remove_prefix(word.size());
    return true;
}

// Full or abbreviated name; the longest match wins ("June" over "Jun").
template <std::size_t N>
bool match_name(std::string_view& t, const std::array<std::string, N>& full,
                const std::array<std::string, N>& abbreviated, int& index) {
    // Only a strictly longer match replaces best, so between equal lengths the first month or day
    // found wins.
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
        // A blank in the pattern matches any run of blanks in the text, including none.
        if (is_blank(c) || c == '\n') {
            skip_blanks(t);
            continue;
        }
        if (c != '%') {
            // Literal characters match without regard to ASCII case.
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
            if (li.am.empty() && li.pm.empty()) break;  // a locale without a 12-hour clock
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
            // Turns the zero-based index into 1 to 12; on failure ok is false and the function
            // returns before month is used.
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
    // Trailing blanks are allowed; any other leftover rejects this pattern, so parse_date moves on
    // to the next.
    skip_blanks(text);
    if (!text.empty()) return std::nullopt;

    CivilDateTime c;
    bool has_date = f.year >= 0 || f.month >= 0 || f.day >= 0;
    bool has_time = f.hour >= 0 || f.hour12 >= 0 || f.minute >= 0 || f.second >= 0;
    if (has_date) {
        // A date needs all three parts; a date with some of them missing is rejected, not
        // completed.
        if (f.year < 0 || f.month < 0 || f.day < 0) return std::nullopt;
        c.year = f.year;
        // Two-digit years mean 1930 to 2029.
        if (f.year_digits <= 2) c.year += f.year < 30 ? 2000 : 1900;
        c.month = f.month;
        c.day = f.day;
    } else if (!has_time) {
        return std::nullopt;
    }
    if (f.hour12 >= 0) {
        if (f.hour12 < 1 || f.hour12 > 12) return std::nullopt;
        // "12 AM" gives 0, "12 PM" gives 12, "3 PM" gives 15; with no %p in the pattern pm stays
        // -1, so "12" reads as 0.
        c.hour = f.hour12 % 12 + (f.pm == 1 ? 12 : 0);
    } else if (f.hour >= 0) {
        // A 24-hour value takes PM into account only below 12, so "15 PM" stays 15.
        c.hour = f.hour + (f.pm == 1 && f.hour < 12 ? 12 : 0);
    }
    c.minute = f.minute >= 0 ? f.minute : 0;
    c.second = f.second >= 0 ? f.second : 0;
    return civil_to_ole_date(c);
}

}  // namespace

bool locale_detail::pattern_supported(const std::string& pattern, const LocaleInfo& li) {
    std::string ignored;
    // 2000-01-01 was a Saturday, index 6 of the locale's day names; the output is thrown away,
    // since only whether every conversion is known matters.
    return format_pattern(ignored, pattern, DateFields{2000, 1, 1, 0, 0, 0, 6}, li);
}

DATE now_as_date() { return local_ole_date(std::chrono::system_clock::now()); }

DATE local_ole_date(std::chrono::system_clock::time_point now) {
    using namespace std::chrono;
    // Whole seconds go through localtime_r; the milliseconds are added back afterwards as a
    // fraction of a day of 86400000 ms.
    auto whole = floor<seconds>(now);
    std::time_t t = system_clock::to_time_t(whole);
    std::tm local{};
    localtime_r(&t, &local);
    CivilDateTime c{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec};
    double ms = static_cast<double>(duration_cast<milliseconds>(now - whole).count());
    return civil_to_ole_date(c).value_or(0) + ms / 86400000.0;
}

std::string format_date(DATE value) {
    auto c = ole_date_to_civil(value);
    // Thrown when value cannot be turned into a civil date and time.
    if (!c) throw std::out_of_range("日期超出范围");
    const LocaleInfo& li = user_locale();
    DateFields f{c->year, c->month, c->day, c->hour, c->minute, c->second,
                 weekday_from_days(days_from_civil(c->year, c->month, c->day))};
    std::string out;
    format_pattern(out, li.date_format, f, li);
    // At midnight only the date is written, so a value with no time part formats as a bare date.
    if (c->hour || c->minute || c->second) {
        out += ' ';
        format_pattern(out, li.time_format, f, li);
    }
    return out;
}

std::optional<DATE> parse_date(std::string_view text) {
    // Blanks at both ends are trimmed first, and text that is empty after trimming is rejected.
    text = trim(text);
    if (text.empty()) return std::nullopt;
    const LocaleInfo& li = user_locale();
    for (const auto& pattern : li.parse_patterns)
        if (auto d = parse_date_with(text, pattern, li)) return d;
    return std::nullopt;
}

}  // namespace velmora::com
