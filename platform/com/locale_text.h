// Numbers, booleans and dates as text in the user's locale (LC_ALL / LANG as the
// environment sets them, read without changing the process's global locale). All text
// here is in the ANSI code page.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/com/types.h"

namespace velmora::com {

// Decimal integer with optional sign and surrounding blanks; nullopt when not a valid
// 32-bit integer.
VELMORA_COM_API std::optional<std::int32_t> parse_int32(std::string_view text);
VELMORA_COM_API std::optional<std::int64_t> parse_int64(std::string_view text);
// Decimal number with the locale's decimal separator (and optional exponent).
VELMORA_COM_API std::optional<double> parse_double(std::string_view text);
// "True" / "False" in any letter case, or a number (non-zero is true).
VELMORA_COM_API std::optional<bool> parse_bool(std::string_view text);
// General format, 15 significant digits, the locale's decimal separator: 2.5, 1E20, 1E-5.
VELMORA_COM_API std::string format_double(double value);
// The same with 7 significant digits, the precision of a float.
VELMORA_COM_API std::string format_float(float value);
// Currency: up to four decimals, no trailing zeros.
VELMORA_COM_API std::string format_currency(CY value);

// Date-times are OLE dates: days since 1899-12-30, fraction = time of day.
VELMORA_COM_API DATE now_as_date();
// A moment as a local date and time.
VELMORA_COM_API DATE local_ole_date(std::chrono::system_clock::time_point moment);
// The locale's short date, a blank and its long time; the time is left out at midnight.
// Years are always written with four digits. Throws std::out_of_range for a value outside
// 0100-01-01 to 9999-12-31.
VELMORA_COM_API std::string format_date(DATE value);
// A date and time, or a date alone, in the locale's formats (ISO 8601 is accepted too).
VELMORA_COM_API std::optional<DATE> parse_date(std::string_view text);

// Round to nearest, halves to even, into 32 bits; nullopt when out of range or not finite.
VELMORA_COM_API std::optional<std::int32_t> round_to_int32(double value);
// Round to nearest, halves to even; NaN and infinities are returned unchanged.
VELMORA_COM_API double round_half_even(double value);

}  // namespace velmora::com
