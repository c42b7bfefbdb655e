/*
 * Exposes the GUID parser for narrow and UTF-16 text, formats GUIDs in braced upper-case form,
 * makes random GUIDs, and implements the two exported text conversions on top of these.
 */
#include "platform/com/guid.h"

#include <cstdio>
#include <random>

namespace velmora::com {

std::optional<GUID> parse_guid(std::string_view text) { return detail::parse_guid(text); }
std::optional<GUID> parse_guid(std::u16string_view text) { return detail::parse_guid(text); }

std::string guid_string(const GUID& g) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1,
                  g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4],
                  g.Data4[5], g.Data4[6], g.Data4[7]);
    return buf;
}

std::u16string guid_text(const GUID& g) {
    std::string s = guid_string(g);
    // Every character of the formatted text is ASCII, so widening each byte is enough.
    return std::u16string(s.begin(), s.end());
}


GUID new_guid() {
    unsigned char bytes[16];
    thread_local std::random_device source;
    // Four draws fill the 16 bytes, lowest byte of each draw first.
    for (std::size_t i = 0; i < sizeof bytes; i += 4) {
        const unsigned int r = source();
        for (std::size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<unsigned char>(r >> (8 * k));
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return detail::guid_from_bytes(bytes);
}

}  // namespace velmora::com

using namespace velmora::com;

extern "C" HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid) {
    if (!clsid) return E_INVALIDARG;
    *clsid = GUID_NULL;
    if (!text) return CO_E_CLASSSTRING;
    auto g = parse_guid(std::u16string_view(text));
    // Only the braced 38-character form is accepted, though the parser also takes 36 characters
    // without braces; on failure clsid stays GUID_NULL.
    if (!g || std::u16string_view(text).size() != 38) return CO_E_CLASSSTRING;
    *clsid = *g;
    return S_OK;
}

extern "C" int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int size) {
    // Needs 38 characters plus the terminator, and the return value counts both.
    if (!buffer || size < 39) return 0;
    std::u16string t = guid_text(guid);
    for (std::size_t i = 0; i < t.size(); ++i) buffer[i] = t[i];
    buffer[t.size()] = 0;
    return 39;
}
