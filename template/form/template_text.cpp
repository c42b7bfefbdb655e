/*
 * Converts between the editor's LF text and the template's CR LF text. with_lf_breaks turns every
 * kind of break into LF for loading into the editor. joined_with_crlf reads Scintilla's buffer in
 * place and writes CR before each LF.
 */
#include "template/form/template_text.h"

#include <cstring>

#include <QStringDecoder>

#include <Qsci/qsciscintilla.h>

namespace velmora::template_editor {

QString with_lf_breaks(const QString& text) {
    // Text without CR is returned unchanged, with no copy built.
    if (!text.contains(QLatin1Char('\r'))) return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\r')) {
            out += text[i];
        } else {
            out += QLatin1Char('\n');
            // A CR followed by LF counts as one break, so "a\r\nb\rc" becomes "a\nb\nc".
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
        }
    }
    return out;
}

QString joined_with_crlf(QsciScintilla& editor) {
    // The document's UTF-8 bytes, decoded line by line straight into the result with CR put
    // before each LF: one pass over the text, no intermediate copy.
    const auto length = static_cast<qsizetype>(editor.SendScintilla(QsciScintilla::SCI_GETLENGTH));
    const auto* bytes = reinterpret_cast<const char*>(editor.SendScintilla(QsciScintilla::SCI_GETCHARACTERPOINTER));
    const char* const end = bytes + length;
    qsizetype breaks = 0;
    // Each UTF-8 byte decodes to at most one UTF-16 unit, so length plus one per LF bounds the
    // result. For "é\n" that is 3 bytes plus 1 break, a buffer of 4, of which 3 units are written.
    for (const char* p = bytes; (p = static_cast<const char*>(std::memchr(p, '\n', end - p))); ++p) ++breaks;
    QString out(length + breaks, Qt::Uninitialized);
    QStringDecoder decoder(QStringDecoder::Utf8);
    QChar* to = out.data();
    for (const char* from = bytes;;) {
        const auto* lf = static_cast<const char*>(std::memchr(from, '\n', end - from));
        // Cutting at LF never splits a multibyte sequence, because the LF byte never occurs inside
        // one.
        to = decoder.appendToBuffer(to, QByteArrayView(from, (lf ? lf : end) - from));
        if (!lf) break;
        *to++ = QLatin1Char('\r');
        *to++ = QLatin1Char('\n');
        from = lf + 1;
    }
    // Drops the unused tail of the buffer, left over when multibyte characters decode to fewer
    // units than bytes.
    out.truncate(to - out.constData());
    return out;
}

}  // namespace velmora::template_editor
