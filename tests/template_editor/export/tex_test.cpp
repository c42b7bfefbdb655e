// The LaTeX file: every special character escaped, blanks and tabs kept, characters without a
// glyph replaced; compiled by pdflatex where it is installed.
#include <Qsci/qscilexercpp.h>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "template/export/styled_reader.h"
#include "template/export/tex_writer.h"
#include "tests/template_editor/export/export_fixture.h"

namespace velmora::template_editor {
namespace {

using testing::make_editor;
using testing::sample_text;

// tex_escaped takes the text, a tab width and the column where the run starts. It returns the
// escaped text, advances column, and appends to replaced each character it writes as '?'.
// Backslash, '^' and '~' become text commands, and the other specials get a backslash. Blanks and
// other ASCII punctuation stay as they are.
TEST(TexWriter, EscapesEverySpecialCharacter) {
    struct Case {
        QString text;
        int column;
        QString expected;
    };
    // Tabs expand from the given column. "ab\tx" at column 0 reaches column 2 after "ab", so the
    // tab adds two blanks to reach 4. "\tx" at column 3 needs one blank.
    const Case cases[] = {
        {QStringLiteral("\\"), 0, QStringLiteral("\\textbackslash{}")},
        {QStringLiteral("{x}"), 0, QStringLiteral("\\{x\\}")},
        {QStringLiteral("$&#_%"), 0, QStringLiteral("\\$\\&\\#\\_\\%")},
        {QStringLiteral("a^b~c"), 0, QStringLiteral("a\\textasciicircum{}b\\textasciitilde{}c")},
        {QStringLiteral("  two  blanks "), 0, QStringLiteral("  two  blanks ")},
        {QStringLiteral("<>|\"'`-- ?!"), 0, QStringLiteral("<>|\"'`-- ?!")},
        // Tabs go to the next multiple of the tab width, counted from the run's column.
        {QStringLiteral("\tx"), 0, QStringLiteral("    x")},
        {QStringLiteral("ab\tx"), 0, QStringLiteral("ab  x")},
        {QStringLiteral("\tx"), 3, QStringLiteral(" x")},
        {QStringLiteral("Grüße, Œuvre, Łódź – “ok”"), 0, QStringLiteral("Grüße, Œuvre, Łódź – “ok”")},
        {QStringLiteral("模板😀×\x01"), 0, QStringLiteral("?????")},
    };
    // Each case starts from its own column and an empty replaced list, so cases do not affect one
    // another.
    for (const Case& c : cases) {
        int column = c.column;
        QList<char32_t> replaced;
        EXPECT_EQ(tex_escaped(c.text, 4, column, replaced), c.expected) << c.text.toStdString();
    }

    int column = 0;
    QList<char32_t> replaced;
    tex_escaped(QStringLiteral("模板😀模"), 4, column, replaced);
    // The repeated 模 is listed once, and entries keep the order of first appearance. The column
    // ends at 4 because each of the four characters, the two-unit emoji included, is written as
    // one '?'.
    EXPECT_EQ(replaced, (QList<char32_t>{0x6a21, 0x677f, 0x1f600}));
    EXPECT_EQ(column, 4);
}

// Undoes the writer's markup in the alltt environment; fails on a special character left bare,
// on an unknown command and on unbalanced braces.
QString read_alltt(const QString& body, QString& error) {
    // Maps each escape the writer emits back to its character. Matching is by prefix at the
    // current position.
    static const QList<std::pair<QString, QChar>> escapes{
        {QStringLiteral("\\textbackslash{}"), u'\\'}, {QStringLiteral("\\textasciicircum{}"), u'^'},
        {QStringLiteral("\\textasciitilde{}"), u'~'}, {QStringLiteral("\\{"), u'{'}, {QStringLiteral("\\}"), u'}'},
        {QStringLiteral("\\$"), u'$'}, {QStringLiteral("\\&"), u'&'}, {QStringLiteral("\\#"), u'#'},
        {QStringLiteral("\\_"), u'_'}, {QStringLiteral("\\%"), u'%'}};
    static const QRegularExpression opening(QStringLiteral(
        "\\G\\\\(?:textcolor\\{vc\\d+\\}\\{|colorbox\\{vc\\d+\\}\\{\\\\strut\\{\\}|textbf\\{|textit\\{|underline\\{)"));
    QString text;
    int open = 0;
    // i advances by the length of whatever was recognised: an escape, an opener or one character.
    for (qsizetype i = 0; i < body.size();) {
        const QChar c = body[i];
        if (c == u'\\') {
            const auto escape = std::find_if(escapes.begin(), escapes.end(),
                                             [&](const auto& e) { return QStringView(body).mid(i).startsWith(e.first); });
            if (escape != escapes.end()) {
                text += escape->second;
                i += escape->first.size();
            } else if (const auto match = opening.match(body, i); match.hasMatch()) {
                ++open;
                i += match.capturedLength();
            } else {
                error = QStringLiteral("unknown command: ") + body.mid(i, 20);
                return text;
            }
            continue;
        }
        if (c == u'}') {
            // A '}' closes one opener; going below zero means a '}' with no opener.
            if (--open < 0) {
                error = QStringLiteral("unbalanced }");
                return text;
            }
        } else if (QStringView(u"{$&#^_%~").contains(c)) {
            error = QStringLiteral("bare %1 in: %2").arg(c).arg(body.mid(i - 20, 40));
            return text;
        } else {
            text += c;
        }
        ++i;
    }
    if (open != 0)
        error = QStringLiteral("unclosed group");
    return text;
}

TEST(TexWriter, DocumentHoldsTheTextInAlltt) {
    const auto editor = make_editor();
    const QString tex = QString::fromUtf8(to_tex(read_styled(*editor)));
    const qsizetype begin = tex.indexOf(u"\\begin{alltt}\n");
    const qsizetype end = tex.indexOf(u"\\end{alltt}\n\\end{document}\n");
    ASSERT_GE(begin, 0);
    ASSERT_GT(end, begin);
    const QString preamble = tex.left(begin);
    for (const char* line : {"\\documentclass{article}\n", "\\usepackage[T1]{fontenc}\n",
                             "\\usepackage[utf8]{inputenc}\n", "\\usepackage{xcolor}\n", "\\usepackage{alltt}\n"})
        EXPECT_TRUE(preamble.contains(QString::fromUtf8(line))) << line;
    // Each glyphless character is listed once, as U+ and its hex code, in order of first
    // appearance.
    EXPECT_TRUE(preamble.contains(u"written as ?: U+6A21 U+677F U+1F600\n")) << preamble.toStdString();

    QString error;
    // 14 is the length of "\begin{alltt}\n", so the body starts after that line.
    const QString text = read_alltt(tex.mid(begin + 14, end - begin - 14), error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // Each glyphless character becomes one '?'. Each tab becomes tabWidth blanks, which matches
    // the writer here because the sample's only tab starts its line.
    QString expected = sample_text;
    expected.replace(QStringLiteral("模板"), QStringLiteral("??"))
        .replace(QStringLiteral("😀"), QStringLiteral("?"))
        .replace(u'\t', QString(editor->tabWidth(), u' '));
    // Every line is followed by a line end, including the empty last one, hence the extra '\n'.
    EXPECT_EQ(text, expected + u'\n');

    // The keyword's colour is defined and drawn.
    const QString keyword = editor->lexer()->color(QsciLexerCPP::Keyword).name().mid(1).toUpper();
    const QRegularExpressionMatch defined =
        QRegularExpression(QStringLiteral("\\\\definecolor\\{(vc\\d+)\\}\\{HTML\\}\\{") + keyword + QStringLiteral("\\}")).match(preamble);
    ASSERT_TRUE(defined.hasMatch());
    EXPECT_TRUE(tex.contains(QStringLiteral("\\textcolor{") + defined.captured(1) + QStringLiteral("}{"))) << tex.toStdString();
}

// Skipped when pdflatex is not on the search path. nonstopmode and halt-on-error make a LaTeX
// error end the run with a non-zero exit code instead of waiting for input.
TEST(TexWriter, PdflatexCompilesTheDocument) {
    const QString pdflatex = QStandardPaths::findExecutable(QStringLiteral("pdflatex"));
    if (pdflatex.isEmpty())
        GTEST_SKIP() << "pdflatex is not installed";
    const auto editor = make_editor();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("sample.tex")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(to_tex(read_styled(*editor)));
    file.close();
    QProcess latex;
    latex.setWorkingDirectory(dir.path());
    latex.start(pdflatex, {QStringLiteral("-interaction=nonstopmode"), QStringLiteral("-halt-on-error"),
                           QStringLiteral("sample.tex")});
    // Waits at most 120 seconds; a run that has not finished by then fails the test.
    ASSERT_TRUE(latex.waitForFinished(120'000));
    EXPECT_EQ(latex.exitCode(), 0) << latex.readAllStandardOutput().toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("sample.pdf"))));
}

}  // namespace
}  // namespace velmora::template_editor
