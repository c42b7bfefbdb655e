/*
 * Renders a styled document as one HTML page. Each line's runs go into a <pre>: blank runs are
 * left unwrapped, and every other run is escaped inside a span whose class carries its CSS.
 * LookCache builds a run's opening tag once per distinct look. A hash keyed by CSS text gives
 * looks with identical CSS one shared class, whose rule joins the style sheet in first-use order.
 */
#include "template/export/html_writer.h"

#include <QHash>

#include "template/export/look_cache.h"

namespace velmora::template_editor {

namespace {

// Tab is matched before the default branch, so it stays a tab while the other codes below 0x20
// become their pictures.
void append_escaped(QString& out, const QString& text) {
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        switch (c) {
        case '&': out += u"&amp;"; break;
        case '<': out += u"&lt;"; break;
        case '>': out += u"&gt;"; break;
        case '"': out += u"&quot;"; break;
        case '\t': out += qc; break;
        default:
            // Control characters are no text of HTML; Unicode's pictures of them stand in.
            if (c < 0x20)
                out += QChar(char16_t(0x2400 + c));
            else if (c == 0x7f)
                out += QChar(char16_t(0x2421));
            else
                out += qc;
        }
    }
}

// A CSS string; "<" escaped too, so that no font name can close the <style> element.
QString css_string(const QString& text) {
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        // Each such character becomes a CSS hex escape ended by a space, so a font named a"b is
        // written "a\22 b".
        if (c == u'"' || c == u'\\' || c == u'<' || c.unicode() < 0x20)
            out += u'\\' + QString::number(c.unicode(), 16) + u' ';
        else
            out += c;
    }
    return out + u'"';
}

QString font_family(const QString& font) {
    // An empty family leaves only the generic monospace.
    return font.isEmpty() ? QStringLiteral("monospace") : css_string(font) + QStringLiteral(", monospace");
}

QString css_of(const StyledRun& look, const StyledDocument& document) {
    // The colour is always written; background, family and size only where they differ from what
    // the pre rule already sets.
    QString css = QStringLiteral("color: ") + look.fore.name() + u';';
    if (look.back != document.paper)
        css += QStringLiteral(" background-color: ") + look.back.name() + u';';
    if (look.bold)
        css += u" font-weight: bold;";
    if (look.italic)
        css += u" font-style: italic;";
    if (look.underline)
        css += u" text-decoration: underline;";
    if (look.font != document.font)
        css += QStringLiteral(" font-family: ") + font_family(look.font) + u';';
    if (look.point_size != document.point_size)
        css += QStringLiteral(" font-size: ") + QString::number(look.point_size) + QStringLiteral("pt;");
    return css;
}

}  // namespace

QByteArray to_html(const StyledDocument& document, const QString& title) {
    // One class per distinct look, named in the order the looks first appear.
    QHash<QString, int> classes;
    QString rules;
    LookCache<QString> openings;
    // Called by LookCache once per distinct look; a look whose CSS text is already in the hash
    // reuses that class number.
    const auto opening = [&](const StyledRun& look) {
        const QString css = css_of(look, document);
        auto found = classes.constFind(css);
        if (found == classes.constEnd()) {
            found = classes.insert(css, int(classes.size()));
            rules += QStringLiteral(".s") + QString::number(*found) + QStringLiteral(" { ") + css + QStringLiteral(" }\n");
        }
        return QStringLiteral("<span class=\"s") + QString::number(*found) + QStringLiteral("\">");
    };

    QString body;
    for (qsizetype l = 0; l < document.lines.size(); ++l) {
        // Lines are joined by '\n', with none after the last line.
        if (l > 0)
            body += u'\n';
        for (const StyledRun& run : document.lines[l]) {
            // Blanks need no escaping and show no different without a span.
            if (is_plain_blank(run, document)) {
                body += run.text;
                continue;
            }
            body += openings.get(run, opening);
            append_escaped(body, run.text);
            body += u"</span>";
        }
    }

    QString page = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>");
    // The title goes through the same escaping as the text.
    append_escaped(page, title);
    const QString tab = QString::number(document.tab_width);
    // tab-size is written twice, plain and with the Mozilla prefix, both from the document's tab
    // width.
    page += QStringLiteral("</title>\n<style>\npre { font-family: ") + font_family(document.font) +
            QStringLiteral("; font-size: ") + QString::number(document.point_size) + QStringLiteral("pt; color: ") + document.fore.name() +
            QStringLiteral("; background-color: ") + document.paper.name() + QStringLiteral("; tab-size: ") + tab + QStringLiteral("; -moz-tab-size: ") +
            tab + QStringLiteral("; }\n");
    page += rules;
    // A line end straight after <pre> is dropped by HTML parsers: this one keeps a first empty line.
    page += u"</style>\n</head>\n<body>\n<pre>\n";
    page += body;
    page += u"</pre>\n</body>\n</html>\n";
    // UTF-8, as the page's meta charset declares.
    return page.toUtf8();
}

}  // namespace velmora::template_editor
