// Reading an editor's text as its lexer styles it: lines, looks, ranges and selections.
#include <Qsci/qscilexercpp.h>
#include <gtest/gtest.h>

#include "template/export/styled_reader.h"
#include "tests/template_editor/export/export_fixture.h"

namespace velmora::template_editor {
namespace {

using testing::make_editor;
using testing::position_of;
using testing::sample_text;

// Returns the first run, line by line, whose text equals the argument exactly, or nullptr. A word
// joined with a neighbour of the same look is therefore not found.
const StyledRun* run_with_text(const StyledDocument& document, const QString& text) {
    for (const StyledLine& line : document.lines)
        for (const StyledRun& run : line)
            if (run.text == text)
                return &run;
    return nullptr;
}

TEST(StyledReader, ReadsEveryLineWithTheLooksOfTheLexer) {
    const auto editor = make_editor();
    const StyledDocument document = read_styled(*editor);
    // The sample has five line ends; the empty text after the last one is a sixth line.
    ASSERT_EQ(document.lines.size(), 6);
    EXPECT_EQ(plain_text(document), sample_text);
    EXPECT_TRUE(document.lines.back().isEmpty());

    const QsciLexer& lexer = *editor->lexer();
    // "int" is a run of its own only because the lexer gives it a different style from the blank
    // and from "main" that follow it.
    const StyledRun* keyword = run_with_text(document, QStringLiteral("int"));
    ASSERT_NE(keyword, nullptr);
    EXPECT_EQ(keyword->fore, lexer.color(QsciLexerCPP::Keyword));
    EXPECT_EQ(keyword->back, lexer.paper(QsciLexerCPP::Keyword));
    EXPECT_EQ(keyword->bold, lexer.font(QsciLexerCPP::Keyword).bold());
    EXPECT_EQ(keyword->font, lexer.font(QsciLexerCPP::Keyword).family());

    // The comment is one run, Chinese and emoji included, in the comment's colour.
    ASSERT_EQ(document.lines[0].size(), 1);
    EXPECT_EQ(document.lines[0][0].fore, lexer.color(QsciLexerCPP::CommentLine));
    // Without this, the comment colour check above could pass while the reader applied the
    // keyword's look everywhere.
    EXPECT_NE(lexer.color(QsciLexerCPP::CommentLine), lexer.color(QsciLexerCPP::Keyword));

    // Neighbouring runs differ in look: runs of equal looks are joined.
    for (const StyledLine& line : document.lines)
        for (qsizetype i = 1; i < line.size(); ++i)
            EXPECT_FALSE(line[i].same_look(line[i - 1])) << line[i].text.toStdString();
}

// Starts and ends are Scintilla byte offsets taken from position_of, while expected text uses
// QString indexes. In "inside characters", the start lies one byte into 模 and the end two bytes
// into 板; both move back to their character's start, leaving 模. Offsets of -5 and 1,000,000 clamp
// to the whole text.
TEST(StyledReader, RangeHoldsOnlyItsCharacters) {
    const auto editor = make_editor();
    const qsizetype chinese = sample_text.indexOf(u"模板");
    const qsizetype main = sample_text.indexOf(u"main");
    const qsizetype line3 = sample_text.indexOf(u"    return");
    // The +1 steps past the '\n', so this range includes the line end.
    const qsizetype line3_end = sample_text.indexOf(u'\n', line3) + 1;
    struct Case {
        const char* name;
        long start, end;
        QString expected;
    };
    const Case cases[] = {
        {"across lines", position_of(*editor, main), position_of(*editor, line3 + 8),
         sample_text.mid(main, line3 + 8 - main)},
        {"one line with its end", position_of(*editor, line3), position_of(*editor, line3_end),
         sample_text.mid(line3, line3_end - line3)},
        // Both ends inside a character's bytes move back to its start.
        {"inside characters", position_of(*editor, chinese) + 1, position_of(*editor, chinese + 1) + 2,
         QStringLiteral("模")},
        {"empty", 7, 7, QString()},
        {"beyond the text", -5, 1'000'000, sample_text},
    };
    for (const Case& c : cases) {
        const StyledDocument document = read_styled(*editor, c.start, c.end);
        EXPECT_EQ(plain_text(document), c.expected) << c.name;
    }
}

// SCI_SETSEL sets the main selection, and read_selection reads that byte range. An empty selection
// at offset 3 yields one empty line rather than no lines.
TEST(StyledReader, SelectionIsTheMainSelection) {
    const auto editor = make_editor();
    const qsizetype from = sample_text.indexOf(u"main");
    const qsizetype to = sample_text.indexOf(u"char");
    editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, position_of(*editor, from), position_of(*editor, to));
    EXPECT_EQ(plain_text(read_selection(*editor)), sample_text.mid(from, to - from));

    editor->SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION, 3L);
    const StyledDocument nothing = read_selection(*editor);
    ASSERT_EQ(nothing.lines.size(), 1);
    EXPECT_TRUE(nothing.lines[0].isEmpty());
}

// Without a lexer, every run takes the editor's colour and paper, and the document's paper comes
// from it too. CR LF, a lone CR and a lone LF each count as a single line end, shown as '\n'.
TEST(StyledReader, WithoutLexerTakesTheEditorsStylesAndEveryKindOfLineEnd) {
    QsciScintilla editor;
    editor.setColor(QColor(0x80, 0x10, 0x20));
    editor.setPaper(QColor(0xf0, 0xf0, 0xe0));
    editor.setText(QStringLiteral("a\r\nb\rc\nd"));
    const StyledDocument document = read_styled(editor);
    EXPECT_EQ(plain_text(document), QStringLiteral("a\nb\nc\nd"));
    ASSERT_EQ(document.lines[3].size(), 1);
    EXPECT_EQ(document.lines[3][0].fore, QColor(0x80, 0x10, 0x20));
    EXPECT_EQ(document.lines[3][0].back, QColor(0xf0, 0xf0, 0xe0));
    EXPECT_EQ(document.paper, QColor(0xf0, 0xf0, 0xe0));

    // A range ending between CR and LF ends before the CR.
    EXPECT_EQ(plain_text(read_styled(editor, 0, 2)), QStringLiteral("a"));
}

}  // namespace
}  // namespace velmora::template_editor
