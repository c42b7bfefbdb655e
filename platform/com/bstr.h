// Automation strings: length-prefixed UTF-16, allocated by this library for every module.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/com/ansi_text.h"
#include "platform/com/types.h"

extern "C" {
VELMORA_COM_API BSTR SysAllocString(const OLECHAR* text);
VELMORA_COM_API BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
VELMORA_COM_API void SysFreeString(BSTR text);
VELMORA_COM_API UINT SysStringLen(BSTR text);
}

namespace velmora::com {

inline std::u16string_view bstr_view(BSTR s) { return s ? std::u16string_view(s, SysStringLen(s)) : std::u16string_view(); }

// Allocates a BSTR; throws std::bad_alloc when memory runs out.
VELMORA_COM_API BSTR alloc_bstr(std::u16string_view text);

// A BSTR with static storage, for constant texts passed to methods that only read them.
template <std::size_t N>
struct StaticBstr {
    std::uint32_t bytes;
    OLECHAR text[N];

    constexpr StaticBstr(const char16_t (&s)[N]) : bytes(static_cast<std::uint32_t>((N - 1) * sizeof(OLECHAR))), text{} {
        for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
    }
    BSTR get() const { return const_cast<BSTR>(text); }
};

// A reusable BSTR for passing texts to methods that only read them: once its buffer has
// grown to the longest text, setting a text allocates nothing.
class ScratchBstr {
public:
    BSTR set(std::u16string_view text) {
        buffer_.assign(kPrefix, u'\0');
        buffer_.append(text);
        return finish();
    }
    BSTR set_utf8(std::string_view text) {
        buffer_.assign(kPrefix, u'\0');
        append_utf8(text, buffer_);
        return finish();
    }

private:
    static constexpr std::size_t kPrefix = sizeof(std::uint32_t) / sizeof(OLECHAR);
    BSTR finish() {
        const auto bytes = static_cast<std::uint32_t>((buffer_.size() - kPrefix) * sizeof(OLECHAR));
        std::memcpy(buffer_.data(), &bytes, sizeof bytes);
        return buffer_.data() + kPrefix;
    }
    std::u16string buffer_;  // the byte count, the characters, and the string's own terminator
};

// Owns one BSTR.
class Bstr {
public:
    Bstr() = default;
    explicit Bstr(std::u16string_view text) : s_(alloc_bstr(text)) {}
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    Bstr(Bstr&& o) noexcept : s_(o.release()) {}
    Bstr& operator=(Bstr&& o) noexcept {
        if (this != &o) reset(o.release());
        return *this;
    }
    ~Bstr() { SysFreeString(s_); }

    BSTR get() const { return s_; }
    BSTR* out() {
        reset();
        return &s_;
    }
    BSTR release() {
        BSTR s = s_;
        s_ = nullptr;
        return s;
    }
    void reset(BSTR s = nullptr) {
        if (s_ != s) SysFreeString(s_);
        s_ = s;
    }
    std::u16string_view view() const { return bstr_view(s_); }
    std::u16string str() const { return std::u16string(view()); }

private:
    BSTR s_ = nullptr;
};

}  // namespace velmora::com
