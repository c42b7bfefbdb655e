#include "template/export/rtf_writer.h"

#include "template/export/look_cache.h"

namespace velmora::template_editor {

namespace {

// Indexes of the values in the order they were first asked for.
template <typename T>
class Table {
public:
    int index_of(const T& value) {
        const qsizetype at = values_.indexOf(value);
        if (at >= 0)
            return int(at);
        values_.append(value);
        return int(values_.size() - 1);
    }
    const QList<T>& values() const { return values_; }

private:
    QList<T> values_;
};

// Scintilla shows control characters as mnemonics; the file shows Unicode's pictures of them.
char16_t visible(char16_t c) {
    if (c < 0x20)
        return char16_t(0x2400 + c);
    return c == 0x7f ? char16_t(0x2421) : c;
}

void append_text(QByteArray& out, const QString& text) {
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += char(c);
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (c >= 0x20 && c < 0x7f) {
            out += char(c);
        } else {
            // \uN takes a signed 16-bit number; characters beyond the BMP come as their two
            // surrogates, each written alone. '?' stands for readers without Unicode.
            out += "\\u";
            out += QByteArray::number(int(int16_t(visible(c))));
            out += '?';
        }
    }
}

// Font names end at ';' in the font table and cannot escape it.
void append_font_name(QByteArray& out, QString name) {
    name.remove(u';');
    append_text(out, name.isEmpty() ? QStringLiteral("Courier New") : name);
}

}  // namespace

QByteArray to_rtf(const StyledDocument& document) {
    // Index 0 of the colour table is the reader's automatic colour, so colours count from 1.
    Table<QString> fonts;
    Table<QRgb> colours;
    fonts.index_of(document.font);
    colours.index_of(document.fore.rgb());
    const QRgb white = QColor(Qt::white).rgb();

    // The control words that open a run's group, one set per look.
    LookCache<QByteArray> openings;
    const auto opening = [&](const StyledRun& look) {
        QByteArray words = "{";
        if (const int font = fonts.index_of(look.font); font != 0)
            words += "\\f" + QByteArray::number(font);
        if (look.point_size != document.point_size)
            words += "\\fs" + QByteArray::number(2 * look.point_size);
        words += "\\cf" + QByteArray::number(colours.index_of(look.fore.rgb()) + 1);
        // White is the page itself; any other paper is drawn behind the run.
        if (look.back.rgb() != white) {
            const QByteArray back = QByteArray::number(colours.index_of(look.back.rgb()) + 1);
            words += "\\highlight" + back + "\\cb" + back;
        }
        if (look.bold)
            words += "\\b";
        if (look.italic)
            words += "\\i";
        if (look.underline)
            words += "\\ul";
        return words + ' ';
    };

    QByteArray body;
    for (qsizetype l = 0; l < document.lines.size(); ++l) {
        if (l > 0)
            body += "\\par \n";
        for (const StyledRun& run : document.lines[l]) {
            if (document.paper.rgb() == white && is_plain_blank(run, document)) {
                append_text(body, run.text);
                continue;
            }
            body += openings.get(run, opening);
            append_text(body, run.text);
            body += '}';
        }
    }

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (qsizetype i = 0; i < fonts.values().size(); ++i) {
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
        append_font_name(out, fonts.values()[i]);
        out += ";}";
    }
    out += "}\n{\\colortbl;";
    for (const QRgb rgb : colours.values())
        out += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb)) + "\\blue" +
               QByteArray::number(qBlue(rgb)) + ';';
    out += "}\n\\pard\\plain\\f0\\fs" + QByteArray::number(2 * document.point_size) + "\\cf1 \n";
    out += body;
    out += "\\par \n}\n";
    return out;
}

}  // namespace velmora::template_editor
