/*
 * Reads the user's locale once per process through nl_langinfo_l and keeps it in a function-local
 * static, so later changes to the environment are not seen. Formats that the date code cannot
 * write are replaced by fixed ISO 8601 ones. parse_patterns is then built in the order parse_date
 * tries it: date with time, bare date, the ISO forms with 'T', then bare times, with duplicates
 * dropped.
 */
#include "platform/com/locale_info.h"

#include <langinfo.h>
#include <locale.h>

namespace velmora::com::locale_detail {

namespace {

LocaleInfo load_user_locale() {
    LocaleInfo li;
    // A locale object of our own: setlocale would change the whole process.
    locale_t loc = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(nullptr));
    // If the environment names an unusable locale the C locale is used; if both fail, the
    // LocaleInfo defaults stay.
    if (!loc) loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (loc) {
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

    std::vector<std::string> times = {li.time_format, "%H:%M:%S", "%H:%M", "%I:%M:%S %p", "%I:%M %p"};
    auto add = [&li](std::string pattern) {
        for (const auto& p : li.parse_patterns)
            if (p == pattern) return;
        li.parse_patterns.push_back(std::move(pattern));
    };
    // The locale's date comes before the ISO date; when they are the same, add drops the repeats.
    for (const std::string& date : {li.date_format, std::string("%Y-%m-%d")}) {
        for (const auto& time : times) add(date + " " + time);
        add(date);
    }
    add("%Y-%m-%dT%H:%M:%S");
    add("%Y-%m-%dT%H:%M");
    for (const auto& time : times) add(time);
    return li;
}

}  // namespace

const LocaleInfo& user_locale() {
    static const LocaleInfo info = load_user_locale();
    return info;
}

}  // namespace velmora::com::locale_detail
