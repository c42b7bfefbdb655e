// What the editor's context menu offers for a misspelt word: the dictionary's suggestions, each
// replacing the word, and adding the word to the user's dictionary.
#pragma once

#include <QList>
#include <QString>

class QAction;
class QObject;
class QsciScintilla;

namespace velmora::template_editor {

class SpellChecker;

struct MisspeltWord {
    long start = -1;  // document positions
    long end = -1;
    QString word;
    bool found() const { return start >= 0; }
};

// The misspelt word at position (or ending there), as the checker sees it now whether or not
// it is marked yet; not found when the word there is correct or checking is off.
MisspeltWord misspelt_word_at(QsciScintilla& editor, const SpellChecker& checker, long position);

// For a misspelt word at position: an action per suggestion (a disabled one when there is
// none), a separator and "add to dictionary". Empty when there is no misspelt word there.
// The actions belong to parent and act on the editor's text as it is when they are made.
QList<QAction*> suggestion_actions(QsciScintilla& editor, SpellChecker& checker, long position, QObject* parent);

}  // namespace velmora::template_editor
