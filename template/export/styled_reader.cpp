/*
 * Reads a range of a QScintilla editor into a StyledDocument. The range is moved to character
 * boundaries, the text up to its end is styled, and SCI_GETSTYLEDTEXT gives each byte with its
 * style number. Bytes are split into lines at CR, LF or CRLF, and within a line into segments of
 * one style, each decoded as UTF-8 or Latin-1 by the code page. Looks caches each style's look
 * from the lexer or, without one, the editor, and append_run merges neighbouring segments that
 * look alike.
 */
#include "template/export/styled_reader.h"

#include <algorithm>
#include <array>
#include <optional>

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>
#include <QByteArray>
#include <QFont>

namespace velmora::template_editor {

namespace {

// A font sized in pixels reports a point size of -1; pixels are converted at 96 per inch, so 16 px
// gives 12 pt, never less than 1, and a font with neither size gives 10.
int points_of(const QFont& font) {
    if (font.pointSize() > 0)
        return font.pointSize();
    if (font.pixelSize() > 0)
        return std::max(1, qRound(font.pixelSize() * 72.0 / 96.0));
    return 10;
}

// Scintilla keeps colours as 0xBBGGRR.
QColor from_bgr(long bgr) {
    // For example 0x0000ff gives pure red.
    return QColor(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff));
}

StyledRun look_of_lexer(const QsciLexer& lexer, int style) {
    const QFont font = lexer.font(style);
    StyledRun look;
    look.fore = lexer.color(style);
    look.back = lexer.paper(style);
    look.bold = font.bold();
    look.italic = font.italic();
    look.underline = font.underline();
    look.font = font.family();
    look.point_size = points_of(font);
    return look;
}

StyledRun look_of_editor(const QsciScintilla& editor, int style) {
    StyledRun look;
    look.fore = from_bgr(editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, style));
    look.back = from_bgr(editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, style));
    look.bold = editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETBOLD, style) != 0;
    look.italic = editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETITALIC, style) != 0;
    look.underline = editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETUNDERLINE, style) != 0;
    const long size = editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, style);
    look.point_size = size > 0 ? int(size) : 10;
    const auto slot = static_cast<unsigned long>(style);
    // A null buffer asks only for the name's length; the second call fills a buffer one byte
    // longer, which keeps a terminating zero, and a negative length leaves just that zero, an
    // empty name.
    const long length = editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, slot, static_cast<void*>(nullptr));
    QByteArray name(std::max(0L, length) + 1, '\0');
    editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, slot, static_cast<void*>(name.data()));
    look.font = QString::fromUtf8(name.constData());
    return look;
}

// The looks of the style numbers, each asked of the lexer or editor once.
class Looks {
public:
    explicit Looks(const QsciScintilla& editor) : editor_(editor) {}

    const StyledRun& of(int style) {
        std::optional<StyledRun>& look = looks_[std::size_t(style) & 0xff];
        if (!look)
            look = editor_.lexer() ? look_of_lexer(*editor_.lexer(), style) : look_of_editor(editor_, style);
        return *look;
    }

private:
    const QsciScintilla& editor_;
    std::array<std::optional<StyledRun>, 256> looks_;
};

bool is_continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xc0) == 0x80;
}

// Moves a position inside a UTF-8 character or between CR and LF back to where it starts.
long boundary_at_or_before(const QsciScintilla& editor, long position, bool utf8) {
    const auto byte_at = [&](long at) { return char(editor.SendScintilla(QsciScintillaBase::SCI_GETCHARAT, at)); };
    // Steps back over UTF-8 continuation bytes to the lead byte of the character.
    while (utf8 && position > 0 && is_continuation(byte_at(position)))
        --position;
    // A position on the LF of a CRLF moves to the CR, so the pair is never split.
    if (position > 0 && byte_at(position) == '\n' && byte_at(position - 1) == '\r')
        --position;
    return position;
}

void append_run(StyledLine& line, const StyledRun& look, QString text) {
    // Empty text adds nothing; text whose look equals the line's last run is appended to it, so
    // two style numbers with one look make a single run.
    if (text.isEmpty())
        return;
    if (!line.isEmpty() && line.back().same_look(look)) {
        line.back().text += text;
        return;
    }
    StyledRun run = look;
    run.text = std::move(text);
    line.append(std::move(run));
}

}  // namespace

StyledDocument read_styled(QsciScintilla& editor) {
    return read_styled(editor, 0, editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
}

StyledDocument read_styled(QsciScintilla& editor, long start, long end) {
    const bool utf8 = editor.SendScintilla(QsciScintillaBase::SCI_GETCODEPAGE) == QsciScintillaBase::SC_CP_UTF8;
    const long length = editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    // start is clamped first and end to at least start; since start already sits on a boundary,
    // moving end back cannot take it before start, so count is never negative.
    start = boundary_at_or_before(editor, std::clamp(start, 0L, length), utf8);
    end = boundary_at_or_before(editor, std::clamp(end, start, length), utf8);

    // The lexer styles lazily, as text comes into view; styling runs from the text's start.
    editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, end);

    // Characters and their style numbers, interleaved, ending in two zero bytes.
    QByteArray styled(2 * (end - start) + 2, '\0');
    editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEDTEXT, start, end, styled.data());
    const long count = end - start;
    const char* cells = styled.constData();
    const auto byte = [cells](long i) { return cells[2 * i]; };
    const auto style = [cells](long i) { return int(static_cast<unsigned char>(cells[2 * i + 1])); };

    Looks looks(editor);
    StyledDocument document;
    if (QsciLexer* lexer = editor.lexer()) {
        document.font = lexer->defaultFont().family();
        document.point_size = points_of(lexer->defaultFont());
        document.fore = lexer->defaultColor();
        document.paper = lexer->defaultPaper();
    } else {
        // Without a lexer, the document's defaults come from the editor's STYLE_DEFAULT style.
        const StyledRun& base = looks.of(QsciScintillaBase::STYLE_DEFAULT);
        document.font = base.font;
        document.point_size = base.point_size;
        document.fore = base.fore;
        document.paper = base.back;
    }
    document.tab_width = editor.tabWidth();

    QByteArray bytes;
    const auto decode = [&] { return utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes); };
    long i = 0;
    while (i < count) {
        const char c = byte(i);
        if (c == '\r' || c == '\n') {
            // CRLF counts as one line end, a lone CR or LF as one each; every line end opens a new
            // line, so "a\n" gives two lines, the second empty.
            i += (c == '\r' && i + 1 < count && byte(i + 1) == '\n') ? 2 : 1;
            document.lines.append(StyledLine{});
            continue;
        }
        // A segment of one style ends at a line end or where a new character takes another style.
        const int segment_style = style(i);
        // A continuation byte stays in the segment whatever its style, so a character is never
        // split and takes its first byte's style.
        long stop = i + 1;
        while (stop < count && byte(stop) != '\r' && byte(stop) != '\n' &&
               (style(stop) == segment_style || (utf8 && is_continuation(byte(stop)))))
            ++stop;
        bytes.clear();
        for (long k = i; k < stop; ++k)
            bytes.append(byte(k));
        append_run(document.lines.back(), looks.of(segment_style), decode());
        i = stop;
    }
    return document;
}

StyledDocument read_selection(QsciScintilla& editor) {
    return read_styled(editor, editor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART),
                       editor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND));
}

}  // namespace velmora::template_editor
