/*
 * Scans one line at a time. scan_line builds a LineScan, whose run loop lets the mode held in
 * ScanState pick a handler (text, tag, comment or raw block); each handler paints bytes and moves
 * pos_ forward, and may switch the mode in mid-line. The constructor prepares the markers once: it
 * fills empty tag markers with defaults, builds a table of bytes that any marker can begin with so
 * text can skip most bytes, and notes whether the end markers begin with name characters.
 * Statement keywords and region markers change the block depth, which is recorded in LineFold.
 * ScanState packs into one int so the editor can keep it for each line.
 */
#include "template/lexer/template_scanner.h"

#include <algorithm>

#include "template/lexer/language_words.h"

namespace velmora::template_editor {

namespace {

using Mode = ScanState::Mode;
using Style = TemplateStyle;

bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
// Bytes of UTF-8 sequences belong to names, as letters.
bool is_name_start(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80; }
bool is_name_char(unsigned char c) { return is_name_start(c) || is_digit(c); }
bool is_blank(char c) { return c == ' ' || c == '\t'; }
// Line ends count as spaces, so a tag that runs across lines gets its CR and LF painted as
// Default.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Bits of a packed state: mode 0-2, quote 3-4, flags 5-8, brackets 9-15, depth 16-27.
constexpr int kQuoteShift = 3, kFlagShift = 5, kBracketShift = 9, kDepthShift = 16;

}  // namespace

// Worked example: a Statement (mode 2) with keyword_pending, brackets 1 and depth 3 packs to 2 +
// (1<<5) + (1<<9) + (3<<16) = 197154. kMaxDepth 3000 fits within the 12 depth bits, so the result
// stays non-negative.
int ScanState::pack() const {
    const int q = quote == '\'' ? 1 : quote == '"' ? 2 : 0;
    const int flags = (keyword_pending ? 1 : 0) | (filter_next ? 2 : 0) | (test_next ? 4 : 0) | (raw_tag ? 8 : 0);
    return static_cast<int>(mode) | q << kQuoteShift | flags << kFlagShift | brackets << kBracketShift | depth << kDepthShift;
}

// Guards against numbers that no pack produced: a mode above Raw becomes Text, and depth is
// clamped to kMaxDepth. A packed value of 0 gives the default state.
ScanState ScanState::unpack(int packed) {
    ScanState s;
    const int mode = packed & 7;
    s.mode = mode <= static_cast<int>(Mode::Raw) ? static_cast<Mode>(mode) : Mode::Text;
    const int q = packed >> kQuoteShift & 3;
    s.quote = q == 1 ? '\'' : q == 2 ? '"' : 0;
    const int flags = packed >> kFlagShift;
    s.keyword_pending = flags & 1;
    s.filter_next = flags & 2;
    s.test_next = flags & 4;
    s.raw_tag = flags & 8;
    // kMaxBrackets is 127, a 7-bit mask that matches bits 9-15.
    s.brackets = packed >> kBracketShift & kMaxBrackets;
    s.depth = std::min(packed >> kDepthShift & 0xFFF, kMaxDepth);
    return s;
}

// d_ is a member held by value, so filling in defaults here leaves the caller's Delimiters
// unchanged.
TemplateScanner::TemplateScanner(const mapengine::Delimiters& delimiters) : d_(delimiters) {
    const mapengine::Delimiters defaults;
    if (d_.expression_start.empty()) d_.expression_start = defaults.expression_start;
    if (d_.expression_end.empty()) d_.expression_end = defaults.expression_end;
    if (d_.statement_start.empty()) d_.statement_start = defaults.statement_start;
    if (d_.statement_end.empty()) d_.statement_end = defaults.statement_end;
    // "{# #}" comments exist only with the default statement markers; with other markers a comment
    // is written as the statement start, an optional '-', then '#'.
    default_comments_ = d_.statement_start == "{%" && d_.statement_end == "%}";
    // Only markers that can start something while in text are listed; the expression and statement
    // end markers matter only inside a tag, where tag() looks for them directly.
    for (const std::string* m : {&d_.expression_start, &d_.statement_start, &d_.model_start, &d_.model_end,
                                 &d_.element_start, &d_.element_end})
        if (!m->empty()) first_[static_cast<unsigned char>((*m)[0])] = true;
    // Marks the first byte of "{#" so that text() stops there.
    if (default_comments_) first_['{'] = true;
    // Both end markers are non-empty after the defaults, so [0] is valid. If a marker began with,
    // say, 'x', word() must stop before it, or the name would swallow the marker.
    expression_end_in_word_ = is_name_char(static_cast<unsigned char>(d_.expression_end[0]));
    statement_end_in_word_ = is_name_char(static_cast<unsigned char>(d_.statement_end[0]));
}

// One line's scan: the scanner's markers, the line, its styles and the state it changes.
class LineScan {
public:
    // Holds references to the caller's state and fold, so scan_line sees every change once run
    // returns.
    LineScan(const TemplateScanner& scanner, std::string_view line, TemplateStyle* styles, ScanState& state, LineFold& fold)
        : sc_(scanner), d_(scanner.d_), line_(line), styles_(styles), s_(state), fold_(fold) {}

    // Each pass of a handler either consumes bytes or reaches the line end, so the loop ends. A
    // handler that changes the mode returns, and the loop sends the rest of the line to the new
    // mode.
    void run() {
        while (pos_ < line_.size()) {
            switch (s_.mode) {
            case Mode::Text: text(); break;
            case Mode::Expression:
            case Mode::Statement: tag(); break;
            case Mode::Comment:
            case Mode::StatementComment: comment(); break;
            case Mode::Raw: raw(); break;
            }
        }
    }

private:
    enum class Special { None, ModelStart, ModelEnd, ElementStart, ElementEnd, Comment, Statement, Expression };

    // Empty markers never match, so unset region markers are never found. At i equal to the size,
    // substr is empty and cannot equal a non-empty s.
    bool starts(std::size_t i, std::string_view s) const {
        return !s.empty() && i <= line_.size() && line_.substr(i, s.size()) == s;
    }
    // Gives '\0' past the end, so look-ahead such as at(i + 1) needs no bounds check.
    char at(std::size_t i) const { return i < line_.size() ? line_[i] : '\0'; }

    void paint(std::size_t from, std::size_t to, Style style) { std::fill(styles_ + from, styles_ + to, style); }
    // Paints from the position up to `to` and moves there.
    void take(std::size_t to, Style style) {
        paint(pos_, to, style);
        pos_ = to;
    }

    // lowest keeps the depth before an opening on this line. Example: "{% else %}" at depth 1
    // closes to 0 and reopens to 1, giving lowest 0 and end 1, so the line becomes a fold header.
    // The cap keeps depth within the packed field.
    void open_block() {
        fold_.lowest = std::min(fold_.lowest, s_.depth);
        if (s_.depth < ScanState::kMaxDepth) ++s_.depth;
    }
    // Unmatched closes stop at zero instead of going negative.
    void close_block() {
        if (s_.depth > 0) --s_.depth;
    }

    // What starts at i: the longest marker, region markers first among equally long ones
    // (as the engine decides).
    Special special_at(std::size_t i, std::size_t& length) const {
        // Only a strictly longer marker replaces the one found, so among equally long markers the
        // earlier entry wins. If a region marker and the statement marker were both "<<", the
        // region marker would be taken.
        const std::pair<std::string_view, Special> candidates[] = {
            {d_.model_start, Special::ModelStart},
            {d_.model_end, Special::ModelEnd},
            {d_.element_start, Special::ElementStart},
            {d_.element_end, Special::ElementEnd},
            {sc_.default_comments_ ? std::string_view("{#") : std::string_view(), Special::Comment},
            {d_.statement_start, Special::Statement},
            {d_.expression_start, Special::Expression}};
        Special found = Special::None;
        length = 0;
        for (const auto& [marker, kind] : candidates)
            if (marker.size() > length && starts(i, marker)) {
                found = kind;
                length = marker.size();
            }
        return found;
    }

    // Bytes missing from first_ are passed over without trying any marker. The text before a
    // marker is painted Default, then begin handles the marker.
    void text() {
        for (std::size_t i = pos_; i < line_.size(); ++i) {
            if (!sc_.first_[static_cast<unsigned char>(line_[i])]) continue;
            std::size_t length = 0;
            const Special kind = special_at(i, length);
            if (kind == Special::None) continue;
            take(i, Style::Default);
            begin(kind, length);
            return;
        }
        take(line_.size(), Style::Default);
    }

    // Region markers only change depth and take the RegionMarker style; the mode stays Text, so
    // what lies between them is scanned as ordinary text.
    void begin(Special kind, std::size_t length) {
        switch (kind) {
        case Special::ModelStart:
        case Special::ElementStart: open_block(); break;
        case Special::ModelEnd:
        case Special::ElementEnd: close_block(); break;
        case Special::Comment:
            take(pos_ + length, Style::Comment);
            s_.mode = Mode::Comment;
            return;
        case Special::Statement:
        case Special::Expression: begin_tag(kind == Special::Statement, length); return;
        case Special::None: break;
        }
        take(pos_ + length, Style::RegionMarker);
    }

    // A '-' right after the start marker is painted as part of the delimiter. A statement start
    // followed by '#' opens a comment that ends at the statement end marker.
    void begin_tag(bool statement, std::size_t length) {
        const Style delimiter = statement ? Style::StatementDelimiter : Style::ExpressionDelimiter;
        std::size_t content = pos_ + length;
        if (at(content) == '-') ++content;
        if (statement && at(content) == '#') {
            take(content + 1, Style::Comment);
            s_.mode = Mode::StatementComment;
            return;
        }
        take(content, delimiter);
        // Resets every per-tag field and keeps only depth. keyword_pending is set only for
        // statements, so an expression's first word never counts as a block keyword.
        s_ = ScanState{statement ? Mode::Statement : Mode::Expression, 0, statement, false, false, false, 0, s_.depth};
    }

    // Comment mode ends at "#}" and StatementComment at the statement end marker. When the end is
    // not on this line, the whole rest is painted Comment and the mode carries over to the next
    // line through ScanState.
    void comment() {
        const std::string_view end = s_.mode == Mode::Comment ? std::string_view("#}") : std::string_view(d_.statement_end);
        const std::size_t close = line_.find(end, pos_);
        if (close == std::string_view::npos) {
            take(line_.size(), Style::Comment);
            return;
        }
        take(close + end.size(), Style::Comment);
        s_.mode = Mode::Text;
    }

    // End markers are looked for only while brackets are balanced, so marker-like bytes inside '('
    // or '[' are painted as operators instead of closing the tag.
    void tag() {
        const bool statement = s_.mode == Mode::Statement;
        const std::string_view end = statement ? d_.statement_end : d_.expression_end;
        const Style delimiter = statement ? Style::StatementDelimiter : Style::ExpressionDelimiter;
        while (pos_ < line_.size()) {
            if (s_.quote) {
                quoted();
                continue;
            }
            const unsigned char c = static_cast<unsigned char>(line_[pos_]);
            if (s_.brackets == 0) {
                // The end marker, with a '-' just before it that strips what follows.
                const std::size_t dash = c == '-' && !starts(pos_, end) ? 1 : 0;
                // dash is 1 only when a '-' directly comes before the end marker and is not the
                // marker's own first byte, so "-%}" closes the tag with the dash painted as
                // delimiter.
                if (starts(pos_ + dash, end)) {
                    take(pos_ + dash + end.size(), delimiter);
                    end_tag();
                    return;
                }
            }
            if (is_space(static_cast<char>(c))) {
                take(pos_ + 1, Style::Default);
            } else if (c == '"' || c == '\'') {
                // Strings, numbers and operators clear keyword_pending, filter_next and test_next,
                // so after "is" a quoted text means no test name follows.
                expect_nothing();
                s_.quote = static_cast<char>(c);
                take(pos_ + 1, Style::String);
            } else if (is_digit(c)) {
                expect_nothing();
                number();
            } else if (is_name_start(c)) {
                word(end, statement ? sc_.statement_end_in_word_ : sc_.expression_end_in_word_);
            } else {
                operator_char(c);
            }
        }
    }

    // raw_tag was set when the statement's first word was "raw", so the bytes after "{% raw %}"
    // are scanned in Raw mode. Any open quote or bracket count is dropped here.
    void end_tag() {
        const bool raw = s_.mode == Mode::Statement && s_.raw_tag;
        s_ = ScanState{raw ? Mode::Raw : Mode::Text, 0, false, false, false, false, 0, s_.depth};
        after_dot_ = false;
    }

    // A text in quotes up to its closing quote, a backslash taking the byte after it along.
    void quoted() {
        std::size_t i = pos_;
        while (i < line_.size()) {
            const char c = line_[i];
            if (c == '\\') {
                i += 2;
            } else if (c == s_.quote) {
                s_.quote = 0;
                ++i;
                break;
            } else {
                ++i;
            }
        }
        take(std::min(i, line_.size()), Style::String);
    }

    // Reads 12, 1.5, 2e10 and 3.0e-4. A dot with no digit after it ends the number, so in
    // "1.upper" only "1" is a number, and "2e" without a digit leaves 'e' to be read as a name.
    void number() {
        std::size_t i = pos_;
        const auto digits = [&] {
            while (i < line_.size() && is_digit(static_cast<unsigned char>(line_[i]))) ++i;
        };
        digits();
        if (at(i) == '.' && is_digit(static_cast<unsigned char>(at(i + 1)))) {
            ++i;
            digits();
        }
        if (at(i) == 'e' || at(i) == 'E') {
            std::size_t j = i + 1;
            if (at(j) == '+' || at(j) == '-') ++j;
            if (is_digit(static_cast<unsigned char>(at(j)))) {
                i = j;
                digits();
            }
        }
        take(i, Style::Number);
    }

    // The name stops before an end marker only when that marker begins with a name character and
    // brackets are balanced; a marker starting with 'x' cuts "abx…" to the name "ab".
    void word(std::string_view end, bool end_in_word) {
        std::size_t i = pos_ + 1;
        while (i < line_.size() && is_name_char(static_cast<unsigned char>(line_[i])) &&
               !(end_in_word && s_.brackets == 0 && starts(i, end)))
            ++i;
        const std::string_view w = line_.substr(pos_, i - pos_);
        take(i, style_of_word(w));
        after_dot_ = false;
    }

    // The checks run in this order on purpose: a statement's first word first sets the block depth
    // and the raw and filter flags. "else" at depth 0 changes nothing. After "is", a "not" stays a
    // keyword and keeps test_next, so the word after it is styled as a test. A keyword right after
    // '.' is an attribute name.
    Style style_of_word(std::string_view w) {
        if (s_.keyword_pending) {
            s_.keyword_pending = false;
            switch (block_role(w)) {
            case BlockRole::Open: open_block(); break;
            case BlockRole::Close: close_block(); break;
            case BlockRole::Branch:
                if (s_.depth > 0) {
                    close_block();
                    open_block();
                }
                break;
            case BlockRole::None: break;
            }
            // Set again for every statement's first word, so only "{% raw %}" turns raw_tag on.
            s_.raw_tag = same_word(w, "raw");
            s_.filter_next = same_word(w, "filter");
            return is_template_keyword(w) ? Style::Keyword : Style::Name;
        }
        if (s_.filter_next) {
            s_.filter_next = false;
            return Style::Filter;
        }
        if (s_.test_next) {
            if (same_word(w, "not")) return Style::Keyword;
            s_.test_next = false;
            return Style::Filter;
        }
        if (after_dot_ || !is_template_keyword(w)) return Style::Name;
        s_.test_next = same_word(w, "is");
        return Style::Keyword;
    }

    // The bracket count stops at 127 and never falls below zero. '|' sets filter_next and '.' sets
    // after_dot_, and each lasts only until the next token.
    void operator_char(unsigned char c) {
        if ((c == '(' || c == '[') && s_.brackets < ScanState::kMaxBrackets) ++s_.brackets;
        if ((c == ')' || c == ']') && s_.brackets > 0) --s_.brackets;
        expect_nothing();
        s_.filter_next = c == '|';
        after_dot_ = c == '.';
        take(pos_ + 1, Style::Operator);
    }

    void expect_nothing() {
        s_.keyword_pending = s_.filter_next = s_.test_next = false;
        after_dot_ = false;
    }

    // Raw text up to a statement of nothing but "endraw".
    void raw() {
        for (std::size_t i = line_.find(d_.statement_start, pos_); i != std::string_view::npos;
             i = line_.find(d_.statement_start, i + 1)) {
            if (end_raw_at(i)) return;
        }
        take(line_.size(), Style::RawText);
    }

    // Accepts only: start marker, optional '-', blanks, "endraw" in any case, blanks, optional
    // '-', end marker. It paints the text before i as raw and the whole tag as delimiter, then
    // paints the word over it as Keyword. close_block balances the opening done for "raw".
    bool end_raw_at(std::size_t i) {
        std::size_t j = i + d_.statement_start.size();
        if (at(j) == '-') ++j;
        while (is_blank(at(j))) ++j;
        const std::size_t word = j;
        while (j < line_.size() && is_name_char(static_cast<unsigned char>(line_[j]))) ++j;
        const std::size_t word_end = j;
        if (!same_word(line_.substr(word, word_end - word), "endraw")) return false;
        while (is_blank(at(j))) ++j;
        if (at(j) == '-' && starts(j + 1, d_.statement_end)) ++j;
        if (!starts(j, d_.statement_end)) return false;
        take(i, Style::RawText);
        take(j + d_.statement_end.size(), Style::StatementDelimiter);
        paint(word, word_end, Style::Keyword);
        close_block();
        s_.mode = Mode::Text;
        return true;
    }

    const TemplateScanner& sc_;
    const mapengine::Delimiters& d_;
    std::string_view line_;
    TemplateStyle* styles_;
    ScanState& s_;
    LineFold& fold_;
    std::size_t pos_ = 0;
    bool after_dot_ = false;  // the word that follows is an attribute
};

// All three fold values start at the incoming depth. lowest drops only when open_block runs, and
// end takes the depth left when the line ends.
ScanState TemplateScanner::scan_line(std::string_view line, ScanState state, TemplateStyle* styles, LineFold& fold) const {
    fold = {state.depth, state.depth, state.depth};
    LineScan(*this, line, styles, state, fold).run();
    fold.end = state.depth;
    return state;
}

}  // namespace velmora::template_editor
