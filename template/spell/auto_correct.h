// Auto-correct in an editor: when a character that ends a word is typed (a space, a line end,
// punctuation), the word before it is replaced if the auto-correct list names it.
#pragma once

class QsciScintilla;

namespace velmora::template_editor {

class SpellChecker;

// Called once typed has been inserted before the caret. The replacement is a step of undo of
// its own, so that one undo brings back the word as typed. Parts of identifiers
// ("order_teh") and words typed into several selections at once are left as they are.
// True when a word was replaced.
bool auto_correct_typed(QsciScintilla& editor, const SpellChecker& checker, char32_t typed);

}  // namespace velmora::template_editor
