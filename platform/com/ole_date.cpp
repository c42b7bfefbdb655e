/*
 * Converts OLE dates to civil date and time fields and back, by way of day counts since
 * 1970-01-01. kOleEpoch moves between the two origins, and the civil-day helpers do the calendar
 * arithmetic. Reading splits the double into a whole day and a time fraction rounded to the
 * second. Writing checks every field first, then joins the day count and the fraction using the
 * sign rule the header describes.
 */
#include "platform/com/ole_date.h"

#include <cmath>

namespace velmora::com {

namespace {
// 1899-12-30, day 0 of OLE dates, counted from 1970-01-01.
constexpr std::int64_t kOleEpoch = -25569;
constexpr int kSecondsPerDay = 86400;
}  // namespace

// The bounds are open and lie one past each end day, so any time of day on the first or last day
// passes; NaN fails both comparisons.
bool ole_date_in_range(double value) { return value > kMinOleDay - 1 && value < kMaxOleDay + 1; }

// The usual era-based conversion: 400-year eras of 146097 days, years starting in March
// so that the leap day comes last.
std::int64_t days_from_civil(int year, int month, int day) {
    std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    // Floor division, so negative years fall into the earlier era: y = -1 gives (-400) / 400 = -1.
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    std::int64_t yoe = y - era * 400;                                      // [0, 399]
    std::int64_t mp = (month + 9) % 12;                                     // March = 0
    std::int64_t doy = (153 * mp + 2) / 5 + day - 1;                        // [0, 365]
    std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;               // [0, 146096]
    // Worked example: 1970-01-01 gives y=1969, era=4, yoe=369, doy=306, doe=135080, and 4*146097 +
    // 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

void civil_from_days(std::int64_t days, int& year, int& month, int& day) {
    std::int64_t z = days + 719468;
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    std::int64_t doe = z - era * 146097;
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

int weekday_from_days(std::int64_t days) {
    // 1970-01-01 was a Thursday.
    std::int64_t w = (days + 4) % 7;
    // Lifts a negative remainder into 0..6: days = -5 gives -1, returned as 6, Saturday
    // 1969-12-27.
    return static_cast<int>(w < 0 ? w + 7 : w);
}

int days_in_month(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::optional<CivilDateTime> ole_date_to_civil(DATE value) {
    if (!ole_date_in_range(value)) return std::nullopt;
    double whole;
    // fabs makes the fraction count forward from midnight for negative dates too: -1.25 gives
    // whole -1 and fraction 0.25, which is 06:00.
    double fraction = std::fabs(std::modf(value, &whole));
    auto day = static_cast<std::int64_t>(whole);
    // A fraction within half a second of 1 rounds to 86400 and is handled next.
    auto seconds = static_cast<int>(std::llround(fraction * kSecondsPerDay));
    if (seconds >= kSecondsPerDay) {
        // Rounded up to the next midnight, except past the last representable day.
        if (day == static_cast<std::int64_t>(kMaxOleDay)) {
            seconds = kSecondsPerDay - 1;
        } else {
            seconds -= kSecondsPerDay;
            ++day;
        }
    }
    CivilDateTime c;
    civil_from_days(day + kOleEpoch, c.year, c.month, c.day);
    c.hour = seconds / 3600;
    c.minute = seconds / 60 % 60;
    c.second = seconds % 60;
    return c;
}

std::optional<DATE> civil_to_ole_date(const CivilDateTime& c) {
    if (c.year < kMinOleYear || c.year > kMaxOleYear || c.month < 1 || c.month > 12 || c.day < 1 ||
        c.day > days_in_month(c.year, c.month) || c.hour < 0 || c.hour > 23 || c.minute < 0 ||
        c.minute > 59 || c.second < 0 || c.second > 59)
        return std::nullopt;
    auto day = static_cast<double>(days_from_civil(c.year, c.month, c.day) - kOleEpoch);
    double time = (c.hour * 3600 + c.minute * 60 + c.second) / static_cast<double>(kSecondsPerDay);
    // Negative days have the time subtracted, so 1899-12-29 06:00 is -1 - 0.25 = -1.25; day 0
    // (1899-12-30) has it added.
    return day >= 0 ? day + time : day - time;
}

}  // namespace velmora::com
