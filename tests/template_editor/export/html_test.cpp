// The HTML page: its <pre> read back as XML and by Qt's HTML reader, its classes and escapes.
#include <Qsci/qscilexercpp.h>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocument>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include "template/export/html_writer.h"
#include "template/export/styled_reader.h"
#include "tests/template_editor/export/export_fixture.h"

namespace velmora::template_editor {
namespace {

using testing::make_editor;
using testing::sample_text;

struct ReadPre {
    QString text;
    QString class_of_int;  // the class of the span holding "int"
    QString error;
};

// The <pre> element of the page read as XML: its text, without the line end that follows <pre>.
ReadPre read_pre(const QByteArray& html) {
    ReadPre read;
    const qsizetype begin = html.indexOf("<pre>");
    const qsizetype end = html.indexOf("</pre>");
    if (begin < 0 || end < begin) {
        read.error = QStringLiteral("no <pre>");
        return read;
    }
    QXmlStreamReader xml(html.mid(begin, end + 6 - begin));
    QString span_class;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            span_class = xml.attributes().value(QStringLiteral("class")).toString();
            break;
        case QXmlStreamReader::Characters:
            if (xml.text() == u"int")
                read.class_of_int = span_class;
            read.text += xml.text();
            break;
        default: break;
        }
    }
    if (xml.hasError())
        read.error = xml.errorString();
    if (!read.text.startsWith(u'\n'))
        read.error = QStringLiteral("no line end after <pre>");
    read.text.remove(0, 1);
    return read;
}

TEST(HtmlWriter, PreHoldsTheTextExactly) {
    const auto editor = make_editor();
    const QByteArray html = to_html(read_styled(*editor), QStringLiteral("Tables & <views>"));
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>\n"));
    EXPECT_TRUE(html.contains("<meta charset=\"utf-8\">"));
    EXPECT_TRUE(html.contains("<title>Tables &amp; &lt;views&gt;</title>"));
    const ReadPre read = read_pre(html);
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    EXPECT_EQ(read.text, sample_text);

    // Qt's HTML reader drops the line end after <pre> as browsers do, and reads the same text but
    // for the final line end, which it turns into a blank at the page's end.
    QTextDocument page;
    page.setHtml(QString::fromUtf8(html));
    QString shown = page.toPlainText();
    while (shown.endsWith(u' '))
        shown.chop(1);
    EXPECT_EQ(shown, sample_text.chopped(1));
}

TEST(HtmlWriter, KeywordsHaveAClassOfTheLexersColour) {
    const auto editor = make_editor();
    const QByteArray html = to_html(read_styled(*editor), QStringLiteral("t"));
    const ReadPre read = read_pre(html);
    ASSERT_FALSE(read.class_of_int.isEmpty());
    const QRegularExpression rule(QStringLiteral("\\.") + read.class_of_int + QStringLiteral(" \\{ color: (#[0-9a-f]{6});([^}]*)\\}"));
    const QRegularExpressionMatch match = rule.match(QString::fromUtf8(html));
    ASSERT_TRUE(match.hasMatch()) << html.toStdString();
    EXPECT_EQ(QColor(match.captured(1)), editor->lexer()->color(QsciLexerCPP::Keyword));
    EXPECT_EQ(match.captured(2).contains(u"font-weight: bold"), editor->lexer()->font(QsciLexerCPP::Keyword).bold());
    // One class per look: no two rules alike.
    const QRegularExpression rules(QStringLiteral("^\\.s\\d+ (\\{.*\\})$"), QRegularExpression::MultilineOption);
    QStringList bodies;
    for (auto it = rules.globalMatch(QString::fromUtf8(html)); it.hasNext();)
        bodies.append(it.next().captured(1));
    EXPECT_GT(bodies.size(), 3);
    EXPECT_EQ(bodies.size(), QSet<QString>(bodies.begin(), bodies.end()).size());
}

TEST(HtmlWriter, RangeHoldsOnlyTheRange) {
    const auto editor = make_editor();
    const qsizetype from = sample_text.indexOf(u"\"<a");
    const qsizetype to = sample_text.indexOf(u"return");
    const StyledDocument range =
        read_styled(*editor, testing::position_of(*editor, from), testing::position_of(*editor, to));
    const ReadPre read = read_pre(to_html(range, QStringLiteral("t")));
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    EXPECT_EQ(read.text, sample_text.mid(from, to - from));
}

}  // namespace
}  // namespace velmora::template_editor
