// Editing commands the editor has no single message for.
#pragma once

namespace velmora::template_editor {

class TTEForm;

// Appends the selection to the clipboard's text; cutting also removes it.
void copy_appending(TTEForm& form, bool cut);
void delete_word_at_caret(TTEForm& form);
void select_caret_line(TTEForm& form);
void select_word_at_caret(TTEForm& form);
// Stream, column (rectangle) or line selection for the next selections made.
void set_selection_mode(TTEForm& form, int mode);

}  // namespace velmora::template_editor
