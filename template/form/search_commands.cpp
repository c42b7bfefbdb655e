/*
 * Implements the form's find and replace over SynEditor1 with QScintilla's findFirst, using the
 * settings in form.LastSearch, along with commands that move the caret. FindNext and ReplaceNext
 * search from the caret and wrap. ReplaceNext first checks that the selection is the current
 * match, so it replaces only after a find has selected something. ReplaceAll runs as one undo step
 * with the form's quiet_ count raised, and does a deferred write of the template once at the end.
 * show_search_dialog copies a one-line selection into the search text before it opens the dialog.
 */
#include "template/form/search_commands.h"

#include <algorithm>

#include <Qsci/qsciscintilla.h>

#include "app/user_dialogs.h"
#include "template/form/search_dialog.h"
#include "template/form/tte_form.h"

namespace velmora::template_editor {

using Sci = QsciScintilla;

namespace {

// Searches from the caret (forwards from the selection's end, backwards from its start),
// wrapping round the document once.
bool search_from_caret(TTEForm& form, bool backwards) {
    const TTEForm::Search& s = form.LastSearch;
    // An empty search text finds nothing.
    if (s.text.isEmpty()) return false;
    Sci& editor = *form.SynEditor1;
    int line = 0, index = 0, end_line = 0, end_index = 0;
    if (editor.hasSelectedText()) {
        editor.getSelection(&line, &index, &end_line, &end_index);
        // A forward search starts after the selection so the current match is not found again; a
        // backward one starts at its start.
        if (!backwards) line = end_line, index = end_index;
    } else {
        editor.getCursorPosition(&line, &index);
    }
    // With wrap and show on, a hit becomes the selection and is scrolled into view.
    return editor.findFirst(s.text, s.regexp, s.case_sensitive, s.whole_word, true, !backwards, line, index, true);
}

// Whether the selection is what the search finds. When it is, the editor's search stands on it,
// so its replace takes it (regular-expression groups such as \1 included); when it is not,
// the selection is as it was.
bool search_stands_on_selection(TTEForm& form) {
    Sci& editor = *form.SynEditor1;
    if (!editor.hasSelectedText()) return false;
    int line = 0, index = 0, end_line = 0, end_index = 0;
    editor.getSelection(&line, &index, &end_line, &end_index);
    const TTEForm::Search& s = form.LastSearch;
    // A trial search forward from the selection's start, without wrapping; whatever it finds is
    // selected, so the new selection is compared with the old one.
    if (!editor.findFirst(s.text, s.regexp, s.case_sensitive, s.whole_word, false, true, line, index, false)) return false;
    int found_line = 0, found_index = 0, found_end_line = 0, found_end_index = 0;
    editor.getSelection(&found_line, &found_index, &found_end_line, &found_end_index);
    if (found_line == line && found_index == index && found_end_line == end_line && found_end_index == end_index) return true;
    // Puts back the user's selection, which the trial search moved.
    editor.setSelection(line, index, end_line, end_index);
    return false;
}

}  // namespace

bool TTEForm::FindNext(bool backwards) { return search_from_caret(*this, backwards); }

bool TTEForm::ReplaceNext(bool backwards) {
    if (LastSearch.text.isEmpty()) return false;
    // The match is replaced, and then the search goes on to the next match.
    if (search_stands_on_selection(*this)) SynEditor1->replace(LastSearch.replacement);
    return search_from_caret(*this, backwards);
}

int TTEForm::ReplaceAll() {
    const Search& s = LastSearch;
    if (s.text.isEmpty()) return 0;
    int replaced = 0;
    // Each match is replaced once: no run can replace more often than the text has places.
    const int most = SynEditor1->length() + 1;
    // One undo step and one write of the template for the whole run.
    ++quiet_;
    SynEditor1->beginUndoAction();
    // Starts at the document's start without wrapping, so the run stops at the last match instead
    // of going round.
    bool found = SynEditor1->findFirst(s.text, s.regexp, s.case_sensitive, s.whole_word, false, true, 0, 0, false);
    while (found) {
        SynEditor1->replace(s.replacement);
        if (++replaced >= most) break;
        // findNext continues with the same settings from just after the replacement.
        found = SynEditor1->findNext();
    }
    SynEditor1->endUndoAction();
    --quiet_;
    if (pending_write_) WriteBack();
    return replaced;
}

void show_search_dialog(TTEForm& form, bool replace) {
    // Only a selection within one line becomes the search text; a multi-line one keeps the
    // previous text.
    if (form.SynEditor1->hasSelectedText() && !form.SynEditor1->selectedText().contains(QLatin1Char('\n')))
        form.LastSearch.text = form.SynEditor1->selectedText();
    auto* dialog = new SearchDialog(form, replace);
    // The dialog is not modal and deletes itself when closed, so the editor stays usable while it
    // is open.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    dialog->edtFind->setFocus();
    dialog->edtFind->selectAll();
}

void find_word_at_caret(TTEForm& form, bool backwards) {
    Sci& editor = *form.SynEditor1;
    const long caret = editor.SendScintilla(Sci::SCI_GETCURRENTPOS);
    // Word bounds use word characters only, so a caret on a blank or on punctuation gives an empty
    // range.
    const long start = editor.SendScintilla(Sci::SCI_WORDSTARTPOSITION, caret, true);
    const long end = editor.SendScintilla(Sci::SCI_WORDENDPOSITION, caret, true);
    // With the caret not on a word, nothing happens.
    if (end <= start) return;
    editor.SendScintilla(Sci::SCI_SETSEL, start, end);
    // The selected word becomes the search text and the replacement is kept; the match flags are
    // set anew.
    form.LastSearch = {editor.selectedText(), form.LastSearch.replacement, true, true, false};
    form.FindNext(backwards);
}

void clear_bookmarks(TTEForm& form) {
    // Only markers 0 to 9, the bookmarks, are deleted; the marked-line and error markers stay.
    for (int number = 0; number < 10; ++number) form.SynEditor1->markerDeleteAll(number);
}

void go_to_line(TTEForm& form) {
    int line = 0, index = 0;
    form.SynEditor1->getCursorPosition(&line, &index);
    QString answer;
    // The suggested answer is the caret's line, counted from 1.
    if (!velmora::app::user_dialogs().ask_text(&form, QObject::tr("跳转"), QObject::tr("行号 (1 - %1):").arg(form.SynEditor1->lines()),
                                               QString::number(line + 1), answer))
        return;
    bool number = false;
    const int wanted = answer.trimmed().toInt(&number);
    if (!number) return;
    // A number out of range goes to the nearest line: 0 gives the first, and 500 in a 120-line
    // text gives the last.
    const int target = std::clamp(wanted, 1, form.SynEditor1->lines()) - 1;
    form.SynEditor1->setCursorPosition(target, 0);
    form.SynEditor1->ensureLineVisible(target);
}

void go_to_last_change(TTEForm& form) {
    // A negative LastChange means there has been no change.
    if (form.LastChange < 0) return;
    int line = 0, index = 0;
    // LastChange is a position in the document, capped at its length because the text may have
    // shrunk since.
    form.SynEditor1->lineIndexFromPosition(std::min<int>(form.LastChange, form.SynEditor1->length()), &line, &index);
    form.SynEditor1->setCursorPosition(line, index);
    form.SynEditor1->ensureLineVisible(line);
}

}  // namespace velmora::template_editor
