/*
 * Turns template source into Pieces and maps byte offsets back to line and column. Splitter walks
 * the text, skipping quickly to bytes that can begin a marker, then picks the longest matching
 * marker and hands it to handle. Plain text collects in text_pending_ and is flushed as one Text
 * piece only when a tag or marker is emitted, so that '-' stripping and whole-line removal can
 * still trim its end. strip_next_ carries a trailing '-' forward to the text that follows. LineMap
 * remembers its last answer so that rising offsets are counted incrementally.
 */
#include "components/mapengine/language/lexer.h"

#include <algorithm>
#include <array>

namespace velmora::mapengine {

// starts_ holds the offset of each line's first byte. Its leading 0 ensures upper_bound never
// returns begin(), so line - 1 in at() is always valid.
LineMap::LineMap(std::string_view text) : text_(text) {
    starts_.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') starts_.push_back(i + 1);
}

Position LineMap::at(std::size_t offset) const {
    offset = std::min(offset, text_.size());
    auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
    const std::size_t line = static_cast<std::size_t>(it - starts_.begin());
    std::size_t from = starts_[line - 1];
    int column = 1;
    // Resumes from the cached answer only on the same line and at or after the cached offset. An
    // earlier offset is counted from the start of its line.
    if (line == last_line_ && offset >= last_offset_) {
        from = last_offset_;
        column = last_column_;
    }
    for (std::size_t i = from; i < offset; ++i)
        if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) ++column;  // count characters, not bytes
    last_offset_ = offset;
    last_line_ = line;
    last_column_ = column;
    return {static_cast<int>(line), column};
}

namespace {

// Blanks exclude line breaks; take_line uses them so it never crosses a line. Spaces include line
// breaks and are used for '-' stripping.
bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

class Splitter {
public:
    Splitter(std::string_view text, const Delimiters& d, const LineMap& lines) : text_(text), d_(d), lines_(lines) {
        // The "{#" comment syntax is recognised only with the default statement delimiters.
        default_comments_ = d.statement_start == "{%" && d.statement_end == "%}";
        for (const std::string* m : {&d.expression_start, &d.statement_start, &d.model_start, &d.model_end,
                                     &d.element_start, &d.element_end})
            if (!m->empty()) first_[static_cast<unsigned char>((*m)[0])] = true;
        if (default_comments_) first_['{'] = true;
    }

    std::vector<Piece> run() {
        std::size_t pos = 0;
        while (pos < text_.size()) {
            std::size_t i = pos;
            PieceKind marker{};
            std::size_t length = 0;
            while (i < text_.size() && !(first_[static_cast<unsigned char>(text_[i])] && special_at(i, marker, length))) ++i;
            add_text(text_.substr(pos, i - pos), pos);
            if (i >= text_.size()) break;
            pos = handle(i, marker, length);
        }
        flush_text();
        return std::move(pieces_);
    }

private:
    // kComment lies outside PieceKind's enumerators, so it cannot collide with a real kind. It is
    // never stored in a piece.
    enum : int { kComment = 100, kRaw = 101 };

    // An empty marker never matches, which disables any delimiter left unset.
    bool starts(std::size_t i, std::string_view s) const { return !s.empty() && text_.substr(i, s.size()) == s; }

    // Which special thing starts at i: a region marker, a comment or a tag. Where one marker
    // begins with another ("<%" and "<%="), the longest that matches wins; among markers of
    // one length, region markers before comments, statements and expressions.
    bool special_at(std::size_t i, PieceKind& kind, std::size_t& length) const {
        const std::pair<std::string_view, PieceKind> candidates[] = {
            {d_.model_start, PieceKind::ModelStart},
            {d_.model_end, PieceKind::ModelEnd},
            {d_.element_start, PieceKind::ElementStart},
            {d_.element_end, PieceKind::ElementEnd},
            {default_comments_ ? std::string_view("{#") : std::string_view(), static_cast<PieceKind>(kComment)},
            {d_.statement_start, PieceKind::Statement},
            {d_.expression_start, PieceKind::Expression}};
        length = 0;
        for (const auto& [marker, k] : candidates)
            if (marker.size() > length && starts(i, marker)) {
                kind = k;
                length = marker.size();
            }
        return length > 0;
    }

    void add_text(std::string_view s, std::size_t offset) {
        // The strip request applies only to the text that immediately follows. It is cleared even
        // when that text is empty, as between two adjacent tags.
        if (strip_next_) {
            while (!s.empty() && is_space(s.front())) {
                s.remove_prefix(1);
                // offset moves past the stripped characters, so the Text piece points at its first
                // kept byte.
                ++offset;
            }
            strip_next_ = false;
        }
        if (s.empty()) return;
        // Consecutive segments merge into one pending text, and it keeps the offset of the first.
        if (text_pending_.empty()) text_offset_ = offset;
        text_pending_ += s;
    }

    void flush_text() {
        if (!text_pending_.empty()) pieces_.push_back({PieceKind::Text, text_offset_, std::move(text_pending_), 0});
        // Clearing after the move leaves text_pending_ in a known empty state for reuse.
        text_pending_.clear();
    }

    void strip_pending_space() {
        while (!text_pending_.empty() && is_space(text_pending_.back())) text_pending_.pop_back();
    }

    // When [start, end) is alone on its line, removes the blanks before it and returns the
    // offset after its line break; otherwise returns end.
    std::size_t take_line(std::size_t start, std::size_t end) {
        std::size_t b = start;
        while (b > 0 && is_blank(text_[b - 1])) --b;
        // The blanks must reach the start of the text or a '\n'. Otherwise the tag shares its line
        // with other content.
        if (b > 0 && text_[b - 1] != '\n') return end;
        std::size_t e = end;
        while (e < text_.size() && is_blank(text_[e])) ++e;
        // A "\r\n" ending counts as a line break, but a lone '\r' does not.
        if (e < text_.size() && text_[e] == '\r' && e + 1 < text_.size() && text_[e + 1] == '\n') ++e;
        if (e < text_.size() && text_[e] != '\n') return end;
        const std::size_t blanks = start - b;
        // The blanks are trimmed only if the pending text really ends with them. A '-' strip or an
        // earlier flush may already have removed them. For example, "  {% if x %}\nA" loses the
        // two blanks and resumes at 'A'.
        if (text_pending_.size() >= blanks &&
            std::all_of(text_pending_.end() - static_cast<std::ptrdiff_t>(blanks), text_pending_.end(), is_blank))
            text_pending_.resize(text_pending_.size() - blanks);
        // At the end of the text with no line break, returns the text's size.
        return e < text_.size() ? e + 1 : e;
    }

    // The end of a tag's content starting at from: the first end delimiter outside quotes and
    // brackets. Throws when there is none.
    std::size_t find_end(std::size_t from, std::string_view end, std::size_t tag) const {
        int depth = 0;
        for (std::size_t i = from; i < text_.size(); ++i) {
            const char c = text_[i];
            // Quoted text is skipped, with backslashes escaping the next byte, so "}}" inside a
            // string does not close the tag. An unterminated quote runs to the end and throws.
            if (c == '"' || c == '\'') {
                for (++i; i < text_.size() && text_[i] != c; ++i)
                    if (text_[i] == '\\') ++i;
                continue;
            }
            if (depth == 0 && starts(i, end)) return i;
            // Only round and square brackets nest, and a closing bracket at depth 0 is ignored.
            if (c == '(' || c == '[') ++depth;
            if ((c == ')' || c == ']') && depth > 0) --depth;
        }
        throw TemplateError(lines_.at(tag), "标签没有结束（应为 \"" + std::string(end) + "\"）");
    }

    std::size_t handle(std::size_t i, PieceKind kind, std::size_t length) {
        const int k = static_cast<int>(kind);
        if (k == kComment) {
            const std::size_t close = text_.find("#}", i + 2);
            if (close == std::string_view::npos) throw TemplateError(lines_.at(i), "注释没有结束（应为 \"#}\"）");
            // Either comment edge may carry '-'. The comment produces no piece but still removes
            // its line and strips like a statement.
            return block_like(i, close + 2, text_[i + 2] == '-', close > i + 2 && text_[close - 1] == '-');
        }
        if (kind != PieceKind::Expression && kind != PieceKind::Statement) {
            // Region markers have no content and no '-' forms. take_line runs before the flush so
            // that the blanks before the marker are still in the pending text.
            const std::size_t end = take_line(i, i + length);
            flush_text();
            pieces_.push_back({kind, i, {}, 0});
            return end;
        }
        const std::string& close_delimiter = kind == PieceKind::Expression ? d_.expression_end : d_.statement_end;
        std::size_t content = i + length;
        const bool strip_before = content < text_.size() && text_[content] == '-';
        if (strip_before) ++content;
        // With any delimiters, a statement tag whose content begins with '#' is a comment. It ends
        // at the first closing delimiter, and quotes are not honoured.
        if (kind == PieceKind::Statement && content < text_.size() && text_[content] == '#') {
            const std::size_t close = text_.find(close_delimiter, content);
            if (close == std::string_view::npos)
                throw TemplateError(lines_.at(i), "注释没有结束（应为 \"" + close_delimiter + "\"）");
            return block_like(i, close + close_delimiter.size(), strip_before, text_[close - 1] == '-');
        }
        std::size_t close = find_end(content, close_delimiter, i);
        const std::size_t after = close + close_delimiter.size();
        const bool strip_after = close > content && text_[close - 1] == '-';
        // The body excludes both '-' markers. content_offset still points past the leading one.
        const std::string_view body = text_.substr(content, (strip_after ? close - 1 : close) - content);
        // Recognising raw by its first word accepts both "{% raw %}" and "{%- raw -%}".
        if (kind == PieceKind::Statement && first_word(body) == "raw") return raw_block(i, after, strip_before, strip_after);
        if (kind == PieceKind::Expression) {
            // Expressions never remove their line; only their '-' markers strip.
            if (strip_before) strip_pending_space();
            flush_text();
            pieces_.push_back({kind, i, std::string(body), content});
            strip_next_ = strip_after;
            return after;
        }
        const std::size_t next = block_like(i, after, strip_before, strip_after);
        // Pushed after block_like has flushed, so the preceding text comes first.
        pieces_.push_back({kind, i, std::string(body), content});
        return next;
    }

    // A statement, comment or raw tag: alone on its line it leaves no line; '-' markers strip.
    std::size_t block_like(std::size_t start, std::size_t end, bool strip_before, bool strip_after) {
        // Strips before take_line runs, so take_line finds the blanks already gone and trims
        // nothing further.
        if (strip_before) strip_pending_space();
        const std::size_t next = take_line(start, end);
        flush_text();
        strip_next_ = strip_after;
        return next;
    }

    static std::string_view first_word(std::string_view s) {
        while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
        std::size_t n = 0;
        while (n < s.size() && !is_space(s[n])) ++n;
        return s.substr(0, n);
    }

    // The text up to the matching endraw tag, unprocessed.
    std::size_t raw_block(std::size_t start, std::size_t after, bool strip_before, bool strip_after) {
        std::size_t pos = block_like(start, after, strip_before, strip_after);
        // Each statement opener after the raw tag is examined in turn, and the first whose trimmed
        // content is exactly "endraw" ends the block. Any other tag, including a nested raw, stays
        // literal text. A missing closing delimiter stops the search and throws.
        for (std::size_t i = text_.find(d_.statement_start, after); i != std::string_view::npos;
             i = text_.find(d_.statement_start, i + 1)) {
            std::size_t content = i + d_.statement_start.size();
            const bool end_strip_before = content < text_.size() && text_[content] == '-';
            if (end_strip_before) ++content;
            const std::size_t close = text_.find(d_.statement_end, content);
            if (close == std::string_view::npos) break;
            const bool end_strip_after = close > content && text_[close - 1] == '-';
            std::string_view body = text_.substr(content, (end_strip_after ? close - 1 : close) - content);
            while (!body.empty() && is_space(body.back())) body.remove_suffix(1);
            while (!body.empty() && is_space(body.front())) body.remove_prefix(1);
            if (body != "endraw") continue;
            // Goes through add_text so that a '-' at the end of the raw tag strips the start of
            // the raw text.
            add_text(text_.substr(pos, i - pos), pos);
            return block_like(i, close + d_.statement_end.size(), end_strip_before, end_strip_after);
        }
        throw TemplateError(lines_.at(start), "raw 块没有结束（应为 endraw）");
    }

    std::string_view text_;
    // d_ and lines_ are references and must outlive the Splitter. split_template guarantees this
    // by using a temporary.
    const Delimiters& d_;
    const LineMap& lines_;
    bool default_comments_ = false;
    std::array<bool, 256> first_{};
    std::vector<Piece> pieces_;
    std::string text_pending_;
    std::size_t text_offset_ = 0;
    bool strip_next_ = false;
};

}  // namespace

std::vector<Piece> split_template(std::string_view text, const Delimiters& delimiters, const LineMap& lines) {
    return Splitter(text, delimiters, lines).run();
}

}  // namespace velmora::mapengine
