/*
 * Picks an export format from a file's suffix, turns a styled document into that format's bytes
 * through the matching writer, and writes them to a file whole or not at all.
 */
#include "template/export/export_file.h"

#include <stdexcept>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "template/export/html_writer.h"
#include "template/export/rtf_writer.h"
#include "template/export/tex_writer.h"

namespace velmora::template_editor {

std::optional<ExportFormat> export_format_of(const QString& path) {
    // The suffix is lowered first, so "Notes.HTM" gives Html; a name with no suffix gives no
    // format.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"rtf")
        return ExportFormat::Rtf;
    if (suffix == u"html" || suffix == u"htm")
        return ExportFormat::Html;
    if (suffix == u"tex")
        return ExportFormat::Tex;
    return std::nullopt;
}

QByteArray export_bytes(ExportFormat format, const StyledDocument& document, const QString& title) {
    switch (format) {
    case ExportFormat::Rtf: return to_rtf(document);
    case ExportFormat::Html: return to_html(document, title);
    case ExportFormat::Tex: return to_tex(document);
    }
    // Only reached for a value outside the enum's three members.
    throw std::invalid_argument("unknown export format");
}

void export_file(ExportFormat format, const StyledDocument& document, const QString& path, const QString& title) {
    const QByteArray bytes = export_bytes(format, document, title.isEmpty() ? QFileInfo(path).fileName() : title);
    QSaveFile file(path);
    // Each step runs only when the one before succeeded; a QSaveFile that is never committed
    // leaves the target file untouched.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!written)
        throw std::runtime_error("Could not write " + QDir::toNativeSeparators(path).toStdString() + ": " +
                                 file.errorString().toStdString());
}

}  // namespace velmora::template_editor
