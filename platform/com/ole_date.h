// OLE dates (days since 1899-12-30 as a double, the fraction being the time of day) and
// civil dates of the proleptic Gregorian calendar. Before 1899-12-30 the fraction still
// counts forward from midnight: -1.25 is 1899-12-29 06:00.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/com/types.h"

namespace velmora::com {

struct CivilDateTime {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;

    friend bool operator==(const CivilDateTime&, const CivilDateTime&) = default;
};

// Dates run from 0100-01-01 to 9999-12-31.
inline constexpr int kMinOleYear = 100;
inline constexpr int kMaxOleYear = 9999;
inline constexpr double kMinOleDay = -657434.0;   // 0100-01-01
inline constexpr double kMaxOleDay = 2958465.0;   // 9999-12-31

// True when value falls on a day from kMinOleDay to kMaxOleDay (not NaN or infinite).
VELMORA_COM_API bool ole_date_in_range(double value);

// Days since 1970-01-01, and back; 0 = Sunday for weekday_from_days.
VELMORA_COM_API std::int64_t days_from_civil(int year, int month, int day);
VELMORA_COM_API void civil_from_days(std::int64_t days, int& year, int& month, int& day);
VELMORA_COM_API int weekday_from_days(std::int64_t days);
VELMORA_COM_API int days_in_month(int year, int month);

// The date and time to the nearest second; nullopt when out of range.
VELMORA_COM_API std::optional<CivilDateTime> ole_date_to_civil(DATE value);
// nullopt when a field is out of its range (year 100 to 9999, real day of the month, ...).
VELMORA_COM_API std::optional<DATE> civil_to_ole_date(const CivilDateTime& c);

}  // namespace velmora::com
