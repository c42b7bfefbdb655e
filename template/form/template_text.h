// The template's text and the editor's: the template keeps the editor's lines joined with
// CR LF; the editor holds them with LF.
#pragma once

#include <QString>

class QsciScintilla;

namespace velmora::template_editor {

// Line breaks CR LF, CR and LF all become LF.
QString with_lf_breaks(const QString& text);
// The editor's whole text with CR LF between its lines, read without copying the document
// twice: a keystroke writes it back, so it must stay cheap on large templates.
QString joined_with_crlf(QsciScintilla& editor);

}  // namespace velmora::template_editor
