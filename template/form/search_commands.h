// Finding, replacing and moving about in the template editor.
#pragma once

namespace velmora::template_editor {

class TTEForm;

// The find dialog, or with replace the replace dialog, over the form's last search.
void show_search_dialog(TTEForm& form, bool replace);
// Searches for the word at the caret, as a whole word.
void find_word_at_caret(TTEForm& form, bool backwards);
void clear_bookmarks(TTEForm& form);
// Asks for a line number and puts the caret at its start.
void go_to_line(TTEForm& form);
void go_to_last_change(TTEForm& form);

}  // namespace velmora::template_editor
