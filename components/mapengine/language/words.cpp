#include "components/mapengine/language/words.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>

namespace velmora::mapengine {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_letter(char c) { return is_upper(c) || is_lower(c); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
// Every ASCII character but letters and digits ('_', '-', blanks, '.' of "sales.order_line",
// quotes and other punctuation a database name may hold), so that words make identifiers;
// the bytes of other letters (UTF-8) belong to words.
bool is_separator(char c) { return static_cast<unsigned char>(c) < 0x80 && !is_letter(c) && !is_digit(c); }
bool is_vowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }
char upper(char c) { return is_lower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
char lower(char c) { return is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether the capital at text[i] starts a new word; text[start, i) is the word so far. It does
// when a lower-case letter follows it (the end of a run of capitals), or when the word so far
// ends in a lower-case letter, possibly followed by digits ("orderLine", "table10Name").
bool starts_word(std::string_view text, std::size_t start, std::size_t i) {
    if (!is_upper(text[i])) return false;
    if (i + 1 < text.size() && is_lower(text[i + 1])) return true;
    std::size_t before = i;
    while (before > start && is_digit(text[before - 1])) --before;
    return before > start && is_lower(text[before - 1]);
}

enum class Case { lower, upper, capital };

void append_cased(std::string& out, std::string_view word, Case style) {
    const std::size_t at = out.size();
    out.resize(at + word.size());
    for (std::size_t i = 0; i < word.size(); ++i) {
        bool up = style == Case::upper || (style == Case::capital && i == 0);
        out[at + i] = up ? upper(word[i]) : lower(word[i]);
    }
}

// Calls f with each word of text, in order.
template <class F>
void each_word(std::string_view text, F&& f) {
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        bool separator = i == text.size() || is_separator(text[i]);
        if (!separator && (i == start || !starts_word(text, start, i))) continue;
        if (i > start) f(text.substr(start, i - start));
        start = separator ? i + 1 : i;
    }
}

// Character classes for splitting names into words in one pass.
enum CharClass : unsigned char { kOther, kSeparator, kUpper, kLower, kDigit };
constexpr auto kCharClass = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 'A'; c <= 'Z'; ++c) t[static_cast<std::size_t>(c)] = kUpper;
    for (int c = 'a'; c <= 'z'; ++c) t[static_cast<std::size_t>(c)] = kLower;
    for (int c = '0'; c <= '9'; ++c) t[static_cast<std::size_t>(c)] = kDigit;
    for (int c = 0; c < 0x80; ++c)
        if (t[static_cast<std::size_t>(c)] == kOther) t[static_cast<std::size_t>(c)] = kSeparator;
    return t;
}();

// The words of text (as each_word splits them) written in one style, separator between them,
// from w on: one pass over the text, which identifier filters run for every name a template
// writes. w needs room for a separator before every character; returns the end written.
char* write_joined(char* w, std::string_view text, std::string_view separator, Case first, Case rest) {
    const std::size_t n = text.size();
    bool any = false, in_word = false;
    bool lower_before = false;  // the word so far ends in a lower-case letter, perhaps followed by digits
    std::size_t in_word_at = 0;
    Case style = first;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        const unsigned char k = kCharClass[static_cast<unsigned char>(c)];
        if (k == kSeparator) {
            in_word = false;
            continue;
        }
        bool boundary = !in_word;
        if (in_word && k == kUpper &&
            (lower_before || (i + 1 < n && kCharClass[static_cast<unsigned char>(text[i + 1])] == kLower)))
            boundary = true;
        if (boundary) {
            if (any)
                for (char s : separator) *w++ = s;
            style = any ? rest : first;
            any = in_word = true;
            in_word_at = 0;
            lower_before = false;
        }
        const bool up = style == Case::upper || (style == Case::capital && in_word_at == 0);
        *w++ = up ? upper(c) : lower(c);
        ++in_word_at;
        if (k != kDigit) lower_before = k == kLower;
    }
    return w;
}

void append_joined(std::string& out, std::string_view text, std::string_view separator, Case first, Case rest) {
    const std::size_t most = text.size() * (1 + separator.size());
    // Names are short: they are written on the stack and appended in one step.
    if (char buffer[256]; most <= sizeof buffer) {
        out.append(buffer, static_cast<std::size_t>(write_joined(buffer, text, separator, first, rest) - buffer));
        return;
    }
    const std::size_t at = out.size();
    out.resize(at + most);
    char* end = write_joined(out.data() + at, text, separator, first, rest);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

struct Forms {
    std::string_view one, many;
};

// Words whose plural the regular rules do not give, or whose singular they cannot recover.
constexpr Forms kIrregular[] = {
    {"person", "people"},         {"man", "men"},
    {"woman", "women"},           {"child", "children"},
    {"mouse", "mice"},            {"goose", "geese"},
    {"tooth", "teeth"},           {"foot", "feet"},
    {"ox", "oxen"},               {"datum", "data"},
    {"index", "indices"},         {"matrix", "matrices"},
    {"vertex", "vertices"},       {"appendix", "appendices"},
    {"criterion", "criteria"},    {"phenomenon", "phenomena"},
    {"analysis", "analyses"},     {"basis", "bases"},
    {"crisis", "crises"},         {"thesis", "theses"},
    {"axis", "axes"},             {"leaf", "leaves"},
    {"life", "lives"},            {"knife", "knives"},
    {"wife", "wives"},            {"half", "halves"},
    {"shelf", "shelves"},         {"wolf", "wolves"},
    {"thief", "thieves"},         {"loaf", "loaves"},
    {"potato", "potatoes"},       {"tomato", "tomatoes"},
    {"hero", "heroes"},           {"echo", "echoes"},
    {"cactus", "cacti"},          {"focus", "foci"},
    {"fungus", "fungi"},          {"nucleus", "nuclei"},
    {"radius", "radii"},          {"stimulus", "stimuli"},
    {"alumnus", "alumni"},        {"syllabus", "syllabi"},
    {"medium", "media"},          {"curriculum", "curricula"},
    {"bacterium", "bacteria"},    {"quiz", "quizzes"},
    {"status", "statuses"},       {"address", "addresses"},
    {"bus", "buses"},             {"alias", "aliases"},
    {"cache", "caches"},          {"movie", "movies"},
    {"cookie", "cookies"},
};

constexpr std::string_view kUncountable[] = {
    "sheep",     "fish", "deer",  "series",   "species",  "news",     "information",
    "equipment", "rice", "money", "software", "hardware", "metadata", "feedback",
    "staff",     "aircraft",
};

bool uncountable(std::string_view word) {
    return std::find(std::begin(kUncountable), std::end(kUncountable), word) !=
           std::end(kUncountable);
}

const Forms* irregular(std::string_view word) {
    for (const Forms& forms : kIrregular) {
        if (forms.one == word || forms.many == word) return &forms;
    }
    return nullptr;
}

bool ends_with_any(std::string_view word, std::initializer_list<std::string_view> endings) {
    return std::any_of(endings.begin(), endings.end(),
                       [&](std::string_view end) { return word.ends_with(end); });
}

// Plural of a lower-case word ending in a letter.
std::string plural_of(std::string word) {
    if (uncountable(word)) return word;
    if (const Forms* forms = irregular(word)) return std::string(forms->many);
    std::size_t n = word.size();
    if (n >= 2 && word[n - 1] == 'y' && is_lower(word[n - 2]) && !is_vowel(word[n - 2])) {
        return word.substr(0, n - 1) + "ies";
    }
    // A vowel before a final z doubles it: fez, fezzes.
    if (n >= 2 && word[n - 1] == 'z' && is_vowel(word[n - 2])) {
        return word + "zes";
    }
    if (ends_with_any(word, {"s", "x", "z", "ch", "sh"})) return word + "es";
    return word + "s";
}

// Singular of a lower-case word ending in a letter.
std::string singular_of(std::string word) {
    if (uncountable(word)) return word;
    if (const Forms* forms = irregular(word)) return std::string(forms->one);
    std::size_t n = word.size();
    if (word.ends_with("ies")) return word.substr(0, n - 3) + "y";
    if (ends_with_any(word, {"ches", "shes", "xes", "zzes", "sses"})) {
        return word.substr(0, n - 2);
    }
    if (word.ends_with('s') && !ends_with_any(word, {"ss", "us", "is"})) {
        return word.substr(0, n - 1);
    }
    return word;
}

// text with its last word replaced by rule's form of it. The letters the two forms share keep
// their case; the changed ending is in capitals when the whole text is ("ORDER_BOXES"), and in
// lower case otherwise, so an acronym in a mixed name takes a lower-case ending ("UserIDs").
std::string inflect_last_word(std::string_view text, std::string (*rule)(std::string)) {
    std::vector<std::string_view> words = split_words(text);
    if (words.empty() || !is_letter(words.back().back())) return std::string(text);
    std::string_view word = words.back();
    std::string form = rule(to_lower(word));
    std::size_t shared = 0;
    while (shared < word.size() && shared < form.size() && lower(word[shared]) == form[shared]) {
        ++shared;
    }
    bool capitals = std::none_of(text.begin(), text.end(), is_lower);
    std::size_t at = static_cast<std::size_t>(word.data() - text.data());
    std::string out(text.substr(0, at + shared));
    append_cased(out, std::string_view(form).substr(shared), capitals ? Case::upper : Case::lower);
    out += text.substr(at + word.size());
    return out;
}

}  // namespace

std::vector<std::string_view> split_words(std::string_view text) {
    std::vector<std::string_view> words;
    each_word(text, [&](std::string_view w) { words.push_back(w); });
    return words;
}

std::string to_upper(std::string_view text) {
    std::string out;
    append_cased(out, text, Case::upper);
    return out;
}

std::string to_lower(std::string_view text) {
    std::string out;
    append_cased(out, text, Case::lower);
    return out;
}

void append_identifier(std::string& out, std::string_view text, IdentifierStyle style) {
    switch (style) {
        case IdentifierStyle::Pascal: return append_joined(out, text, "", Case::capital, Case::capital);
        case IdentifierStyle::Camel: return append_joined(out, text, "", Case::lower, Case::capital);
        case IdentifierStyle::Snake: return append_joined(out, text, "_", Case::lower, Case::lower);
        case IdentifierStyle::Kebab: return append_joined(out, text, "-", Case::lower, Case::lower);
        case IdentifierStyle::Constant: return append_joined(out, text, "_", Case::upper, Case::upper);
    }
}

namespace {

std::string identifier(std::string_view text, IdentifierStyle style) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    append_identifier(out, text, style);
    return out;
}

}  // namespace

std::string to_pascal(std::string_view text) { return identifier(text, IdentifierStyle::Pascal); }
std::string to_camel(std::string_view text) { return identifier(text, IdentifierStyle::Camel); }
std::string to_snake(std::string_view text) { return identifier(text, IdentifierStyle::Snake); }
std::string to_kebab(std::string_view text) { return identifier(text, IdentifierStyle::Kebab); }
std::string to_constant(std::string_view text) { return identifier(text, IdentifierStyle::Constant); }

std::string capitalize(std::string_view text) {
    std::string out;
    append_cased(out, text, Case::capital);
    return out;
}

std::string title_case(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // As Jinja: a word begins after blanks, line breaks, '-' and opening brackets.
        const bool word_start = i == 0 || std::string_view(" \t\r\n\f\v-({[<").find(text[i - 1]) != std::string_view::npos;
        out += word_start ? upper(text[i]) : lower(text[i]);
    }
    return out;
}

std::string trim(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && is_blank(text[begin])) ++begin;
    while (end > begin && is_blank(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

std::string plural(std::string_view text) { return inflect_last_word(text, plural_of); }
std::string singular(std::string_view text) { return inflect_last_word(text, singular_of); }

}  // namespace velmora::mapengine
