#include "template/form/template_text.h"

#include <Qsci/qsciscintilla.h>

namespace velmora::template_editor {

QString with_lf_breaks(const QString& text) {
    if (!text.contains(QLatin1Char('\r'))) return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\r')) {
            out += text[i];
        } else {
            out += QLatin1Char('\n');
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
        }
    }
    return out;
}

QString joined_with_crlf(QsciScintilla& editor) {
    const auto length = static_cast<qsizetype>(editor.SendScintilla(QsciScintilla::SCI_GETLENGTH));
    const auto* bytes = reinterpret_cast<const char*>(editor.SendScintilla(QsciScintilla::SCI_GETCHARACTERPOINTER));
    const QString lf = QString::fromUtf8(bytes, length);
    const auto breaks = lf.count(QLatin1Char('\n'));
    if (breaks == 0) return lf;
    QString out(lf.size() + breaks, Qt::Uninitialized);
    QChar* to = out.data();
    for (const QChar c : lf) {
        if (c == QLatin1Char('\n')) *to++ = QLatin1Char('\r');
        *to++ = c;
    }
    return out;
}

}  // namespace velmora::template_editor
