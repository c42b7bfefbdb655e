// The template editor's options: spell checking, the highlighter, the editor's settings,
// completion and the preview pane.
#pragma once

#include <QString>

class QsciScintilla;

namespace velmora::template_editor {

class TTEForm;

// Shows the editor's text with the highlighter of that name (none for "None"), in the
// editor's own font.
void use_highlighter(QsciScintilla& editor, const QString& name);

// The template language's highlighter reads the template with the markers of the map rule of
// the first strategy that uses it.
void use_rule_delimiters(TTEForm& form);
void toggle_spell_check(TTEForm& form);
void spell_options(TTEForm& form);
// Asks for one of the highlighters and remembers the choice for the next editor.
void choose_highlighter(TTEForm& form);
void editor_options(TTEForm& form);
// The words that can complete the one before the caret.
void complete_word(TTEForm& form);
void toggle_preview(TTEForm& form);

}  // namespace velmora::template_editor
