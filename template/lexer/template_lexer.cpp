#include "template/lexer/template_lexer.h"

#include <algorithm>

#include <Qsci/qsciscintilla.h>

namespace velmora::template_editor {

namespace {

// The fold level of a line: its lowest depth, marked as a header when a block opens on it.
int fold_level(const LineFold& fold) {
    int level = QsciScintillaBase::SC_FOLDLEVELBASE + fold.lowest;
    if (fold.end > fold.lowest) level |= QsciScintillaBase::SC_FOLDLEVELHEADERFLAG;
    return level;
}

// The length of the line starting at from, its line end (LF, CR LF or CR) included.
std::size_t line_length(const char* text, std::size_t from, std::size_t size) {
    for (std::size_t i = from; i < size; ++i) {
        if (text[i] == '\n') return i + 1 - from;
        if (text[i] == '\r') return (i + 1 < size && text[i + 1] == '\n' ? i + 2 : i + 1) - from;
    }
    return size - from;
}

}  // namespace

TemplateLexer::TemplateLexer(QObject* parent) : QsciLexerCustom(parent) {}

void TemplateLexer::set_delimiters(const mapengine::Delimiters& delimiters) {
    scanner_ = TemplateScanner(delimiters);
    if (editor()) editor()->recolor();
}

const char* TemplateLexer::language() const { return "Velmora Template"; }

int TemplateLexer::braceStyle() const { return static_cast<int>(TemplateStyle::Operator); }

void TemplateLexer::styleText(int start, int end) {
    QsciScintilla* e = editor();
    if (!e || end <= start) return;
    using Sci = QsciScintillaBase;
    const auto send = [e](unsigned int message, long w = 0, long l = 0) {
        return e->SendScintilla(message, static_cast<unsigned long>(w), l);
    };
    // From the start of start's line to the end of end's line, so that every line styled
    // ends in a known state.
    const long first_line = send(Sci::SCI_LINEFROMPOSITION, start);
    const long from = send(Sci::SCI_POSITIONFROMLINE, first_line);
    const long last_line = send(Sci::SCI_LINEFROMPOSITION, end - 1);
    const long to = last_line + 1 < send(Sci::SCI_GETLINECOUNT) ? send(Sci::SCI_POSITIONFROMLINE, last_line + 1)
                                                                : send(Sci::SCI_GETLENGTH);
    if (to <= from) return;

    const std::size_t size = static_cast<std::size_t>(to - from);
    text_.resize(size + 1);
    e->SendScintilla(Sci::SCI_GETTEXTRANGE, from, to, text_.data());
    styles_.resize(size);

    ScanState state =
        first_line > 0 ? ScanState::unpack(static_cast<int>(send(Sci::SCI_GETLINESTATE, first_line - 1))) : ScanState{};
    long line = first_line;
    for (std::size_t pos = 0; pos < size; ++line) {
        const std::size_t length = line_length(text_.data(), pos, size);
        LineFold fold;
        state = scanner_.scan_line(std::string_view(text_.data() + pos, length), state, styles_.data() + pos, fold);
        send(Sci::SCI_SETLINESTATE, line, state.pack());
        send(Sci::SCI_SETFOLDLEVEL, line, fold_level(fold));
        pos += length;
    }

    startStyling(static_cast<int>(from));
    static_assert(sizeof(TemplateStyle) == sizeof(char));
    e->SendScintilla(Sci::SCI_SETSTYLINGEX, static_cast<uintptr_t>(size), reinterpret_cast<const char*>(styles_.data()));
}

}  // namespace velmora::template_editor
