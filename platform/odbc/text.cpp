/*
 * Passes the ODBC layer's UTF-16 text to the component object service's UTF-8 conversion.
 */
#include "platform/odbc/text.h"

#include "platform/com/ansi_text.h"

namespace velmora::odbc {

std::string utf8(std::u16string_view text) { return velmora::com::to_utf8(text); }

}  // namespace velmora::odbc
