// The RTF file: well formed, its text and colours read back by a small RTF reader.
#include <cctype>

#include <Qsci/qscilexercpp.h>
#include <gtest/gtest.h>

#include "template/export/rtf_writer.h"
#include "template/export/styled_reader.h"
#include "tests/template_editor/export/export_fixture.h"

namespace velmora::template_editor {
namespace {

using testing::make_editor;
using testing::sample_text;

// What a reader makes of an RTF file: its text, paragraphs ending in '\n', the colour table and
// the colour (\cf) of each character. `error` tells where the file is not well formed.
struct ReadRtf {
    QString text;
    QList<QColor> colours;  // an invalid colour where an entry is automatic
    // Index into colours for each character of text, so it has as many entries as text has
    // characters.
    QList<int> colour_of_char;
    QString error;
};

ReadRtf read_rtf(const QByteArray& rtf) {
    ReadRtf read;
    // Its size is the current group depth, which must return to zero by the end.
    QList<int> colour_stack;  // \cf of each open group
    int colour = 0;
    QColor entry(0, 0, 0);
    bool entry_given = false;
    qsizetype i = 0;
    // Records the reason with the current offset, i.e. the byte after the one that failed, and
    // returns read, so a call site can return fail(...) directly.
    const auto fail = [&](const QString& why) {
        read.error = why + QStringLiteral(" at byte ") + QString::number(i);
        return read;
    };
    const auto add = [&](QChar c) {
        read.text += c;
        read.colour_of_char.append(colour);
    };
    // Skips the rest of a group, nested groups included.
    const auto skip_group = [&] {
        // Depth starts at 1 because the group's '{' was already consumed. A backslash skips the
        // byte after it, so escaped braces do not change depth. The walk ends with i just past the
        // closing '}'.
        for (int depth = 1; i < rtf.size() && depth > 0; ++i) {
            if (rtf[i] == '\\')
                ++i;
            else if (rtf[i] == '{')
                ++depth;
            else if (rtf[i] == '}')
                --depth;
        }
    };
    bool in_colour_table = false;
    while (i < rtf.size()) {
        // i moves past c before c is handled, so later code reads from the byte after it.
        const char c = rtf[i++];
        if (c == '{') {
            colour_stack.append(colour);
        } else if (c == '}') {
            if (colour_stack.isEmpty())
                return fail(QStringLiteral("unbalanced }"));
            colour = colour_stack.takeLast();
            in_colour_table = false;
            // Once the outermost group closes, only whitespace may follow.
            if (colour_stack.isEmpty() && !rtf.mid(i).trimmed().isEmpty())
                return fail(QStringLiteral("text after the document"));
        } else if (c == '\r' || c == '\n') {
            // Raw line ends are layout in RTF; paragraphs come only from \par.
            continue;
        } else if (c == '\\') {
            if (i >= rtf.size())
                return fail(QStringLiteral("lone backslash"));
            const char next = rtf[i];
            if (next == '\\' || next == '{' || next == '}') {
                add(QChar(next));
                ++i;
                continue;
            }
            if (next == '*') {
                // The group's '{' already pushed a colour. skip_group consumes the matching '}'
                // that would have popped it, so the entry is popped here.
                colour_stack.takeLast();
                skip_group();
                continue;
            }
            if (!std::isalpha(static_cast<unsigned char>(next)))
                return fail(QStringLiteral("unknown control symbol"));
            QByteArray word;
            while (i < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[i])))
                word += rtf[i++];
            QByteArray number;
            while (i < rtf.size() && (std::isdigit(static_cast<unsigned char>(rtf[i])) || (rtf[i] == '-' && number.isEmpty())))
                number += rtf[i++];
            // A single blank after a control word ends it and is not text.
            if (i < rtf.size() && rtf[i] == ' ')
                ++i;
            // A control word with no digits gets 0, since an empty number converts to 0.
            const int n = number.toInt();
            if (word == "fonttbl") {
                // Same balancing as for '\*': skip_group eats this group's closing brace.
                colour_stack.takeLast();
                skip_group();
            } else if (word == "colortbl") {
                in_colour_table = true;
            } else if (word == "red") {
                // Only \red marks an entry as given; an entry closed by ';' without one is the
                // automatic entry.
                entry.setRed(n);
                entry_given = true;
            } else if (word == "green") {
                entry.setGreen(n);
            } else if (word == "blue") {
                entry.setBlue(n);
            } else if (word == "par") {
                add(u'\n');
            } else if (word == "tab") {
                add(u'\t');
            } else if (word == "cf") {
                colour = n;
            } else if (word == "u") {
                add(QChar(char16_t(n)));
                if (i < rtf.size())
                    ++i;  // the stand-in for readers without Unicode
            }
        } else if (in_colour_table) {
            if (c != ';')
                return fail(QStringLiteral("text in the colour table"));
            // Each ';' closes one entry and resets the next to black with no colour given.
            read.colours.append(entry_given ? entry : QColor());
            entry = QColor(0, 0, 0);
            entry_given = false;
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            return fail(QStringLiteral("a byte beyond ASCII"));
        } else {
            add(QChar(c));
        }
    }
    // Each '{' needs a matching '}' before the bytes run out.
    if (!colour_stack.isEmpty())
        return fail(QStringLiteral("unclosed group"));
    return read;
}

// Every line, the empty sixth included, ends in \par, so the text read back is the sample plus one
// '\n'.
TEST(RtfWriter, FileIsWellFormedAndHoldsEveryLine) {
    const auto editor = make_editor();
    const QByteArray rtf = to_rtf(read_styled(*editor));
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi")) << rtf.left(40).toStdString();
    const ReadRtf read = read_rtf(rtf);
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    // One paragraph per line: the last line of the sample is the empty one after its line end.
    EXPECT_EQ(read.text, sample_text + u'\n');
    EXPECT_TRUE(rtf.contains("\\tab ")) << "a tab is \\tab";
    EXPECT_TRUE(rtf.contains("\\u-10179?\\u-8704?")) << "the emoji is written as its two surrogates";
}

TEST(RtfWriter, KeywordsTakeTheLexersColourFromTheColourTable) {
    const auto editor = make_editor();
    const ReadRtf read = read_rtf(to_rtf(read_styled(*editor)));
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    const QColor keyword = editor->lexer()->color(QsciLexerCPP::Keyword);
    const QColor comment = editor->lexer()->color(QsciLexerCPP::CommentLine);
    const qsizetype at_int = read.text.indexOf(u"int main");
    const qsizetype at_comment = read.text.indexOf(u"模板");
    ASSERT_GE(at_int, 0);
    ASSERT_GE(at_comment, 0);
    // QList::value gives an invalid QColor for an out-of-range index, so a bad \cf fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(read.colours.value(read.colour_of_char[at_int]), keyword);
    EXPECT_EQ(read.colours.value(read.colour_of_char[at_comment]), comment);
}

TEST(RtfWriter, RangeHoldsOnlyTheRange) {
    const auto editor = make_editor();
    const qsizetype from = sample_text.indexOf(u"main");
    // The +5 ends the range just after "const".
    const qsizetype to = sample_text.indexOf(u"const") + 5;
    const StyledDocument range =
        read_styled(*editor, testing::position_of(*editor, from), testing::position_of(*editor, to));
    const ReadRtf read = read_rtf(to_rtf(range));
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    // The range's last line also ends in \par, hence the extra '\n'.
    EXPECT_EQ(read.text, sample_text.mid(from, to - from) + u'\n');
}

}  // namespace
}  // namespace velmora::template_editor
