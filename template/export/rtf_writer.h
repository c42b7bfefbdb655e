// A styled document as a Rich Text Format file.
#pragma once

#include <QByteArray>

#include "template/export/styled_document.h"

namespace velmora::template_editor {

// A complete RTF file: the fonts and colours used in its tables, one paragraph per line, each
// run in a group of its own. Characters beyond ASCII are written as \uN? escapes.
QByteArray to_rtf(const StyledDocument& document);

}  // namespace velmora::template_editor
