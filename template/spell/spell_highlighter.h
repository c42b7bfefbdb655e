// Marks the misspelt words of a QScintilla editor with a red squiggle as the user types, and
// corrects the words of the auto-correct list as they are completed.
//
// Only what is needed is checked, so that a long text stays quick: the lines each change
// touches, and lines as they come into view. Lines that were never on screen are not checked
// until they are. Marking follows the checker: off when checking is turned off or there is no
// dictionary, everything again when the options, language or user words change.
#pragma once

#include <vector>

#include <QObject>

class QsciScintilla;

namespace velmora::template_editor {

class SpellChecker;

class SpellHighlighter : public QObject {
    Q_OBJECT
public:
    // The editor's indicator that marks misspelt words (the first of those left to containers;
    // lexers use the ones below).
    static constexpr int kIndicator = 8;

    // Lives as long as the editor (its parent); the checker must outlive it.
    SpellHighlighter(QsciScintilla& editor, SpellChecker& checker);

    bool active() const { return active_; }
    // Checks every line now, not only those in view (a command of the editor could offer it).
    void check_all_lines();

private:
    void follow_checker();
    void on_modified(int position, int type, int lines_added);
    void on_char_added(int character);
    void check_visible_lines();
    void check_line(long line);
    void clear_all();
    long line_count() const;

    QsciScintilla& editor_;
    SpellChecker& checker_;
    bool active_ = false;
    // Per line of the text: whether its marks are up to date.
    std::vector<bool> checked_;
};

}  // namespace velmora::template_editor
