/*
 * Turns a styled document into a LaTeX file whose text sits in an alltt environment. Colours are
 * gathered in a list that starts with the document's text and paper colours, and each entry is
 * defined as vcN. Each run is wrapped in commands built once per look by LookCache. Its characters
 * are escaped and its tabs expanded, and a character with no T1 glyph becomes '?' and is listed in
 * a comment at the file's head.
 */
#include "template/export/tex_writer.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "template/export/look_cache.h"

namespace velmora::template_editor {

namespace {

// Characters beyond ASCII that the T1 encoding has glyphs for, which inputenc maps without more
// packages: most of Latin-1 and of Latin Extended-A, and the typographic quotes and dashes.
constexpr char32_t t1_extras[]{
    0x00a1, 0x00a3, 0x00a7, 0x00ab, 0x00bb, 0x00bf, 0x0102, 0x0103, 0x0104, 0x0105, 0x0106, 0x0107,
    0x010c, 0x010d, 0x010e, 0x010f, 0x0110, 0x0111, 0x0118, 0x0119, 0x011a, 0x011b, 0x011e, 0x011f,
    0x0130, 0x0131, 0x0132, 0x0133, 0x0139, 0x013a, 0x013d, 0x013e, 0x0141, 0x0142, 0x0143, 0x0144,
    0x0147, 0x0148, 0x014a, 0x014b, 0x0150, 0x0151, 0x0152, 0x0153, 0x0154, 0x0155, 0x0158, 0x0159,
    0x015a, 0x015b, 0x015e, 0x015f, 0x0160, 0x0161, 0x0162, 0x0163, 0x0164, 0x0165, 0x016e, 0x016f,
    0x0170, 0x0171, 0x0178, 0x0179, 0x017a, 0x017b, 0x017c, 0x017d, 0x017e, 0x2013, 0x2014, 0x2018,
    0x2019, 0x201a, 0x201c, 0x201d, 0x201e, 0x2039, 0x203a};

bool has_t1_glyph(char32_t c) {
    // The block from 0xc0 to 0xff counts whole but for two code points; anything else is looked up
    // in the table.
    if (c >= 0xc0 && c <= 0xff)
        return c != 0xd7 && c != 0xf7;
    return std::find(std::begin(t1_extras), std::end(t1_extras), c) != std::end(t1_extras);
}

QString colour_name(int index) {
    return QStringLiteral("vc") + QString::number(index);
}

QString hex_of(const QColor& colour) {
    // #1a2b3c gives 1A2B3C, the form xcolor's HTML model takes.
    return colour.name().mid(1).toUpper();
}

void append_escaped(QString& out, const QString& text, int tab_width, int& column, QList<char32_t>& replaced) {
    // A tab width below 1 is treated as 1.
    const int width = std::max(1, tab_width);
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // A surrogate pair is joined into one code point and counts as one column; a lone
        // surrogate falls through to '?'.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        switch (c) {
        case '\\': out += u"\\textbackslash{}"; break;
        case '{': out += u"\\{"; break;
        case '}': out += u"\\}"; break;
        case '$': out += u"\\$"; break;
        case '&': out += u"\\&"; break;
        case '#': out += u"\\#"; break;
        case '^': out += u"\\textasciicircum{}"; break;
        case '_': out += u"\\_"; break;
        case '%': out += u"\\%"; break;
        case '~': out += u"\\textasciitilde{}"; break;
        case '\t': {
            // Pads to the next tab stop: with width 8 and column 3 this gives five blanks and
            // column becomes 8; continue skips the increment below.
            const int blanks = width - column % width;
            for (int k = 0; k < blanks; ++k)
                out += u' ';
            column += blanks;
            continue;
        }
        case 0xa0: out += u' '; break;
        default:
            if ((c >= 0x20 && c < 0x7f) || has_t1_glyph(c)) {
                out += QChar(char16_t(c));  // every such character is in the BMP
            } else {
                out += u'?';
                // Each replaced code point is listed once, in order of first appearance.
                if (!replaced.contains(c))
                    replaced.append(c);
            }
        }
        ++column;
    }
}

}  // namespace

// column is carried through the reference, so passing one variable across a line's runs keeps the
// tab stops lined up.
QString tex_escaped(const QString& text, int tab_width, int& column, QList<char32_t>& replaced) {
    QString out;
    append_escaped(out, text, tab_width, column, replaced);
    return out;
}

QByteArray to_tex(const StyledDocument& document) {
    QList<QRgb> colours{document.fore.rgb(), document.paper.rgb()};
    const auto colour = [&](const QColor& c) {
        qsizetype at = colours.indexOf(c.rgb());
        if (at < 0) {
            colours.append(c.rgb());
            at = colours.size() - 1;
        }
        return colour_name(int(at));
    };

    // The commands around a run, one pair per look.
    LookCache<std::pair<QString, QString>> wraps;
    const auto wrap = [&](const StyledRun& look) {
        QString before, after;
        // Nesting runs from colorbox outermost to underline innermost, and after is built by
        // prepending so its braces close in reverse; \strut gives the box the line's full height,
        // and font family and size are not written.
        if (look.back != document.paper) {
            before += QStringLiteral("\\colorbox{") + colour(look.back) + QStringLiteral("}{\\strut{}");
            after.prepend(u'}');
        }
        if (look.fore != document.fore) {
            before += QStringLiteral("\\textcolor{") + colour(look.fore) + QStringLiteral("}{");
            after.prepend(u'}');
        }
        if (look.bold) {
            before += QStringLiteral("\\textbf{");
            after.prepend(u'}');
        }
        if (look.italic) {
            before += QStringLiteral("\\textit{");
            after.prepend(u'}');
        }
        if (look.underline) {
            before += QStringLiteral("\\underline{");
            after.prepend(u'}');
        }
        return std::pair{before, after};
    };

    QList<char32_t> replaced;
    QString body;
    for (qsizetype l = 0; l < document.lines.size(); ++l) {
        // Columns restart on each line, for tab expansion.
        int column = 0;
        for (const StyledRun& run : document.lines[l]) {
            // Blanks show no colour, weight or slant; only a line under them or paper behind.
            const bool blank =
                std::all_of(run.text.begin(), run.text.end(), [](QChar c) { return c == u' ' || c == u'\t'; });
            StyledRun plain;
            if (blank) {
                plain = run;
                plain.fore = document.fore;
                plain.bold = plain.italic = false;
            }
            const auto& [before, after] = wraps.get(blank ? plain : run, wrap);
            body += before;
            append_escaped(body, run.text, document.tab_width, column, replaced);
            body += after;
        }
        // Every line, the last included, ends in a newline, which alltt keeps as a line break.
        body += u'\n';
    }

    QString tex = QStringLiteral("% Written by Velmora from a template's text.\n");
    if (!replaced.isEmpty()) {
        tex += u"% Characters pdflatex's standard fonts lack are written as ?:";
        for (qsizetype i = 0; i < replaced.size(); ++i) {
            // Ten code points per comment line, each written as U+ with at least four upper-case
            // hex digits, such as U+03B1.
            if (i > 0 && i % 10 == 0)
                tex += u"\n%";
            tex += QStringLiteral(" U+") + QString::number(uint(replaced[i]), 16).toUpper().rightJustified(4, u'0');
        }
        tex += u'\n';
    }
    tex += u"\\documentclass{article}\n"
           u"\\usepackage[T1]{fontenc}\n"
           u"\\usepackage[utf8]{inputenc}\n"
           u"\\usepackage{xcolor}\n"
           u"\\usepackage{alltt}\n"
           u"\\setlength{\\fboxsep}{0pt}\n";
    for (qsizetype i = 0; i < colours.size(); ++i)
        tex += QStringLiteral("\\definecolor{") + colour_name(int(i)) + QStringLiteral("}{HTML}{") + hex_of(QColor(colours[i])) + QStringLiteral("}\n");
    tex += u"\\begin{document}\n";
    // The paper colour is vc1, set only when it is not white.
    if (document.paper != QColor(Qt::white))
        tex += QStringLiteral("\\pagecolor{") + colour_name(1) + QStringLiteral("}\n");
    tex += QStringLiteral("\\color{") + colour_name(0) + QStringLiteral("}\n");
    tex += u"\\begin{alltt}\n";
    tex += body;
    tex += u"\\end{alltt}\n\\end{document}\n";
    return tex.toUtf8();
}

}  // namespace velmora::template_editor
