// Writing a styled document to a file in one of the export formats.
#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

#include "template/export/styled_document.h"

namespace velmora::template_editor {

enum class ExportFormat { Rtf, Html, Tex };

// The format a file name asks for by its suffix (.rtf, .html or .htm, .tex), if any.
std::optional<ExportFormat> export_format_of(const QString& path);

// The file's bytes; `title` is the HTML page's title.
QByteArray export_bytes(ExportFormat format, const StyledDocument& document, const QString& title);

// Writes the file whole or not at all (QSaveFile). The HTML title is `title`, or the file's name
// when empty. Throws std::runtime_error naming the path when the file cannot be written.
void export_file(ExportFormat format, const StyledDocument& document, const QString& path,
                 const QString& title = {});

}  // namespace velmora::template_editor
