// Splits a template text into pieces: plain text, the content of expression and statement
// tags, and region markers. Comments and raw blocks are resolved here, and so is the
// whitespace rule: a line holding only one statement tag, comment or region marker
// (and blanks) leaves no line, and '-' inside a delimiter removes the blanks and line
// breaks on its side.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "components/mapengine/language/delimiters.h"
#include "components/mapengine/language/position.h"

namespace velmora::mapengine {

enum class PieceKind { Text, Expression, Statement, ModelStart, ModelEnd, ElementStart, ElementEnd };

struct Piece {
    PieceKind kind;
    std::size_t offset;  // of the tag or marker in the template (for text: of the text)
    std::string text;    // text, or a tag's content without delimiters and '-' markers
    std::size_t content_offset = 0;  // where a tag's content starts in the template
};

// Line and column of offsets in one text.
class LineMap {
public:
    explicit LineMap(std::string_view text);
    Position at(std::size_t offset) const;

private:
    std::string_view text_;
    std::vector<std::size_t> starts_;
    // The last answer: positions are mostly asked for in increasing order, so the column is
    // counted on from there.
    mutable std::size_t last_offset_ = 0, last_line_ = 1;
    mutable int last_column_ = 1;
};

// Throws TemplateError for a tag or raw block that is not closed.
std::vector<Piece> split_template(std::string_view text, const Delimiters& delimiters, const LineMap& lines);

}  // namespace velmora::mapengine
