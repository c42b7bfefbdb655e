// UTF-8 for the ODBC layer's messages, made from the database's wide texts: the layer cannot
// include the component object service's text functions beside the ODBC headers, whose type
// names clash with them.
#pragma once

#include <string>
#include <string_view>

namespace velmora::odbc {

std::string utf8(std::u16string_view text);

}  // namespace velmora::odbc
