/*
 * Converts a small Markdown subset to HTML one line at a time, choosing the block type from the
 * line's prefix. Fenced code, tables and lists read their own lines by advancing the shared index,
 * then step back one line so the outer loop's increment lands on the line after the block. Other
 * text collects into a paragraph that is flushed at a blank line, at the next block, or at the
 * end. Inline text is escaped first and then gets code and bold markup.
 */
#include <QRegularExpression>
#include <QStringList>

#include "tools/datagen/help_pages.h"

namespace velmora::datagen {

namespace {

// Escaping comes first so the added tags survive; backticks and asterisks are not escaped, so both
// patterns still match. Because bold runs after code, **x** inside a code span also becomes bold.
QString inline_html(const QString& text) {
    QString html = text.toHtmlEscaped();
    static const QRegularExpression code(QStringLiteral("`([^`]+)`"));
    html.replace(code, QStringLiteral("<code>\\1</code>"));
    static const QRegularExpression bold(QStringLiteral("\\*\\*([^*]+)\\*\\*"));
    html.replace(bold, QStringLiteral("<b>\\1</b>"));
    return html;
}

// Strips one outer pipe on each side, so "| a | b |" gives ["a", "b"].
QStringList table_cells(const QString& line) {
    QString inner = line.trimmed();
    if (inner.startsWith(QLatin1Char('|'))) inner.remove(0, 1);
    if (inner.endsWith(QLatin1Char('|'))) inner.chop(1);
    QStringList cells;
    for (const QString& c : inner.split(QLatin1Char('|'))) cells.append(c.trimmed());
    return cells;
}

}  // namespace

QString markdown_to_html(const QString& markdown) {
    const QStringList lines = markdown.split(QLatin1Char('\n'));
    QString out;
    QString paragraph;
    auto flush = [&] {
        if (!paragraph.isEmpty()) out += QStringLiteral("<p>") + inline_html(paragraph.trimmed()) + QStringLiteral("</p>\n");
        paragraph.clear();
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // The fence lines themselves are not output; an unclosed fence takes every line to the end
        // of the input.
        if (line.startsWith(QLatin1String("```"))) {
            flush();
            out += QStringLiteral("<pre>");
            for (++i; i < lines.size() && !lines[i].startsWith(QLatin1String("```")); ++i)
                out += lines[i].toHtmlEscaped() + QLatin1Char('\n');
            out += QStringLiteral("</pre>\n");
        } else if (line.startsWith(QLatin1Char('#'))) {
            flush();
            // The level is the position of the first space, so "## Usage" gives 2 and an h2.
            const qsizetype level = line.indexOf(QLatin1Char(' '));
            out += QStringLiteral("<h%1>%2</h%1>\n").arg(level).arg(inline_html(line.mid(level + 1)));
        } else if (line.startsWith(QLatin1Char('|'))) {
            flush();
            out += QStringLiteral("<table>\n");
            bool header = true;
            for (; i < lines.size() && lines[i].startsWith(QLatin1Char('|')); ++i) {
                // The separator row is skipped, so the first row kept becomes the header row.
                if (lines[i].contains(QLatin1String("---"))) continue;
                out += QStringLiteral("<tr>");
                for (const QString& c : table_cells(lines[i]))
                    out += (header ? QStringLiteral("<th>") : QStringLiteral("<td>")) + inline_html(c) +
                           (header ? QStringLiteral("</th>") : QStringLiteral("</td>"));
                out += QStringLiteral("</tr>\n");
                header = false;
            }
            // The loop stopped on the first non-table line, and stepping back lets the outer
            // loop's increment handle that line.
            --i;
            out += QStringLiteral("</table>\n");
        } else if (line.startsWith(QLatin1String("- "))) {
            flush();
            out += QStringLiteral("<ul>\n");
            for (; i < lines.size() && (lines[i].startsWith(QLatin1String("- ")) || lines[i].startsWith(QLatin1String("  "))); ++i) {
                if (lines[i].startsWith(QLatin1String("- "))) {
                    // Closes the previous item unless the list was just opened.
                    if (!out.endsWith(QLatin1String("<ul>\n"))) out += QStringLiteral("</li>\n");
                    out += QStringLiteral("<li>") + inline_html(lines[i].mid(2));
                } else {
                    // Lines indented by two spaces continue the current item and are joined with a
                    // space.
                    out += QLatin1Char(' ') + inline_html(lines[i].trimmed());
                }
            }
            --i;
            out += QStringLiteral("</li>\n</ul>\n");
        } else if (line.trimmed().isEmpty()) {
            flush();
        } else {
            // The trailing space joins wrapped lines; flush() trims the last one.
            paragraph += line + QLatin1Char(' ');
        }
    }
    flush();
    return out;
}

}  // namespace velmora::datagen
