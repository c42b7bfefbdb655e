/*
 * Turns a described ODBC column into the model's field type code, value size and display width in
 * three table-driven steps. ado_type_of finds the column's SQL type in kSqlToAdo and picks the
 * signed or unsigned ADO type. field_type_code turns that into a code, with integer-like types and
 * small exact numerics handled before a kAdoToCode lookup. size_and_width then takes fixed sizes
 * from kFixedSizes or derives them from the column's length, and column_type chains the three
 * steps.
 */
#include "reverse/column_types.h"

#include <algorithm>
#include <climits>

namespace velmora::reverse {

namespace {

namespace st = velmora::odbc::sql_type;

// One row per ODBC SQL type; types with no unsigned form repeat the signed ADO type in both
// columns.
struct SqlToAdo {
    int sql_type;
    int ado_signed;
    int ado_unsigned;
};

// As SQL Server's OLE DB provider reports them: decimal and numeric both as adNumeric, an
// unsigned tiny integer as adUnsignedTinyInt.
constexpr SqlToAdo kSqlToAdo[] = {
    {st::kChar, ado::kChar, ado::kChar},
    {st::kVarchar, ado::kVarChar, ado::kVarChar},
    {st::kLongVarchar, ado::kLongVarChar, ado::kLongVarChar},
    {st::kWChar, ado::kWChar, ado::kWChar},
    {st::kWVarchar, ado::kVarWChar, ado::kVarWChar},
    {st::kWLongVarchar, ado::kLongVarWChar, ado::kLongVarWChar},
    {st::kDecimal, ado::kNumeric, ado::kNumeric},
    {st::kNumeric, ado::kNumeric, ado::kNumeric},
    {st::kSmallint, ado::kSmallInt, ado::kUnsignedSmallInt},
    {st::kInteger, ado::kInteger, ado::kUnsignedInt},
    {st::kTinyint, ado::kTinyInt, ado::kUnsignedTinyInt},
    {st::kBigint, ado::kBigInt, ado::kUnsignedBigInt},
    {st::kReal, ado::kSingle, ado::kSingle},
    {st::kFloat, ado::kDouble, ado::kDouble},
    {st::kDouble, ado::kDouble, ado::kDouble},
    {st::kBit, ado::kBoolean, ado::kBoolean},
    {st::kTypeDate, ado::kDBDate, ado::kDBDate},
    {st::kTypeTime, ado::kDBTime, ado::kDBTime},
    {st::kTypeTimestamp, ado::kDBTimeStamp, ado::kDBTimeStamp},
    {st::kDatetime, ado::kDBTimeStamp, ado::kDBTimeStamp},  // ODBC 2 drivers
    {10, ado::kDBTime, ado::kDBTime},                        // ODBC 2 SQL_TIME
    {11, ado::kDBTimeStamp, ado::kDBTimeStamp},              // ODBC 2 SQL_TIMESTAMP
    {st::kGuid, ado::kGUID, ado::kGUID},
    {st::kBinary, ado::kBinary, ado::kBinary},
    {st::kVarBinary, ado::kVarBinary, ado::kVarBinary},
    {st::kLongVarBinary, ado::kLongVarBinary, ado::kLongVarBinary},
    {-150, ado::kVariant, ado::kVariant},              // SQL Server sql_variant
    {-152, ado::kLongVarWChar, ado::kLongVarWChar},    // SQL Server xml
    {-154, ado::kDBTime, ado::kDBTime},                // SQL Server time
    {-155, ado::kDBTimeStamp, ado::kDBTimeStamp},      // SQL Server datetimeoffset
};

struct AdoToCode {
    int ado_type;
    int code;
};

// Searched front to back and the first match wins; a type not listed yields code 0, and
// ImportTable then skips the column.
constexpr AdoToCode kAdoToCode[] = {
    {ado::kSmallInt, 2},       {ado::kTinyInt, 2},         {ado::kInteger, 3},          {ado::kError, 3},
    {ado::kUnsignedInt, 3},    {ado::kSingle, 6},          {ado::kDouble, 6},           {ado::kCurrency, 8},
    {ado::kDecimal, 8},        {ado::kVarNumeric, 8},      {ado::kDate, 11},            {ado::kFileTime, 11},
    {ado::kDBTimeStamp, 11},   {ado::kDBFileTime, 11},     {ado::kBSTR, 24},            {ado::kWChar, 24},
    {ado::kVarWChar, 24},      {ado::kIDispatch, 34},      {ado::kBoolean, 5},          {ado::kVariant, 32},
    {ado::kPropVariant, 32},   {ado::kIUnknown, 33},       {ado::kUnsignedTinyInt, 4},  {ado::kUnsignedSmallInt, 4},
    {ado::kBigInt, 25},        {ado::kUnsignedBigInt, 25}, {ado::kGUID, 35},            {ado::kBinary, 12},
    {ado::kChar, 23},          {ado::kDBDate, 9},          {ado::kDBTime, 10},          {ado::kChapter, 29},
    {ado::kVarChar, 1},        {ado::kLongVarChar, 16},    {ado::kLongVarWChar, 16},    {ado::kVarBinary, 13},
    {ado::kLongVarBinary, 15},
};

// The display width and reserved size of codes whose values have a fixed size.
struct FixedSize {
    // The size reserved for one value of this code; 0 for code 32.
    int code;
    int property_size;
    int display_width;
};

// Checked before the length-based cases, so these codes ignore the length passed in.
constexpr FixedSize kFixedSizes[] = {
    {2, 2, 10}, {4, 2, 10}, {3, 4, 10}, {14, 4, 10}, {5, 2, 5},   {6, 8, 10},  {7, 8, 10},
    {9, 4, 10}, {10, 4, 10}, {11, 8, 18}, {25, 8, 15}, {32, 0, 15}, {35, 39, 38},
};

constexpr int kGuidLength = 38;  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"

// Capped at INT_MAX - 2 so that n + 2 in size_and_width cannot overflow an int: a length of 2^40
// becomes INT_MAX - 2, and n + 2 becomes INT_MAX.
int clamped(std::uint64_t value) { return static_cast<int>(std::min<std::uint64_t>(value, INT_MAX - 2)); }

}  // namespace

int ado_type_of(int sql_type, bool is_unsigned) {
    for (const SqlToAdo& t : kSqlToAdo)
        if (t.sql_type == sql_type) return is_unsigned ? t.ado_unsigned : t.ado_signed;
    // kEmpty has no entry in kAdoToCode, so an unmapped SQL type ends as code 0.
    return ado::kEmpty;
}

int field_type_code(int ado_type, std::uint64_t precision, int scale, bool auto_increment) {
    // Exact numbers with no scale and fewer than 10 digits count as integers: numeric(9,0) gives 3
    // (or 14 when auto-increment), while numeric(10,0) and numeric(9,2) fall through to 8.
    const bool integer = ado_type == ado::kInteger || ado_type == ado::kError || ado_type == ado::kUnsignedInt ||
                         (ado_type == ado::kNumeric && scale == 0 && precision < 10);
    if (integer) return auto_increment ? 14 : 3;
    if (ado_type == ado::kNumeric) return 8;
    for (const AdoToCode& t : kAdoToCode)
        if (t.ado_type == ado_type) return t.code;
    return 0;
}

SizeAndWidth size_and_width(int code, std::uint64_t length) {
    for (const FixedSize& f : kFixedSizes)
        if (f.code == code) return {f.property_size, f.display_width};
    // Character and binary codes scale with length, e.g. code 1 with length 20 gives {21, 20}, and
    // code 13 with length 16 gives {18, 10}.
    const int n = clamped(length);
    switch (code) {
    case 1:
    case 23: return {n + 1, n};
    case 24: return {4, n};
    case 8:
    // A length of 0 means no precision was reported, so the width falls back to 10.
    case 37: return {34, n == 0 ? 10 : n + 1};
    case 12: return {n, 10};
    case 13: return {n + 2, 10};
    default: return {0, 10};
    }
}

ColumnType column_type(const velmora::odbc::ColumnInfo& column) {
    const int ado_type = ado_type_of(column.sql_type, column.is_unsigned);
    const int code = field_type_code(ado_type, column.size, column.decimal_digits, column.auto_increment);
    // Code 35 is listed in kFixedSizes, so its size comes from there and not from the length
    // passed in.
    return {code, size_and_width(code, code == 35 ? kGuidLength : column.size)};
}

}  // namespace velmora::reverse
