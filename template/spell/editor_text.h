// The text of a QScintilla editor as Qt's text, tied to the editor's byte positions: what the
// spell checker reads from lines and writes back into them.
#pragma once

#include <vector>

#include <QString>

class QsciScintilla;

namespace velmora::template_editor {

// A line of the editor's text without its line end, and the document position of each of its
// UTF-16 offsets (and of its end).
struct EditorLine {
    QString text;
    std::vector<long> positions;

    long position(qsizetype offset) const { return positions[static_cast<std::size_t>(offset)]; }
    // The offset of the character at position, or of the end for a position past it.
    qsizetype offset_of(long position) const;
};

EditorLine editor_line(const QsciScintilla& editor, long line);

// Replaces the text from start to end as one step of undo.
void replace_text(QsciScintilla& editor, long start, long end, const QString& text);

}  // namespace velmora::template_editor
