#include "template/spell/auto_correct.h"

#include <Qsci/qsciscintilla.h>

#include "template/spell/editor_text.h"
#include "template/spell/spell_checker.h"

namespace velmora::template_editor {

namespace {

using Sci = QsciScintillaBase;

bool is_apostrophe(char32_t c) { return c == U'\'' || c == U'\u2019'; }
bool is_word_character(char32_t c) {
    return QChar::isLetterOrNumber(c) || QChar::isMark(c) || c == U'_' || is_apostrophe(c);
}

long send(const QsciScintilla& editor, unsigned int message, unsigned long w = 0) {
    return editor.SendScintilla(message, w, 0L);
}

}  // namespace

bool auto_correct_typed(QsciScintilla& editor, const SpellChecker& checker, char32_t typed) {
    if (is_word_character(typed) || send(editor, Sci::SCI_GETSELECTIONS) > 1) return false;
    // A line end: Scintilla reports "\r" and then "\n" for one CR LF; the word is looked at once.
    const bool line_end = typed == U'\n' || typed == U'\r';
    if (typed == U'\r' && send(editor, Sci::SCI_GETEOLMODE) != Sci::SC_EOL_CR) return false;
    const long caret = send(editor, Sci::SCI_GETCURRENTPOS);
    const long caret_line = send(editor, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
    const long line = line_end ? caret_line - 1 : caret_line;
    if (line < 0) return false;
    const EditorLine text = editor_line(editor, line);
    qsizetype end = text.text.size();
    if (!line_end) {
        // The typed character must be the one just before the caret.
        end = text.offset_of(caret) - (QChar::requiresSurrogates(typed) ? 2 : 1);
        if (end < 0 || text.text.mid(end).toUcs4().value(0) != typed) return false;
    }
    qsizetype start = end;
    while (start > 0 && is_word_character(text.text[start - 1].unicode())) --start;
    // Quotes around a word are not part of it.
    while (start < end && is_apostrophe(text.text[start].unicode())) ++start;
    while (end > start && is_apostrophe(text.text[end - 1].unicode())) --end;
    if (start == end) return false;
    const QString replacement = checker.replacement_for(text.text.mid(start, end - start));
    if (replacement.isEmpty()) return false;
    replace_text(editor, text.position(start), text.position(end), replacement);
    return true;
}

}  // namespace velmora::template_editor
