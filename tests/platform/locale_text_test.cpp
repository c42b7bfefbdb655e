/*
 * Checks the locale-dependent text conversions for doubles, floats, integers, booleans, currency
 * and OLE dates, and the conversion between OLE date numbers and civil date-time fields. Tests
 * whose expected text depends on the locale first call REQUIRE_C_LOCALE, which skips them unless
 * the environment's locale has the C locale's radix, date and time formats. The integer, boolean,
 * rounding, civil-date and current-time tests run in any locale. The ole helper turns civil fields
 * into DATE values, so tests compare against computed values within a tolerance instead of
 * hand-written fractions.
 */
#include "platform/com/locale_text.h"

#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>

#include <cmath>
#include <ctime>
#include <limits>

#include "platform/com/ole_date.h"

using namespace velmora::com;

namespace {

// The expected texts below are those of the C locale (C.UTF-8 in the test environment).
bool c_locale_formats() {
    // An empty locale name takes the locale chosen by the environment variables, the one the
    // formatting functions would follow.
    locale_t loc = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(nullptr));
    if (!loc) return true;  // the library falls back to "C" as well
    // Only three items are compared: the decimal separator, the short date format and the time
    // format the expected strings were written for.
    bool c_like = std::string(nl_langinfo_l(RADIXCHAR, loc)) == "." &&
                  std::string(nl_langinfo_l(D_FMT, loc)) == "%m/%d/%y" &&
                  std::string(nl_langinfo_l(T_FMT, loc)) == "%H:%M:%S";
    // Releases the locale object created by newlocale.
    freelocale(loc);
    return c_like;
}

// A macro rather than a function, because GTEST_SKIP has to return from the test body itself.
#define REQUIRE_C_LOCALE() \
    if (!c_locale_formats()) GTEST_SKIP() << "expects the C locale's formats (LC_ALL=C.UTF-8)"

// An invalid date records a failed expectation and yields 0, so the calling test goes on.
DATE ole(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    auto v = civil_to_ole_date({y, mo, d, h, mi, s});
    EXPECT_TRUE(v.has_value()) << y << "-" << mo << "-" << d;
    return v.value_or(0);
}

}  // namespace

TEST(LocaleNumbers, FormatDoubleUsesFifteenDigitsAndShortExponents) {
    REQUIRE_C_LOCALE();
    struct Case {
        double value;
        const char* text;
    };
    // At most fifteen significant digits: 123456789012345678 rounds to 1.23456789012346 with
    // exponent 17, and 999999999999999.9 rounds up to a 1 with fifteen zeros, written 1E15.
    // Exponents have no plus sign or padding. 0.1 + 0.2 is 0.30000000000000004, which is 0.3 at
    // fifteen digits, and negative zero prints as 0.
    const Case cases[] = {
        {2.5, "2.5"},
        {1e20, "1E20"},
        {1e-5, "1E-5"},
        {1.5e-7, "1.5E-7"},
        {0.0001, "0.0001"},
        {123456789012345678.0, "1.23456789012346E17"},
        {999999999999999.0, "999999999999999"},
        {999999999999999.9, "1E15"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {-1234.5, "-1234.5"},
        {100, "100"},
        {0.0, "0"},
        {-0.0, "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_double(c.value), c.text) << c.value;
    // 0.1f widened to double is 0.100000001490116…, so printing 0.1 shows the float form uses
    // fewer digits than the double form.
    EXPECT_EQ(format_float(0.1f), "0.1");
    EXPECT_EQ(format_float(1.5e-7f), "1.5E-7");
}

TEST(LocaleNumbers, ParseDoubleTakesWholeTextOnly) {
    REQUIRE_C_LOCALE();
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // Blanks around the number are allowed, but everything else must be the number. An underflow
    // such as 1e-400 becomes 0, while overflow, a comma, embedded blanks, inf, nan and hex text
    // give nullopt.
    const Case cases[] = {
        {" 1.5 ", 1.5},
        {"-2", -2},
        {"+3.25e2", 325},
        {"1E-5", 1e-5},
        {".5", 0.5},
        {"5.", 5},
        {"1e-400", 0},
        {"1e400", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"abc", std::nullopt},
        {"1.5x", std::nullopt},
        {"1,5", std::nullopt},
        {"1 2", std::nullopt},
        {"--1", std::nullopt},
        {"+", std::nullopt},
        {"1e", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_double(c.text), c.value) << '"' << c.text << '"';
}

TEST(LocaleNumbers, ParseIntegersRejectOverflowAndFractions) {
    EXPECT_EQ(parse_int32(" 42 "), 42);
    EXPECT_EQ(parse_int32("+7"), 7);
    // The minimum is accepted even though its magnitude, 2147483648, is refused on the positive
    // side.
    EXPECT_EQ(parse_int32("-2147483648"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(parse_int32("2147483648"), std::nullopt);
    EXPECT_EQ(parse_int32("1.0"), std::nullopt);
    EXPECT_EQ(parse_int32("- 1"), std::nullopt);
    EXPECT_EQ(parse_int32(""), std::nullopt);
    EXPECT_EQ(parse_int64("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(parse_int64("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(parse_int64("9223372036854775808"), std::nullopt);
    // Twenty digits exceed 64 bits entirely and must be refused, not wrapped.
    EXPECT_EQ(parse_int64("99999999999999999999"), std::nullopt);
}

TEST(LocaleNumbers, ParseBoolTakesWordsOrNumbers) {
    EXPECT_EQ(parse_bool("TRUE"), true);
    EXPECT_EQ(parse_bool(" false "), false);
    // Numeric text is accepted too: 0 gives false and -1 gives true.
    EXPECT_EQ(parse_bool("0"), false);
    EXPECT_EQ(parse_bool("-1"), true);
    EXPECT_EQ(parse_bool("yes"), std::nullopt);
    EXPECT_EQ(parse_bool(""), std::nullopt);
}

TEST(LocaleNumbers, FormatCurrencyDropsTrailingZeros) {
    REQUIRE_C_LOCALE();
    // CY holds the amount scaled by 10000, so 25000 is 2.5, 12345 is 1.2345 and -5 is -0.0005. The
    // int64 minimum must format without overflowing when its sign is handled.
    EXPECT_EQ(format_currency(CY{25000}), "2.5");
    EXPECT_EQ(format_currency(CY{12345}), "1.2345");
    EXPECT_EQ(format_currency(CY{-5}), "-0.0005");
    EXPECT_EQ(format_currency(CY{10000}), "1");
    EXPECT_EQ(format_currency(CY{0}), "0");
    EXPECT_EQ(format_currency(CY{std::numeric_limits<std::int64_t>::min()}), "-922337203685477.5808");
}

TEST(LocaleNumbers, RoundToInt32HalvesToEven) {
    struct Case {
        double value;
        std::optional<std::int32_t> result;
    };
    // Halves go to the even neighbour: 2.5 to 2, 3.5 to 4, -2.5 to -2. 2147483647.5 would round to
    // 2147483648, past int32, so it gives nullopt, while -2147483648.5 rounds to the even
    // -2147483648, which fits.
    const Case cases[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {0.5, 0},
        {2.4999999, 2},
        {2147483647.4, 2147483647},
        {2147483647.5, std::nullopt},
        {-2147483648.5, -2147483648},
        {std::nan(""), std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(round_to_int32(c.value), c.result) << c.value;
}

TEST(LocaleOleDate, ConvertsToCivilAndBack) {
    struct Case {
        DATE value;
        CivilDateTime civil;
    };
    // DATE counts days from 1899-12-30. For negative values the fraction still runs forward within
    // the day: -1.25 is one day back plus 6 hours, 1899-12-29 06:00, and -2.75 is 1899-12-28
    // 18:00. Day 60 is 1900-02-28 and day 61 is 1900-03-01, so no 1900-02-29 exists. The range
    // ends at 100-01-01 and 9999-12-31.
    const Case cases[] = {
        {0, {1899, 12, 30, 0, 0, 0}},
        {-1.25, {1899, 12, 29, 6, 0, 0}},
        {-2.75, {1899, 12, 28, 18, 0, 0}},
        {2.5, {1900, 1, 1, 12, 0, 0}},
        {60, {1900, 2, 28, 0, 0, 0}},
        {61, {1900, 3, 1, 0, 0, 0}},
        {36526, {2000, 1, 1, 0, 0, 0}},
        {45000.75, {2023, 3, 15, 18, 0, 0}},
        {-657434, {100, 1, 1, 0, 0, 0}},
        {2958465, {9999, 12, 31, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ole_date_to_civil(c.value), c.civil);
        EXPECT_EQ(civil_to_ole_date(c.civil), c.value);
    }
    // Rounded to the second, carrying into the next day.
    EXPECT_EQ(ole_date_to_civil(0.9999999), (CivilDateTime{1899, 12, 31, 0, 0, 0}));
}

TEST(LocaleOleDate, RejectsInvalidDatesAndValues) {
    // 2023 is not a leap year and 2024 is; year 99 is below the year-100 minimum; hour 24 is out
    // of range.
    EXPECT_EQ(civil_to_ole_date({2023, 2, 29}), std::nullopt);
    EXPECT_NE(civil_to_ole_date({2024, 2, 29}), std::nullopt);
    EXPECT_EQ(civil_to_ole_date({99, 12, 31}), std::nullopt);
    EXPECT_EQ(civil_to_ole_date({2000, 1, 1, 24, 0, 0}), std::nullopt);
    // One day before and one day after the supported range are refused, as is NaN.
    EXPECT_EQ(ole_date_to_civil(-657435), std::nullopt);
    EXPECT_EQ(ole_date_to_civil(2958466), std::nullopt);
    EXPECT_EQ(ole_date_to_civil(std::nan("")), std::nullopt);
}

TEST(LocaleDate, FormatsShortDateAndLongTime) {
    REQUIRE_C_LOCALE();
    // A whole day prints the date alone, and a time of day adds 24-hour time with seconds. Year
    // 100 is padded to four digits, and 3e6, past year 9999, throws out_of_range.
    EXPECT_EQ(format_date(36526), "01/01/2000");
    EXPECT_EQ(format_date(36526.5), "01/01/2000 12:00:00");
    EXPECT_EQ(format_date(-1.25), "12/29/1899 06:00:00");
    EXPECT_EQ(format_date(-657434), "01/01/0100");
    EXPECT_THROW(format_date(3e6), std::out_of_range);
}

TEST(LocaleDate, FormattedDatesParseBack) {
    REQUIRE_C_LOCALE();
    // The values include years before the epoch and the two extreme years, so the formatted text
    // must keep full years for these to parse back.
    const DATE values[] = {ole(2000, 1, 1), ole(1999, 12, 31, 23, 59, 59), ole(1899, 12, 29, 6),
                           ole(1850, 7, 4, 13, 14, 15), ole(100, 1, 1, 0, 0, 1), ole(9999, 12, 31, 12)};
    for (DATE v : values) {
        std::string text = format_date(v);
        auto back = parse_date(text);
        ASSERT_TRUE(back.has_value()) << text;
        // The values are whole seconds; the tolerance only absorbs floating-point error.
        EXPECT_NEAR(*back, v, 0.1 / 86400) << text;
    }
}

TEST(LocaleDate, ParsesLocaleAndIsoForms) {
    REQUIRE_C_LOCALE();
    struct Case {
        const char* text;
        std::optional<DATE> value;
    };
    // 01/02/99 falls in 1999: 1999-01-02 is 364 days before 2000-01-01, so 36526 - 364 = 36162. A
    // time alone lands on day 0, so 12:00:00 is 0.5, and 6:30 PM is 18.5 hours, 18.5 / 24 of a
    // day.
    const Case cases[] = {
        {"2000-01-01", 36526},
        {"2000-01-01 12:00:00", 36526.5},
        {"2000-01-01T12:00", 36526.5},
        {"1/2/2000", 36527},
        {"01/02/00", 36527},  // two-digit years are 1930 to 2029
        {"01/02/99", 36162},
        {" 01/01/2000  6:30 PM ", 36526 + 18.5 / 24},
        {"01/01/2000 18:30", 36526 + 18.5 / 24},
        {"12:00:00", 0.5},
        {"02/30/2000", std::nullopt},
        {"2000-13-01", std::nullopt},
        {"01/01/2000 25:00:00", std::nullopt},
        {"01/01/2000 x", std::nullopt},
        {"01/01/10000", std::nullopt},
        {"hello", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto v = parse_date(c.text);
        ASSERT_EQ(v.has_value(), c.value.has_value());
        if (v) {
            EXPECT_NEAR(*v, *c.value, 1e-9);
        }
    }
}

TEST(LocaleDate, NowIsLocalTime) {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the adjustments.
    DATE expected = ole(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                        local.tm_sec);
    // Five seconds of tolerance covers the time between the two clock reads.
    EXPECT_NEAR(now_as_date(), expected, 5.0 / 86400);
}
