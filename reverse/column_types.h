// What a database column becomes in the model: the driver's ODBC SQL type is first named as
// the ADO data type a Windows provider reports for it, which then gives the field type
// code, the size reserved for one value and the default display width.
#pragma once

#include <cstdint>

#include "platform/odbc/odbc.h"

namespace velmora::reverse {

// ADO data type values (DataTypeEnum) the translation uses.
namespace ado {
inline constexpr int kEmpty = 0, kSmallInt = 2, kInteger = 3, kSingle = 4, kDouble = 5, kCurrency = 6, kDate = 7,
                     kBSTR = 8, kIDispatch = 9, kError = 10, kBoolean = 11, kVariant = 12, kIUnknown = 13,
                     kDecimal = 14, kTinyInt = 16, kUnsignedTinyInt = 17, kUnsignedSmallInt = 18, kUnsignedInt = 19,
                     kBigInt = 20, kUnsignedBigInt = 21, kFileTime = 64, kGUID = 72, kBinary = 128, kChar = 129,
                     kWChar = 130, kNumeric = 131, kDBDate = 133, kDBTime = 134, kDBTimeStamp = 135, kChapter = 136,
                     kDBFileTime = 137, kPropVariant = 138, kVarNumeric = 139, kVarChar = 200, kLongVarChar = 201,
                     kVarWChar = 202, kLongVarWChar = 203, kVarBinary = 204, kLongVarBinary = 205;
}

// The ADO data type of an ODBC column (kEmpty for types no provider reports, which are skipped).
int ado_type_of(int sql_type, bool is_unsigned);

// The field type code of an ADO data type (0: the column gets no property).
int field_type_code(int ado_type, std::uint64_t precision, int scale, bool auto_increment);

struct SizeAndWidth {
    int property_size;
    int display_width;
};
// The length is the defined length of character and binary columns, the precision of numbers.
SizeAndWidth size_and_width(int code, std::uint64_t length);

// All three steps for a described column.
struct ColumnType {
    int code;
    SizeAndWidth size;
};
ColumnType column_type(const velmora::odbc::ColumnInfo& column);

}  // namespace velmora::reverse
