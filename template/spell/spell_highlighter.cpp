/*
 * Marks misspelt words in a QScintilla editor with a red squiggle indicator, checking one line at
 * a time and keeping in checked_ a flag for each line whose marks are up to date. Edits shift
 * checked_ to follow inserted and removed lines and check the changed lines at once. A large
 * change is instead marked stale and only the lines in view are checked; repaints and UI updates
 * check the stale lines as they scroll into view. A change in the checker makes every line stale.
 * Typed characters go to auto-correct while checking is on.
 */
#include "template/spell/spell_highlighter.h"

#include <algorithm>

#include <Qsci/qsciscintilla.h>

#include "template/spell/auto_correct.h"
#include "template/spell/editor_text.h"
#include "template/spell/spell_checker.h"

namespace velmora::template_editor {

namespace {

using Sci = QsciScintillaBase;

// A change touching more lines than this (a paste, a replacement of the whole text) is
// checked where it is in view and elsewhere when it comes into view.
constexpr long kLinesCheckedAtOnce = 200;

long send(const QsciScintilla& editor, unsigned int message, unsigned long w = 0, long l = 0) {
    return editor.SendScintilla(message, w, l);
}

}  // namespace

SpellHighlighter::SpellHighlighter(QsciScintilla& editor, SpellChecker& checker)
    : QObject(&editor), editor_(editor), checker_(checker) {
    // follow_checker also runs at the end of the constructor to set the first state.
    connect(&checker_, &SpellChecker::changed, this, &SpellHighlighter::follow_checker);
    connect(&editor_, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int, int lines_added, int, int, int, int, int) {
                on_modified(position, type, lines_added);
            });
    connect(&editor_, &QsciScintillaBase::SCN_CHARADDED, this, &SpellHighlighter::on_char_added);
    // Lines come into view by scrolling, resizing and unfolding: after each of them the editor
    // paints, and the lines in view not yet checked are checked then.
    connect(&editor_, &QsciScintillaBase::SCN_UPDATEUI, this, &SpellHighlighter::check_visible_lines);
    connect(&editor_, &QsciScintillaBase::SCN_PAINTED, this, &SpellHighlighter::check_visible_lines);
    follow_checker();
}

long SpellHighlighter::line_count() const { return send(editor_, Sci::SCI_GETLINECOUNT); }

void SpellHighlighter::follow_checker() {
    // Checking is off when it is disabled or no dictionary is loaded. Marks are cleared and
    // checked_ is emptied.
    const bool on = checker_.enabled() && checker_.has_dictionary();
    if (!on) {
        if (active_) clear_all();
        active_ = false;
        checked_.clear();
        return;
    }
    if (!active_) {
        // The indicator is set up only when checking turns on.
        editor_.indicatorDefine(QsciScintilla::SquiggleIndicator, kIndicator);
        editor_.setIndicatorForegroundColor(Qt::red, kIndicator);
    }
    active_ = true;
    // Every line becomes stale, since the language, options or user words may have changed what is
    // misspelt.
    checked_.assign(static_cast<std::size_t>(line_count()), false);
    check_visible_lines();
}

void SpellHighlighter::on_modified(int position, int type, int lines_added) {
    // Only insertions and deletions change the text; other modifications are ignored.
    if (!active_ || !(type & (Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT))) return;
    const long first = send(editor_, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    const auto at = [&](long line) { return checked_.begin() + line; };
    // When checked_ is out of step with the editor (its size plus lines_added is not the line
    // count), every line is made stale. The same happens when first lies past the last line,
    // keeping at() in range.
    if (static_cast<long>(checked_.size()) + lines_added != line_count() || first >= line_count()) {
        checked_.assign(static_cast<std::size_t>(line_count()), false);
    } else if (lines_added > 0) {
        checked_.insert(at(first + 1), static_cast<std::size_t>(lines_added), false);
    } else if (lines_added < 0) {
        checked_.erase(at(first + 1), at(first + 1 - lines_added));
    }
    // The changed line plus any new ones; after a deletion, only first.
    const long last = first + std::max(lines_added, 0);
    // Inserting 50 lines checks lines first to first+50 now; a change of 200 lines or more is
    // marked stale instead.
    if (last - first < kLinesCheckedAtOnce) {
        for (long line = first; line <= last && line < line_count(); ++line) check_line(line);
    } else {
        std::fill(at(first), at(last + 1), false);
        check_visible_lines();
    }
}

void SpellHighlighter::on_char_added(int character) {
    if (active_) auto_correct_typed(editor_, checker_, static_cast<char32_t>(character));
}

void SpellHighlighter::check_visible_lines() {
    if (!active_) return;
    const long count = line_count();
    if (static_cast<long>(checked_.size()) != count) checked_.assign(static_cast<std::size_t>(count), false);
    const long top = send(editor_, Sci::SCI_GETFIRSTVISIBLELINE);
    const long rows = send(editor_, Sci::SCI_LINESONSCREEN);
    // SCI_DOCLINEFROMVISIBLE maps display rows to document lines, which accounts for folded and
    // wrapped lines. top + rows reaches the row just past the screen, which takes in a partly
    // shown one.
    const long first = send(editor_, Sci::SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(top));
    // min keeps last inside the document when the view reaches past its end.
    const long last = std::min(count - 1, send(editor_, Sci::SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(top + rows)));
    for (long line = first; line <= last; ++line)
        if (!checked_[static_cast<std::size_t>(line)]) check_line(line);
}

// Checks every stale line whether or not it is in view.
void SpellHighlighter::check_all_lines() {
    if (!active_) return;
    const long count = line_count();
    if (static_cast<long>(checked_.size()) != count) checked_.assign(static_cast<std::size_t>(count), false);
    for (long line = 0; line < count; ++line)
        if (!checked_[static_cast<std::size_t>(line)]) check_line(line);
}

void SpellHighlighter::check_line(long line) {
    const EditorLine text = editor_line(editor_, line);
    if (text.positions.empty()) return;
    // The fill and clear calls act on the current indicator, so kIndicator is made current and the
    // previous indicator is restored afterwards.
    const long current = send(editor_, Sci::SCI_GETINDICATORCURRENT);
    send(editor_, Sci::SCI_SETINDICATORCURRENT, kIndicator);
    const long start = text.positions.front();
    // Clears the line's old marks, from its first byte to its end position, before filling them
    // again.
    send(editor_, Sci::SCI_INDICATORCLEARRANGE, static_cast<unsigned long>(start), text.positions.back() - start);
    for (const WordSpan& word : checker_.misspelt_words(text.text)) {
        const long from = text.position(word.start);
        // Word offsets are UTF-16 units; positions turns them into byte ranges, so a 5-letter word
        // with one 2-byte letter spans 6 bytes.
        send(editor_, Sci::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(from), text.position(word.end()) - from);
    }
    send(editor_, Sci::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(current));
    checked_[static_cast<std::size_t>(line)] = true;
}

void SpellHighlighter::clear_all() {
    const long current = send(editor_, Sci::SCI_GETINDICATORCURRENT);
    send(editor_, Sci::SCI_SETINDICATORCURRENT, kIndicator);
    // Clears the indicator over the whole document, from 0 to its length in bytes.
    send(editor_, Sci::SCI_INDICATORCLEARRANGE, 0, send(editor_, Sci::SCI_GETLENGTH));
    send(editor_, Sci::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(current));
}

}  // namespace velmora::template_editor
