/*
 * Substitutes an object's name for each "[*]" in a per-object template, escaping the name for the
 * place it lands. In plain text each marker in the name is written through an expression. Inside
 * quoted texts of tags, quotes and backslashes are escaped. Elsewhere in a tag and inside raw
 * blocks the name goes in as it is. substitute_object_name scans the template once, copies
 * comments untouched, and tracks quotes and bracket depth to find where each tag ends.
 * template_markers builds the markers that both the scan and plain_escaped use.
 */
#include "app/object_name.h"

#include "platform/com/bstr.h"
#include "platform/com/error.h"

#include <vector>

namespace velmora::app {

namespace {

constexpr std::u16string_view kPlaceholder = u"[*]";

// An empty s never matches, so an unset region marker is never found in the text.
bool starts(std::u16string_view text, std::size_t at, std::u16string_view s) {
    return !s.empty() && text.substr(at, s.size()) == s;
}

// "{#" comments are recognised only with the default statement markers; with custom ones, "{#" is
// plain text.
bool default_comments(const TemplateMarkers& m) { return m.statement_start == u"{%" && m.statement_end == u"%}"; }

// The markers that mean something in plain text: region markers and the starts of tags
// and comments.
std::vector<std::u16string_view> plain_markers(const TemplateMarkers& m) {
    std::vector<std::u16string_view> all;
    for (const std::u16string* s : {&m.model_start, &m.model_end, &m.element_start, &m.element_end,
                                    &m.statement_start, &m.expression_start})
        if (!s->empty()) all.push_back(*s);
    if (default_comments(m)) all.push_back(u"{#");
    return all;
}

// The name as plain template text: each marker in it becomes an expression that writes it.
std::u16string plain_escaped(std::u16string_view name, const TemplateMarkers& m) {
    const auto markers = plain_markers(m);
    std::u16string out;
    for (std::size_t i = 0; i < name.size();) {
        std::u16string_view found;
        for (std::u16string_view marker : markers)
            if (starts(name, i, marker) && marker.size() > found.size()) found = marker;
        if (found.empty()) {
            out += name[i++];
            continue;
        }
        // With the default markers, a name a{%b becomes a{{ "{%" }}b.
        out += m.expression_start + u" \"" + quoted_escaped(found) + u"\" " + m.expression_end;
        i += found.size();
    }
    return out;
}

std::u16string_view first_word(std::u16string_view s) {
    auto space = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    std::size_t n = 0;
    while (n < s.size() && !space(s[n])) ++n;
    return s.substr(0, n);
}

// Where the statement that ends a raw block starts (the end of the text when there is none).
std::size_t find_endraw(std::u16string_view text, std::size_t from, const TemplateMarkers& m) {
    for (std::size_t i = text.find(m.statement_start, from); i != std::u16string_view::npos;
         i = text.find(m.statement_start, i + 1)) {
        std::size_t content = i + m.statement_start.size();
        // A '-' after the start marker is whitespace control; skipping it, and a trailing '-'
        // below, lets "{%- endraw -%}" still read as endraw.
        if (content < text.size() && text[content] == u'-') ++content;
        const std::size_t close = text.find(m.statement_end, content);
        // With no end marker, the raw block runs to the end of the text.
        if (close == std::u16string_view::npos) break;
        std::u16string_view body = text.substr(content, close - content);
        if (!body.empty() && body.back() == u'-') body.remove_suffix(1);
        if (first_word(body) == u"endraw") return i;
    }
    return text.size();
}

// Plain replacement with no escaping, used for raw-block text, which the engine writes out
// literally.
std::u16string replace_placeholder(std::u16string_view text, std::u16string_view name) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        if (starts(text, i, kPlaceholder)) {
            out += name;
            i += kPlaceholder.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

}  // namespace

std::u16string quoted_escaped(std::u16string_view name) {
    std::u16string out;
    for (char16_t c : name) {
        // Both quote kinds are escaped because the surrounding quote may be either; for example,
        // He said "hi" becomes He said \"hi\".
        if (c == u'\\' || c == u'"' || c == u'\'') out += u'\\';
        out += c;
    }
    return out;
}

std::u16string substitute_object_name(std::u16string_view text, std::u16string_view name, const TemplateMarkers& m) {
    const std::u16string in_plain = plain_escaped(name, m);
    const std::u16string in_quotes = quoted_escaped(name);
    std::u16string out;
    out.reserve(text.size());
    // Walks the template as the engine splits it: plain text, tags with their quoted texts,
    // and comments.
    std::size_t i = 0;
    while (i < text.size()) {
        // Checked before any marker, so "[*]" in plain text always takes the expression-escaped
        // form.
        if (starts(text, i, kPlaceholder)) {
            out += in_plain;
            i += kPlaceholder.size();
            continue;
        }
        if (default_comments(m) && starts(text, i, u"{#")) {
            // An unclosed comment is copied to the end of the text; a "[*]" inside a comment stays
            // as it is.
            const std::size_t close = text.find(u"#}", i + 2);
            const std::size_t end = close == std::u16string_view::npos ? text.size() : close + 2;
            out += text.substr(i, end - i);
            i = end;
            continue;
        }
        const bool statement = starts(text, i, m.statement_start);
        const bool expression = !statement && starts(text, i, m.expression_start);
        if (!statement && !expression) {
            out += text[i++];
            continue;
        }
        const std::u16string& open = statement ? m.statement_start : m.expression_start;
        const std::u16string& close = statement ? m.statement_end : m.expression_end;
        std::size_t content = i + open.size();
        // A '-' for whitespace control is copied along with the opening marker and is not treated
        // as part of the body.
        if (content < text.size() && text[content] == u'-') ++content;
        // A statement comment ("{%# ... %}") ends at the first end marker, quotes or not.
        if (statement && content < text.size() && text[content] == u'#') {
            const std::size_t end = text.find(close, content);
            const std::size_t stop = end == std::u16string_view::npos ? text.size() : end + close.size();
            out += text.substr(i, stop - i);
            i = stop;
            continue;
        }
        out += text.substr(i, content - i);
        i = content;
        const std::size_t body_start = i;
        // The tag ends at the first end marker outside quotes and brackets.
        int depth = 0;
        // The tag ends only at an end marker found at bracket depth 0, because quoted texts are
        // consumed whole below.
        while (i < text.size() && !(depth == 0 && starts(text, i, close))) {
            // Outside quotes the name goes in unescaped, as part of the tag's own text.
            if (starts(text, i, kPlaceholder)) {
                out += name;
                i += kPlaceholder.size();
                continue;
            }
            const char16_t c = text[i];
            if (c == u'(' || c == u'[') ++depth;
            // Depth never goes below zero, so a stray closing bracket is ignored.
            if ((c == u')' || c == u']') && depth > 0) --depth;
            if (c != u'"' && c != u'\'') {
                out += text[i++];
                continue;
            }
            out += text[i++];
            // A backslash is copied together with the character after it, so an escaped quote does
            // not end the quoted text.
            while (i < text.size() && text[i] != c) {
                if (starts(text, i, kPlaceholder)) {
                    out += in_quotes;
                    i += kPlaceholder.size();
                    continue;
                }
                if (text[i] == u'\\' && i + 1 < text.size()) out += text[i++];
                out += text[i++];
            }
            // When the text runs out before a closing quote, the unterminated quote runs to the
            // end.
            if (i < text.size()) out += text[i++];
        }
        // A raw block's text goes to the output unprocessed: the name goes in as it is.
        if (statement && first_word(text.substr(body_start, i - body_start)) == u"raw") {
            // The end markers of other tags are copied later as plain text; here it is consumed
            // now so that the raw text starts after it.
            if (i < text.size()) {
                out += close;
                i += close.size();
            }
            const std::size_t end = find_endraw(text, i, m);
            out += replace_placeholder(text.substr(i, end - i), name);
            i = end;
        }
    }
    return out;
}

TemplateMarkers template_markers(ISysMapRule* rule) {
    TemplateMarkers m;
    // With keep_default, an empty value from the rule leaves the struct's default; without it, the
    // empty value replaces the field.
    auto take = [rule](std::u16string& into, HRESULT (STDMETHODCALLTYPE ISysMapRule::*get)(BSTR*), bool keep_default) {
        velmora::com::Bstr v;
        velmora::com::check((rule->*get)(v.out()));
        if (!v.view().empty() || !keep_default) into = std::u16string(v.view());
    };
    take(m.expression_start, &ISysMapRule::get_StartTag, true);
    take(m.expression_end, &ISysMapRule::get_EndTag, true);
    take(m.statement_start, &ISysMapRule::get_TemplateStartTag, true);
    take(m.statement_end, &ISysMapRule::get_TemplateEndTag, true);
    // Region markers are read without keeping defaults, so empty ones stay empty and plain_markers
    // leaves them out.
    take(m.model_start, &ISysMapRule::get_ModelStart, false);
    take(m.model_end, &ISysMapRule::get_ModelEnd, false);
    take(m.element_start, &ISysMapRule::get_ElementStart, false);
    take(m.element_end, &ISysMapRule::get_ElementEnd, false);
    return m;
}

}  // namespace velmora::app
