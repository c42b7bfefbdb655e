// The text of a QScintilla editor as its lexer styles it.
#pragma once

#include "template/export/styled_document.h"

class QsciScintilla;

namespace velmora::template_editor {

// The whole text. Styles the text first where the lexer has not reached yet. The looks come from
// the editor's lexer, or from the editor's own styles when it has none.
StyledDocument read_styled(QsciScintilla& editor);

// The text from `start` to `end`, positions in the editor's bytes as Scintilla counts them. The
// range is clamped to the text, and an end that falls inside a character or between CR and LF
// moves back to its start.
StyledDocument read_styled(QsciScintilla& editor, long start, long end);

// The main selection's text; one empty line when nothing is selected.
StyledDocument read_selection(QsciScintilla& editor);

}  // namespace velmora::template_editor
