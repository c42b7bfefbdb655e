// Column types as drivers describe them, translated to field type codes, sizes and widths.
#include <gtest/gtest.h>

#include "reverse/column_types.h"

namespace velmora::reverse {
namespace {

namespace st = velmora::odbc::sql_type;

// A column as a driver reports it, paired with the field type code, property size and display
// width that the translation must give. The declared text only identifies the row in messages.
struct Described {
    const char* declared;
    velmora::odbc::ColumnInfo column;
    int code, property_size, display_width;
};

// What SQL Server's ODBC drivers (FreeTDS, Microsoft's) report for its types.
const Described kSqlServer[] = {
    {"nvarchar(50)", {u"c", st::kWVarchar, 50, 0, false, false}, 24, 4, 50},
    {"nchar(10)", {u"c", st::kWChar, 10, 0, false, false}, 24, 4, 10},
    {"varchar(50)", {u"c", st::kVarchar, 50, 0, false, false}, 1, 51, 50},
    {"char(8)", {u"c", st::kChar, 8, 0, false, false}, 23, 9, 8},
    {"int identity", {u"c", st::kInteger, 10, 0, false, true}, 14, 4, 10},
    {"int", {u"c", st::kInteger, 10, 0, false, false}, 3, 4, 10},
    {"datetime", {u"c", st::kTypeTimestamp, 23, 3, false, false}, 11, 8, 18},
    {"bit", {u"c", st::kBit, 1, 0, false, false}, 5, 2, 5},
    {"decimal(18,2)", {u"c", st::kDecimal, 18, 2, false, false}, 8, 34, 19},
    {"numeric(9,0)", {u"c", st::kNumeric, 9, 0, false, false}, 3, 4, 10},
    {"numeric(9,0) identity", {u"c", st::kNumeric, 9, 0, false, true}, 14, 4, 10},
    {"numeric(10,0)", {u"c", st::kNumeric, 10, 0, false, false}, 8, 34, 11},
    {"uniqueidentifier", {u"c", st::kGuid, 36, 0, false, false}, 35, 39, 38},
    {"tinyint", {u"c", st::kTinyint, 3, 0, true, false}, 4, 2, 10},
    {"smallint", {u"c", st::kSmallint, 5, 0, false, false}, 2, 2, 10},
    {"bigint", {u"c", st::kBigint, 19, 0, false, false}, 25, 8, 15},
    {"float", {u"c", st::kFloat, 53, 0, false, false}, 6, 8, 10},
    {"real", {u"c", st::kReal, 24, 0, false, false}, 6, 8, 10},
    {"date", {u"c", st::kTypeDate, 10, 0, false, false}, 9, 4, 10},
    {"text", {u"c", st::kLongVarchar, 2147483647, 0, false, false}, 16, 0, 10},
    {"ntext", {u"c", st::kWLongVarchar, 1073741823, 0, false, false}, 16, 0, 10},
    {"binary(16)", {u"c", st::kBinary, 16, 0, false, false}, 12, 16, 10},
    {"varbinary(100)", {u"c", st::kVarBinary, 100, 0, false, false}, 13, 102, 10},
    {"image", {u"c", st::kLongVarBinary, 2147483647, 0, false, false}, 15, 0, 10},
    {"sql_variant", {u"c", -150, 8000, 0, false, false}, 32, 0, 15},
    {"an interval type", {u"c", 101, 10, 0, false, false}, 0, 0, 10},
};

// Each row is checked on its own. The declared type is streamed into every failure to name the
// row.
TEST(ColumnTypes, SqlServerColumnsGetTheirCodesSizesAndWidths) {
    for (const Described& d : kSqlServer) {
        // The table expects the following. Identity turns integer code 3 into 14. numeric(9,0) is
        // treated like int, while numeric(10,0) becomes code 8. varchar and char sizes are the
        // length plus one, and varbinary's is the length plus two.
        const ColumnType type = column_type(d.column);
        EXPECT_EQ(type.code, d.code) << d.declared;
        if (type.code == 0) continue;  // such a column is skipped
        EXPECT_EQ(type.size.property_size, d.property_size) << d.declared;
        EXPECT_EQ(type.size.display_width, d.display_width) << d.declared;
    }
}

// ADO types that no ODBC type reaches are passed straight to field_type_code.
TEST(ColumnTypes, AdoTypesWithoutAnOdbcTypeStillHaveTheirCodes) {
    const std::pair<int, int> kCodes[] = {{ado::kCurrency, 8}, {ado::kDecimal, 8}, {ado::kVarNumeric, 8},
                                          {ado::kIDispatch, 34}, {ado::kIUnknown, 33}, {ado::kChapter, 29},
                                          {ado::kBSTR, 24}, {ado::kFileTime, 11}, {ado::kError, 3}};
    for (const auto& [ado_type, code] : kCodes) EXPECT_EQ(field_type_code(ado_type, 0, 0, false), code) << ado_type;
    // Setting the last argument changes kError's code from 3 to 14.
    EXPECT_EQ(field_type_code(ado::kError, 0, 0, true), 14);
    // Code 8 with a zero second argument still gets width 10. The pair (37, 12) gives 13.
    EXPECT_EQ(size_and_width(8, 0).display_width, 10);  // a number without precision
    EXPECT_EQ(size_and_width(37, 12).display_width, 13);
}

}  // namespace
}  // namespace velmora::reverse
