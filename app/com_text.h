// Text across the component interfaces: UTF-16 BSTRs to and from QString.
#pragma once

#include <QString>

#include "platform/com/bstr.h"

namespace velmora::app {

inline QString to_qstring(BSTR text) {
    return QString::fromUtf16(text, static_cast<qsizetype>(SysStringLen(text)));
}
inline QString to_qstring(const velmora::com::Bstr& text) { return to_qstring(text.get()); }

inline velmora::com::Bstr to_bstr(const QString& text) {
    return velmora::com::Bstr(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                  static_cast<std::size_t>(text.size())));
}

}  // namespace velmora::app
