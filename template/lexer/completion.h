// The words offered while writing a template, and showing them in the editor.
#pragma once

#include <QStringList>

class QsciScintilla;

namespace velmora::template_editor {

// The language's keywords, filter and test names, the names templates start from (model,
// rule, loop ...), the attributes of the model, the map rule, its maps, objects, properties,
// foreign keys and keys, and the caller's extra words (the model's property names): sorted,
// each once.
QStringList completion_words(const QStringList& extra = {});

// Shows the words that begin with the word before the caret, letter case ignored; choosing
// one replaces that word. Returns whether there was any to show.
bool show_completion(QsciScintilla& editor, const QStringList& words);

}  // namespace velmora::template_editor
