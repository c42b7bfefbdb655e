// The numbers and kinds of values everything above shares: the field type codes that grid
// columns, pane rows and SysProperty.PropertyType keep (the data-access layer's numbering),
// and the three types a kind's property holds (Text, Integer, Boolean in the kinds'
// descriptions). Header-only, without Qt.
#pragma once

namespace velmora {

namespace field_type {
inline constexpr int kUnknown = 0;
inline constexpr int kString = 1;
inline constexpr int kSmallint = 2;
inline constexpr int kInteger = 3;
inline constexpr int kWord = 4;
inline constexpr int kBoolean = 5;
inline constexpr int kFloat = 6;
inline constexpr int kCurrency = 7;
inline constexpr int kBCD = 8;
inline constexpr int kDate = 9;
inline constexpr int kTime = 10;
inline constexpr int kDateTime = 11;
inline constexpr int kAutoInc = 14;
inline constexpr int kMemo = 16;
inline constexpr int kWideString = 24;

constexpr bool is_text(int code) { return code == kString || code == kMemo || code == kWideString; }
constexpr bool is_integer(int code) { return code == kSmallint || code == kInteger || code == kWord || code == kAutoInc; }
constexpr bool is_decimal(int code) { return code == kFloat || code == kCurrency || code == kBCD; }
}  // namespace field_type

// What a property of an entity kind holds.
enum class ValueType { Text, Integer, Boolean };

// The field type code a property's value is edited with: integer, boolean or wide string.
constexpr int field_type_of(ValueType type) {
    switch (type) {
    case ValueType::Integer: return field_type::kInteger;
    case ValueType::Boolean: return field_type::kBoolean;
    case ValueType::Text: break;
    }
    return field_type::kWideString;
}

}  // namespace velmora
