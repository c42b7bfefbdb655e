// The words of the template language that the editor knows: keywords, how statements open and
// close blocks, and the names of filters and tests.
#pragma once

#include <span>
#include <string_view>

namespace velmora::template_editor {

// Statement keywords and the words of expressions (and, not, is, true ...), in small letters.
std::span<const std::string_view> template_keywords();
// The filters written after '|' and the named tests written after 'is'.
std::span<const std::string_view> template_filter_names();
std::span<const std::string_view> template_test_names();

// Letter case ignored.
bool is_template_keyword(std::string_view word);

// What a statement's first word does to the blocks around it: if / for / macro / call /
// filter / raw open one, the end… words close it, elif / else start another branch of it.
enum class BlockRole { None, Open, Branch, Close };
BlockRole block_role(std::string_view keyword);  // letter case ignored

// Whether a and b are the same word, ASCII letter case ignored.
bool same_word(std::string_view a, std::string_view b);

}  // namespace velmora::template_editor
