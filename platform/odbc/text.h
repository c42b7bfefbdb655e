// UTF-8 for messages made from the database's wide texts, kept apart from the ODBC headers,
// whose type names clash with the component object service's.
#pragma once

#include <string>
#include <string_view>

namespace velmora::odbc {

std::string utf8(std::u16string_view text);
std::u16string utf16(std::string_view text);

}  // namespace velmora::odbc
