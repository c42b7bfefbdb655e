/*
 * Reads and writes ODBC connection strings and prepares names for SQL text.
 * parse_connection_string splits text into trimmed key/value pairs and unwraps braced values.
 * make_connection_string writes pairs back, bracing any value that would not survive a reparse.
 * mask_passwords runs the text through both only when a password key is present. escape_pattern
 * and quote_identifier accept an escape or quote of any length.
 */
#include "platform/odbc/connection_string.h"

namespace velmora::odbc {

namespace {

// Folds only ASCII A–Z, so keys match without regard to case only for ASCII letters.
char16_t folded(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool same_ignoring_case(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (folded(a[i]) != folded(b[i])) return false;
    return true;
}

// Blanks as ODBC's grammar reads them around keys, values and "=": any white space.
bool is_space(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; }

std::u16string_view trimmed(std::u16string_view s) {
    while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
    return s;
}

bool is_password_key(std::u16string_view key) {
    return same_ignoring_case(key, u"PWD") || same_ignoring_case(key, u"Password");
}

}  // namespace

std::vector<std::pair<std::u16string, std::u16string>> parse_connection_string(std::u16string_view text) {
    std::vector<std::pair<std::u16string, std::u16string>> pairs;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t equals = text.find(u'=', i);
        const std::size_t semicolon = text.find(u';', i);
        // When no '=' is left, or a ';' comes before it, the part up to that ';' is skipped, and a
        // trailing part without '=' ends the parse. For example, "junk;A=1" yields only A=1.
        if (equals == std::u16string_view::npos || (semicolon != std::u16string_view::npos && semicolon < equals)) {
            // A part without "=" carries no pair.
            if (semicolon == std::u16string_view::npos) break;
            i = semicolon + 1;
            continue;
        }
        std::u16string key(trimmed(text.substr(i, equals - i)));
        std::size_t j = equals + 1;
        while (j < text.size() && is_space(text[j])) ++j;
        std::u16string value;
        // A braced value runs to the first single '}', and each '}}' inside it is kept as one '}'.
        // Anything after the closing brace up to the next ';' is dropped, so "PWD={a;}}b} x;U=1"
        // gives PWD="a;}b" and then U=1. An unclosed brace takes the rest of the text.
        if (j < text.size() && text[j] == u'{') {
            for (++j; j < text.size(); ++j) {
                if (text[j] == u'}') {
                    if (j + 1 < text.size() && text[j + 1] == u'}') {
                        value += u'}';
                        ++j;
                        continue;
                    }
                    ++j;
                    break;
                }
                value += text[j];
            }
            const std::size_t end = text.find(u';', j);
            i = end == std::u16string_view::npos ? text.size() : end + 1;
        } else {
            const std::size_t end = text.find(u';', j);
            // An unbraced value runs to the next ';' and is trimmed, so it can never hold a ';'.
            value = std::u16string(trimmed(text.substr(j, end == std::u16string_view::npos ? std::u16string_view::npos : end - j)));
            i = end == std::u16string_view::npos ? text.size() : end + 1;
        }
        // Empty keys, as in "=x", are dropped; repeated keys are all kept, in order.
        if (!key.empty()) pairs.emplace_back(std::move(key), std::move(value));
    }
    return pairs;
}

std::u16string make_connection_string(const std::vector<std::pair<std::u16string, std::u16string>>& pairs) {
    std::u16string text;
    for (const auto& [key, value] : pairs) {
        if (!text.empty()) text += u';';
        text += key;
        text += u'=';
        // Braces are needed for ';', '{', '}', '=' or blanks at either end, which an unbraced
        // value would lose or misread; inside the braces only '}' is doubled.
        const bool braces = value.find_first_of(u";{}=") != std::u16string::npos ||
                            (!value.empty() && (is_space(value.front()) || is_space(value.back())));
        if (!braces) {
            text += value;
            continue;
        }
        text += u'{';
        for (char16_t c : value) {
            text += c;
            if (c == u'}') text += u'}';
        }
        text += u'}';
    }
    return text;
}

std::u16string connection_value(std::u16string_view text, std::u16string_view key) {
    for (const auto& [k, v] : parse_connection_string(text))
        if (same_ignoring_case(k, key)) return v;
    return {};
}

std::u16string mask_passwords(std::u16string_view text) {
    auto pairs = parse_connection_string(text);
    bool any = false;
    for (auto& [key, value] : pairs)
        if (is_password_key(key)) {
            value = u"***";
            any = true;
        }
    // Text without a password key comes back exactly as given, keeping its spacing and brace
    // style.
    return any ? make_connection_string(pairs) : std::u16string(text);
}

std::u16string escape_pattern(std::u16string_view name, std::u16string_view escape) {
    if (escape.empty()) return std::u16string(name);
    std::u16string escaped;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Each occurrence of the escape text is escaped too: with escape "\", "a_b" becomes "a\_b"
        // and "a\b" becomes "a\\b".
        if (name[i] == u'%' || name[i] == u'_' || name.substr(i, escape.size()) == escape) escaped += escape;
        escaped += name[i];
    }
    return escaped;
}

std::u16string quote_identifier(std::u16string_view name, std::u16string_view quote) {
    if (quote.empty()) return std::u16string(name);
    std::u16string quoted(quote);
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name.substr(i, quote.size()) == quote) {
            quoted += quote;
            quoted += quote;
            // Skips the rest of a multi-character quote so that its characters are not checked
            // again. With quote '"', the name a"b becomes "a""b".
            i += quote.size() - 1;
            continue;
        }
        quoted += name[i];
    }
    quoted += quote;
    return quoted;
}

}  // namespace velmora::odbc
