/*
 * Editing commands built from several calls on the form's SynEditor1: appending to the clipboard,
 * word and line selection, word deletion and the selection mode. The two word commands share
 * select_word, which sets the selection from the word bounds around the caret, so deleting a word
 * is selecting it and then removing the selection.
 */
#include "template/form/edit_commands.h"

#include <QApplication>
#include <QClipboard>

#include <Qsci/qsciscintilla.h>

#include "template/form/tte_form.h"

namespace velmora::template_editor {

using Sci = QsciScintilla;

void copy_appending(TTEForm& form, bool cut) {
    Sci& editor = *form.SynEditor1;
    if (!editor.hasSelectedText()) return;
    QClipboard* clipboard = QApplication::clipboard();
    // The clipboard's current text comes first, so repeated Copy Append collects selections in the
    // order they were taken; with an empty clipboard the result is just the selection.
    clipboard->setText(clipboard->text() + editor.selectedText());
    if (cut) editor.removeSelectedText();
}

// The word around the caret, as the editor's word characters make it.
static void select_word(Sci& editor) {
    const long caret = editor.SendScintilla(Sci::SCI_GETCURRENTPOS);
    // With the flag true only word characters count, so a caret between blanks gives start equal
    // to end, an empty selection that delete_word_at_caret leaves alone.
    const long start = editor.SendScintilla(Sci::SCI_WORDSTARTPOSITION, caret, true);
    const long end = editor.SendScintilla(Sci::SCI_WORDENDPOSITION, caret, true);
    editor.SendScintilla(Sci::SCI_SETSEL, start, end);
}

void delete_word_at_caret(TTEForm& form) {
    select_word(*form.SynEditor1);
    if (form.SynEditor1->hasSelectedText()) form.SynEditor1->removeSelectedText();
}

void select_word_at_caret(TTEForm& form) { select_word(*form.SynEditor1); }

void select_caret_line(TTEForm& form) {
    Sci& editor = *form.SynEditor1;
    int line = 0, index = 0;
    editor.getCursorPosition(&line, &index);
    const long start = editor.positionFromLineIndex(line, 0);
    // The selection ends at the next line's start, so it takes the line break too; the last line
    // has no break and ends at the text's length.
    const long end = line + 1 < editor.lines() ? editor.positionFromLineIndex(line + 1, 0)
                                               : editor.SendScintilla(Sci::SCI_GETLENGTH);
    editor.SendScintilla(Sci::SCI_SETSEL, start, end);
}

void set_selection_mode(TTEForm& form, int mode) { form.SynEditor1->SendScintilla(Sci::SCI_SETSELECTIONMODE, mode); }

}  // namespace velmora::template_editor
