/*
 * Implements the automation string calls over one malloc block holding a 32-bit byte count, the
 * characters and a zero; callers hold a pointer just past the count, so SysFreeString and
 * SysStringLen step back four bytes to find the block.
 */
#include "platform/com/bstr.h"

#include <cstdlib>
#include <cstring>
#include <new>

extern "C" BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
    // Layout: 32-bit byte count, the characters, a terminating zero character.
    if (length > (0x7FFFFFFFu - 8) / 2) return nullptr;
    // For length 3 this is 4 prefix bytes plus 4 two-byte characters, 12 bytes, and the prefix
    // records 6.
    std::size_t bytes = sizeof(std::uint32_t) + (std::size_t(length) + 1) * sizeof(OLECHAR);
    auto* block = static_cast<unsigned char*>(std::malloc(bytes));
    if (!block) return nullptr;
    std::uint32_t byte_len = length * sizeof(OLECHAR);
    std::memcpy(block, &byte_len, sizeof byte_len);
    auto* s = reinterpret_cast<OLECHAR*>(block + sizeof(std::uint32_t));
    // A null text with a nonzero length yields a zero-filled string of that length.
    if (text && length)
        std::memcpy(s, text, length * sizeof(OLECHAR));
    else if (length)
        std::memset(s, 0, length * sizeof(OLECHAR));
    s[length] = 0;
    return s;
}

extern "C" BSTR SysAllocString(const OLECHAR* text) {
    if (!text) return nullptr;
    return SysAllocStringLen(text, static_cast<UINT>(std::char_traits<char16_t>::length(text)));
}

extern "C" void SysFreeString(BSTR text) {
    if (text) std::free(reinterpret_cast<unsigned char*>(text) - sizeof(std::uint32_t));
}

extern "C" UINT SysStringLen(BSTR text) {
    if (!text) return 0;
    std::uint32_t byte_len;
    std::memcpy(&byte_len, reinterpret_cast<unsigned char*>(text) - sizeof byte_len, sizeof byte_len);
    return byte_len / sizeof(OLECHAR);
}

namespace velmora::com {
BSTR alloc_bstr(std::u16string_view text) {
    BSTR s = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    if (!s) throw std::bad_alloc();
    return s;
}
}  // namespace velmora::com
