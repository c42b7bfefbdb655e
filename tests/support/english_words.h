// Whether a message holds an English phrase: two English words of two letters or more in a
// row. The messages of a Chinese interface keep names, paths and driver texts, never a
// sentence of ours in English.
#pragma once

#include <cctype>
#include <string_view>

namespace velmora::testing {

inline bool has_english_words(std::string_view text) {
    int words = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t j = i;
        while (j < text.size() && std::isalpha(static_cast<unsigned char>(text[j]))) ++j;
        if (j - i >= 2) {
            if (++words == 2) return true;
            if (j < text.size() && text[j] == ' ') {
                i = j + 1;
                continue;
            }
        }
        words = 0;
        i = j == i ? i + 1 : j;
    }
    return false;
}

}  // namespace velmora::testing
