// The template editor's file commands: documents on disk, pictures of the text for other
// programs, and printing. They touch the template only through the edits they cause.
#pragma once

#include "template/export/export_file.h"

namespace velmora::template_editor {

class TTEForm;

void new_document(TTEForm& form);
// A file's text replaces the editor's (not an edit: the template keeps its text until the next).
void open_document(TTEForm& form);
void save_document(TTEForm& form);
void save_document_as(TTEForm& form);
void save_selection(TTEForm& form);
// Closes the document: the form hides.
void close_document(TTEForm& form);
void export_document(TTEForm& form, ExportFormat format);
// A file's text inserted at the caret: an edit like typing it.
void insert_file(TTEForm& form);
void print_document(TTEForm& form, bool ask);
void page_setup(TTEForm& form);
void print_preview(TTEForm& form);

}  // namespace velmora::template_editor
