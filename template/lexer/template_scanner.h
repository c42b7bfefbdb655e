// Reads a template line by line as the mapping engine splits it into text, tags, comments,
// region markers and raw blocks, giving each byte a style and counting the blocks open for
// folding. What a line needs from the lines before it is its ScanState, small enough to keep
// per line in the editor, so that styling can start again at any line.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "components/mapengine/language/delimiters.h"
#include "template/lexer/template_styles.h"

namespace velmora::template_editor {

struct ScanState {
    enum class Mode : std::uint8_t { Text, Expression, Statement, Comment, StatementComment, Raw };

    Mode mode = Mode::Text;
    char quote = 0;                // inside a tag: the quote of an open text, or 0
    bool keyword_pending = false;  // inside a statement: its first word is still to come
    bool filter_next = false;      // the next word names a filter ('|', '{% filter')
    bool test_next = false;        // the next word names a test ('is', 'is not')
    bool raw_tag = false;          // the statement opens a raw block
    int brackets = 0;              // open '(' and '[' inside the tag
    int depth = 0;                 // blocks and regions open

    static constexpr int kMaxBrackets = 127;
    static constexpr int kMaxDepth = 3000;  // within the editor's fold levels

    // The state as one non-negative number, and back.
    int pack() const;
    static ScanState unpack(int packed);
    bool operator==(const ScanState&) const = default;
};

// The block depth of one line: at its start, the lowest it reaches before a block opens on
// it (below the start for "{% else %}" or "{% endif %}{% if %}"), and at its end.
struct LineFold {
    int start = 0, lowest = 0, end = 0;
};

class TemplateScanner {
public:
    // Empty expression or statement markers take the defaults; empty region markers mean the
    // template has no such region.
    explicit TemplateScanner(const mapengine::Delimiters& delimiters = {});

    const mapengine::Delimiters& delimiters() const { return d_; }

    // Styles one line, its line end included, starting in state: one style per byte in
    // styles. Returns the state at the line's end.
    ScanState scan_line(std::string_view line, ScanState state, TemplateStyle* styles, LineFold& fold) const;

private:
    friend class LineScan;
    mapengine::Delimiters d_;
    bool default_comments_ = false;      // "{# #}" is a comment too
    std::array<bool, 256> first_{};      // bytes a marker starts with
    bool expression_end_in_word_ = false;  // an end marker starting like a name or number
    bool statement_end_in_word_ = false;
};

}  // namespace velmora::template_editor
