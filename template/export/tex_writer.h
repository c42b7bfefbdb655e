// A styled document as a LaTeX file.
#pragma once

#include <QByteArray>
#include <QString>

#include "template/export/styled_document.h"

namespace velmora::template_editor {

// A complete LaTeX document for pdflatex with only the packages of a basic installation
// (fontenc, inputenc, xcolor, alltt): the text in an alltt environment, which keeps blanks and
// line ends; tabs are expanded to blanks at the document's tab width. Fonts and sizes of the runs
// are not kept: the text is set in the typewriter font.
//
// Characters that the T1 fonts have are written as UTF-8 for inputenc. Any other character (CJK,
// emoji, most symbols) would stop pdflatex, so it is written as '?', and a comment at the top of
// the file lists the code points replaced.
QByteArray to_tex(const StyledDocument& document);

// One line's text as it goes into the alltt environment, starting at `column` (tabs count from
// it); adds to `replaced` the characters written as '?' and advances `column`.
QString tex_escaped(const QString& text, int tab_width, int& column, QList<char32_t>& replaced);

}  // namespace velmora::template_editor
