/*
 * Finds the misspelt word under a position by checking that position's line again, and builds
 * context-menu actions for it. Each suggestion action captures the word with its document range.
 * When triggered, it replaces that range only if the editor still exists and still holds the same
 * word there. The add-to-dictionary action passes the word to the checker if the checker is still
 * alive.
 */
#include "template/spell/suggestion_actions.h"

#include <QAction>
#include <QCoreApplication>
#include <QPointer>
#include <Qsci/qsciscintilla.h>

#include "template/spell/editor_text.h"
#include "template/spell/spell_checker.h"

namespace velmora::template_editor {

namespace {

// No more suggestions than a menu shows comfortably.
constexpr qsizetype kMostSuggestions = 8;

// Whether the editor still holds word between start and end.
bool unchanged(const QsciScintilla& editor, const MisspeltWord& word) {
    const long line = editor.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(word.start));
    const EditorLine text = editor_line(editor, line);
    // A line with no positions, or one now ending before the word's end, cannot still hold the
    // word.
    if (text.positions.empty() || word.end > text.positions.back()) return false;
    const qsizetype from = text.offset_of(word.start);
    // Start, text and end must all match. Any edit that moves the word or changes it therefore
    // makes the action do nothing.
    return text.position(from) == word.start && text.text.mid(from, word.word.size()) == word.word &&
           text.position(from + word.word.size()) == word.end;
}

}  // namespace

MisspeltWord misspelt_word_at(QsciScintilla& editor, const SpellChecker& checker, long position) {
    MisspeltWord found;
    if (!checker.enabled() || !checker.has_dictionary()) return found;
    const long line = editor.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    const EditorLine text = editor_line(editor, line);
    if (text.positions.empty()) return found;
    const qsizetype offset = text.offset_of(position);
    for (const WordSpan& w : checker.misspelt_words(text.text)) {
        // A caret right after the word still finds it: in "teh cat", offset 3 is the end of span
        // 0..3. The first span that holds the offset wins.
        if (offset < w.start || offset > w.end()) continue;
        found.start = text.position(w.start);
        found.end = text.position(w.end());
        found.word = text.text.mid(w.start, w.length);
        break;
    }
    return found;
}

QList<QAction*> suggestion_actions(QsciScintilla& editor, SpellChecker& checker, long position, QObject* parent) {
    QList<QAction*> actions;
    const MisspeltWord word = misspelt_word_at(editor, checker, position);
    if (!word.found()) return actions;
    // Guarded pointers let a triggered action do nothing if the editor or checker has been
    // destroyed since the menu was built.
    const QPointer<QsciScintilla> target(&editor);
    const QPointer<SpellChecker> dictionary(&checker);
    for (const QString& suggestion : checker.suggestions(word.word).mid(0, kMostSuggestions)) {
        // A single & would be read as a shortcut marker, so each one is doubled to show literally.
        auto* action = new QAction(QString(suggestion).replace(QLatin1Char('&'), QLatin1String("&&")), parent);
        QObject::connect(action, &QAction::triggered, action, [target, word, suggestion] {
            if (target && unchanged(*target, word)) replace_text(*target, word.start, word.end, suggestion);
        });
        actions.append(action);
    }
    if (actions.isEmpty()) {
        // Shown disabled, so the menu still tells the user that nothing can replace the word.
        actions.append(new QAction(QCoreApplication::translate("SpellSuggestions", "(无拼写建议)"), parent));
        actions.back()->setEnabled(false);
    }
    auto* separator = new QAction(parent);
    separator->setSeparator(true);
    actions.append(separator);
    auto* add = new QAction(QCoreApplication::translate("SpellSuggestions", "添加到词典"), parent);
    QObject::connect(add, &QAction::triggered, add, [dictionary, word] {
        if (dictionary) dictionary->add_to_dictionary(word.word);
    });
    actions.append(add);
    return actions;
}

}  // namespace velmora::template_editor
