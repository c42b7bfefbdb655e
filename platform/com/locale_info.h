// The user's locale as the locale text functions read it, cached once per process, and
// small text helpers shared by locale_numbers.cpp and locale_dates.cpp. Internal to the
// library: nothing here is exported.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::com {

namespace locale_detail __attribute__((visibility("hidden"))) {

inline bool is_blank(char c) { return c == ' ' || c == '\t'; }
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }
inline char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string_view trim(std::string_view t) {
    while (!t.empty() && is_blank(t.front())) t.remove_prefix(1);
    while (!t.empty() && is_blank(t.back())) t.remove_suffix(1);
    return t;
}

inline bool equals_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    return true;
}

struct LocaleInfo {
    std::string radix = ".";
    std::string date_format = "%m/%d/%y";
    std::string time_format = "%H:%M:%S";
    std::string time_format_ampm = "%I:%M:%S %p";
    std::string am = "AM";
    std::string pm = "PM";
    std::array<std::string, 12> months, short_months;
    std::array<std::string, 7> days, short_days;
    // What parse_date tries, in order.
    std::vector<std::string> parse_patterns;
};

const LocaleInfo& user_locale();

// Whether format_date can write pattern; defined with the date patterns in locale_dates.cpp.
bool pattern_supported(const std::string& pattern, const LocaleInfo& li);

}  // namespace locale_detail

}  // namespace velmora::com
