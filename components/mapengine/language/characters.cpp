/*
 * UTF-8 character helpers that count, locate and decode characters by their lead bytes, treating
 * every byte that is not a continuation byte as the start of one character.
 */
#include "components/mapengine/language/characters.h"

namespace velmora::mapengine {

std::size_t character_count(std::string_view text) {
    std::size_t n = 0;
    for (char c : text) n += !is_continuation_byte(c);
    return n;
}

std::size_t character_offset(std::string_view text, std::size_t n) {
    std::size_t i = 0;
    for (; i < text.size(); ++i)
        if (!is_continuation_byte(text[i]) && n-- == 0) return i;
    return text.size();
}

std::size_t character_size(std::string_view text, std::size_t i) {
    std::size_t n = 1;
    while (i + n < text.size() && is_continuation_byte(text[i + n])) ++n;
    return n;
}

char32_t code_point_at(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char lead = byte(0);
    const std::size_t size = character_size(text, i);
    // This is the length the lead byte announces; a continuation byte in the lead position
    // announces 0, which never matches the size.
    const std::size_t expected = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (expected != size) return lead;
    // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // For example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    char32_t c = expected == 1 ? lead : lead & (0x7F >> expected);
    for (std::size_t k = 1; k < size; ++k) c = (c << 6) | (byte(k) & 0x3F);
    return c;
}

}  // namespace velmora::mapengine
