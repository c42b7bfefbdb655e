/*
 * Holds the template language's fixed word lists and answers questions about them with letter case
 * ignored. Every lookup compares through same_word, which folds only ASCII letters, so any other
 * byte, including each byte of UTF-8 text, must match exactly. block_role reads a separate table
 * that says, for each block keyword, whether it opens a block, starts a branch or closes a block.
 */
#include "template/lexer/language_words.h"

#include <algorithm>

namespace velmora::template_editor {

namespace {

constexpr std::string_view kKeywords[] = {
    "if",     "elif",      "else",  "endif",  "for",     "endfor", "in",  "set",   "macro",
    "endmacro", "call",    "endcall", "filter", "endfilter", "raw", "endraw", "include", "import",
    "as",     "not",       "and",   "or",     "is",      "true",   "false", "none",
};

// The mapping engine's filters and tests, as the template language describes them.
constexpr std::string_view kFilters[] = {
    "upper",  "lower",    "pascal",   "camel",   "snake",      "kebab",      "constant", "capitalize",
    "title",  "trim",     "plural",   "singular", "replace",   "length",     "first",    "last",
    "join",   "default",  "map",      "indent",  "sort",       "select",     "reject",   "string",
    "int",    "float",    "groupby",  "selectattr", "rejectattr", "unique",  "min",      "max",
    "sum",    "batch",    "slice",    "list",    "reverse",    "center",     "wordwrap", "truncate",
    "format", "round",    "abs",      "tojson",
};

// "none", "true", "false" and "in" also appear in kKeywords, so the same word can be a keyword or
// a test name depending on where it stands.
constexpr std::string_view kTests[] = {
    "defined", "undefined", "none",     "boolean", "true",        "false",   "string", "number",  "integer",
    "float",   "sequence",  "iterable", "empty",   "odd",         "even",    "divisibleby", "eq", "equalto",
    "ne",      "lt",        "lessthan", "le",      "gt",          "greaterthan", "ge", "in",     "sameas",
};

struct Block {
    std::string_view keyword;
    BlockRole role;
};

constexpr Block kBlocks[] = {
    {"if", BlockRole::Open},         {"for", BlockRole::Open},        {"macro", BlockRole::Open},
    {"call", BlockRole::Open},       {"filter", BlockRole::Open},     {"raw", BlockRole::Open},
    {"elif", BlockRole::Branch},     {"else", BlockRole::Branch},     {"endif", BlockRole::Close},
    {"endfor", BlockRole::Close},    {"endmacro", BlockRole::Close},  {"endcall", BlockRole::Close},
    {"endfilter", BlockRole::Close}, {"endraw", BlockRole::Close},
};

// ASCII only and independent of locale; any byte outside 'A'..'Z', UTF-8 bytes included, is
// returned unchanged.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::span<const std::string_view> template_keywords() { return kKeywords; }
std::span<const std::string_view> template_filter_names() { return kFilters; }
std::span<const std::string_view> template_test_names() { return kTests; }

// Sizes are compared first, so "end" and "endif" differ without any letter being compared; "ENDIF"
// equals "endif".
bool same_word(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

bool is_template_keyword(std::string_view word) {
    // Every keyword is 2 to 9 letters long; most names are not, and leave at once.
    if (word.size() < 2 || word.size() > 9) return false;
    // A linear search over 26 short words, run only for words that pass the length check.
    return std::any_of(std::begin(kKeywords), std::end(kKeywords), [&](std::string_view k) { return same_word(k, word); });
}

// Words missing from kBlocks, such as "set" or "include", give None and leave the depth alone;
// because case is ignored, "EndFor" closes a block.
BlockRole block_role(std::string_view keyword) {
    for (const Block& b : kBlocks)
        if (same_word(b.keyword, keyword)) return b.role;
    return BlockRole::None;
}

}  // namespace velmora::template_editor
