// Conversion between UTF-16 and the "ANSI code page": the character set of the user's
// locale, or VELMORA_CODEPAGE when set. UTF-8 takes a fast path without iconv.
#pragma once

#include <string>
#include <string_view>

#include "platform/com/types.h"

namespace velmora::com {

class VELMORA_COM_API AnsiCodec {
public:
    // codeset as iconv names it ("UTF-8", "GBK", ...). The locale's plain ASCII set
    // ("ANSI_X3.4-1968") is widened to UTF-8 so that no text is lost.
    explicit AnsiCodec(std::string codeset);
    const std::string& codeset() const { return codeset_; }
    bool is_utf8() const { return utf8_; }
    // Characters the code set lacks become '?'.
    std::string encode(std::u16string_view text) const;
    // The same into out, reusing its storage.
    void encode(std::u16string_view text, std::string& out) const;
    // Bytes that are not valid in the code set become U+FFFD.
    std::u16string decode(std::string_view bytes) const;

private:
    std::string codeset_;
    bool utf8_;
};

// The process-wide codec, chosen once: VELMORA_CODEPAGE, else the locale's character set.
VELMORA_COM_API const AnsiCodec& ansi_codec();
VELMORA_COM_API std::string codeset_from_environment();

inline std::string to_ansi(std::u16string_view text) { return ansi_codec().encode(text); }
inline std::u16string from_ansi(std::string_view bytes) { return ansi_codec().decode(bytes); }

// UTF-8 for messages and files; unpaired surrogates become U+FFFD.
VELMORA_COM_API std::string to_utf8(std::u16string_view text);
// The same into out, reusing its storage.
VELMORA_COM_API void to_utf8(std::u16string_view text, std::string& out);
VELMORA_COM_API std::u16string from_utf8(std::string_view text);
// Appends the UTF-16 form of text to out.
VELMORA_COM_API void append_utf8(std::string_view text, std::u16string& out);

}  // namespace velmora::com
