// How the template lexer's styles look by default: dark colours on white paper, one fixed
// font, delimiters and keywords in bold, comments in italics.
#include <QFontDatabase>

#include "template/lexer/template_lexer.h"

namespace velmora::template_editor {

namespace {

// colour is a 0xRRGGBB value. bold and italic default to off, so most rows give only a description
// and a colour.
struct Look {
    const char* description;
    QRgb colour;
    bool bold = false, italic = false;
};

// Row n describes style n, so the rows must follow the numbering of the styles and fill exactly
// kTemplateStyleCount entries.
constexpr Look kLooks[kTemplateStyleCount] = {
    {"Default", 0x000000},
    {"Expression delimiter", 0xB35900, true},
    {"Statement delimiter", 0x7A3E9D, true},
    {"Keyword", 0x0033B3, true},
    {"Name", 0x00627A},
    {"String", 0x067D17},
    {"Number", 0x1750EB},
    {"Operator", 0x505050},
    {"Filter or test", 0x9C27B0},
    {"Comment", 0x8C8C8C, false, true},
    {"Region marker", 0xC41A16, true},
    {"Raw text", 0x6F4E37},
};

// Any style number outside 0..kTemplateStyleCount-1 gives nullptr, and each override then falls
// back to QsciLexerCustom's own default.
const Look* look(int style) { return style >= 0 && style < kTemplateStyleCount ? &kLooks[style] : nullptr; }

}  // namespace

QString TemplateLexer::description(int style) const {
    const Look* l = look(style);
    return l ? QString::fromLatin1(l->description) : QString();
}

QColor TemplateLexer::defaultColor(int style) const {
    const Look* l = look(style);
    return l ? QColor(l->colour) : QsciLexerCustom::defaultColor(style);
}

QColor TemplateLexer::defaultPaper(int style) const {
    return look(style) ? QColor(Qt::white) : QsciLexerCustom::defaultPaper(style);
}

// Every style, known or not, starts from the system's fixed-width font; only known styles get bold
// or italic applied.
QFont TemplateLexer::defaultFont(int style) const {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (const Look* l = look(style)) {
        font.setBold(l->bold);
        font.setItalic(l->italic);
    }
    return font;
}

}  // namespace velmora::template_editor
