// GUIDs: compile-time construction from the braced text form, parse and format.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/com/types.h"

namespace velmora::com {

namespace detail {
constexpr int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A GUID from its 16 bytes in text order.
constexpr GUID guid_from_bytes(const unsigned char* bytes) {
    GUID g{};
    g.Data1 = (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) |
              (std::uint32_t(bytes[2]) << 8) | bytes[3];
    g.Data2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
    g.Data3 = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
    for (int i = 0; i < 8; ++i) g.Data4[i] = bytes[8 + i];
    return g;
}

// Parses "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (braces optional) from any character type.
template <class Char>
constexpr std::optional<GUID> parse_guid(std::basic_string_view<Char> text) {
    if (text.size() == 38) {
        if (text.front() != Char('{') || text.back() != Char('}')) return std::nullopt;
        text = text.substr(1, 36);
    }
    if (text.size() != 36) return std::nullopt;
    unsigned char bytes[16]{};
    std::size_t b = 0;
    for (std::size_t i = 0; i < 36;) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != Char('-')) return std::nullopt;
            ++i;
            continue;
        }
        auto ch = [&](std::size_t k) {
            auto c = text[k];
            return (c >= 0 && c < 128) ? hex_digit(static_cast<char>(c)) : -1;
        };
        int hi = ch(i), lo = ch(i + 1);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[b++] = static_cast<unsigned char>(hi * 16 + lo);
        i += 2;
    }
    return guid_from_bytes(bytes);
}
}  // namespace detail

// A GUID from a literal; a malformed literal fails to compile when used in a constant.
consteval GUID make_guid(std::string_view text) {
    auto g = detail::parse_guid(text);
    if (!g) throw "malformed GUID literal";
    return *g;
}

VELMORA_COM_API std::optional<GUID> parse_guid(std::string_view text);
VELMORA_COM_API std::optional<GUID> parse_guid(std::u16string_view text);
// Braced upper-case form, 38 characters.
VELMORA_COM_API std::string guid_string(const GUID& g);
VELMORA_COM_API std::u16string guid_text(const GUID& g);
// A new random (version 4) GUID from the system's random source.
VELMORA_COM_API GUID new_guid();

struct GuidHash {
    std::size_t operator()(const GUID& g) const noexcept {
        std::uint64_t a = (std::uint64_t(g.Data1) << 32) | (std::uint64_t(g.Data2) << 16) | g.Data3;
        std::uint64_t b = 0;
        for (int i = 0; i < 8; ++i) b = (b << 8) | g.Data4[i];
        return std::hash<std::uint64_t>{}(a * 0x9E3779B97F4A7C15ull ^ b);
    }
};

}  // namespace velmora::com

extern "C" {
VELMORA_COM_API HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid);
VELMORA_COM_API int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int size);
}
