// UTF-8 texts counted in characters as the length filter counts them: a character is a byte
// that is not a continuation byte, with the continuation bytes after it.
#pragma once

#include <cstddef>
#include <string_view>

namespace velmora::mapengine {

inline bool is_continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t character_count(std::string_view text);
// The byte offset at which character n begins; text.size() when text has n characters or fewer.
std::size_t character_offset(std::string_view text, std::size_t n);
// The bytes of the character that begins at text[i].
std::size_t character_size(std::string_view text, std::size_t i);
// The code point of the character that begins at text[i]; a malformed sequence gives its first
// byte's value.
char32_t code_point_at(std::string_view text, std::size_t i);

}  // namespace velmora::mapengine
