#include "template/form/editor_settings.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

#include <Qsci/qsciscintilla.h>

namespace velmora::template_editor {

namespace {

// Courier New when it is there, else the system's fixed-width font, 13 pixels high. The editor
// takes sizes in points only (a pixel size reaches it as nothing), so the 13 pixels are given
// as the points they make on this screen.
QFont editor_font() {
    QFont font = QFontDatabase::hasFamily(QStringLiteral("Courier New")) ? QFont(QStringLiteral("Courier New"))
                                                                          : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    font.setPointSizeF(13.0 * 72.0 / (dpi > 0 ? dpi : 96.0));
    font.setFixedPitch(true);
    return font;
}

}  // namespace

void apply_editor_settings(QsciScintilla& editor) {
    editor.setUtf8(true);
    editor.setEolMode(QsciScintilla::EolUnix);
    editor.SendScintilla(QsciScintilla::SCI_SETPASTECONVERTENDINGS, 1);
    const QFont font = editor_font();
    // Kept as the widget's font too, where the highlighters and the options read it back.
    editor.QWidget::setFont(font);
    editor.setFont(font);
    editor.setMarginsFont(font);
    // Tabs are eight wide and typed as blanks; indentation follows the line above.
    editor.setTabWidth(8);
    editor.setIndentationsUseTabs(false);
    editor.setTabIndents(true);
    editor.setBackspaceUnindents(true);
    editor.setAutoIndent(true);
    editor.SendScintilla(QsciScintilla::SCI_SETUNDOCOLLECTION, 1);
    // Alt with the mouse, or Alt+Shift with the arrows, selects a column; typing then edits
    // every line of it.
    editor.SendScintilla(QsciScintilla::SCI_SETMOUSESELECTIONRECTANGULARSWITCH, 1);
    editor.SendScintilla(QsciScintilla::SCI_SETMULTIPLESELECTION, 1);
    editor.SendScintilla(QsciScintilla::SCI_SETADDITIONALSELECTIONTYPING, 1);
    editor.SendScintilla(QsciScintilla::SCI_SETVIRTUALSPACEOPTIONS,
                         QsciScintilla::SCVS_RECTANGULARSELECTION | QsciScintilla::SCVS_USERACCESSIBLE);
    editor.SendScintilla(QsciScintilla::SCI_SETSCROLLWIDTH, 1024);
    editor.SendScintilla(QsciScintilla::SCI_SETSCROLLWIDTHTRACKING, 1);
    editor.setWrapMode(QsciScintilla::WrapNone);
    editor.setEdgeMode(QsciScintilla::EdgeNone);
    // The caret line: navy text on yellow.
    editor.setCaretLineVisible(true);
    editor.setCaretLineBackgroundColor(Qt::yellow);
    editor.setCaretForegroundColor(Qt::black);
    editor.SendScintilla(QsciScintilla::SCI_INDICSETSTYLE, kCaretLineIndicator, QsciScintilla::INDIC_TEXTFORE);
    editor.SendScintilla(QsciScintilla::SCI_INDICSETFORE, kCaretLineIndicator, QColor(0, 0, 0x80));
    QObject::connect(&editor, &QsciScintilla::cursorPositionChanged, &editor, [&editor] { paint_caret_line(editor); });
    show_caret_for_mode(editor);
    editor.setBraceMatching(QsciScintilla::SloppyBraceMatch);

    // The gutter: line numbers, the bookmarks 0 to 9 as their digits, folding.
    editor.setMarginType(kLineNumberMargin, QsciScintilla::NumberMargin);
    editor.setMarginLineNumbers(kLineNumberMargin, true);
    editor.setMarginWidth(kLineNumberMargin, QStringLiteral("000000"));
    editor.setMarginSensitivity(kLineNumberMargin, true);
    editor.setMarginType(kBookmarkMargin, QsciScintilla::SymbolMargin);
    editor.setMarginWidth(kBookmarkMargin, 16);
    editor.setMarginSensitivity(kBookmarkMargin, true);
    editor.setMarginMarkerMask(kBookmarkMargin, 0x3FF | (1 << kErrorMarker));
    for (int number = 0; number < 10; ++number) {
        // The editor adds only the markers it defined itself.
        editor.markerDefine(static_cast<char>('0' + number), number);
        editor.setMarkerForegroundColor(Qt::white, number);
        editor.setMarkerBackgroundColor(QColor(0, 0, 0x80), number);
    }
    editor.setMarginMarkerMask(kLineNumberMargin, 0);
    editor.setFolding(QsciScintilla::BoxedTreeFoldStyle, kFoldMargin);
    editor.setMarginWidth(kFoldMargin, 12);

    // A line marked by a double click: white text on green.
    editor.markerDefine(QsciScintilla::Background, kMarkedLineMarker);
    editor.setMarkerBackgroundColor(QColor(0, 0x80, 0), kMarkedLineMarker);
    editor.SendScintilla(QsciScintilla::SCI_INDICSETSTYLE, kMarkedLineIndicator, QsciScintilla::INDIC_TEXTFORE);
    editor.SendScintilla(QsciScintilla::SCI_INDICSETFORE, kMarkedLineIndicator, QColor(Qt::white));
}

void paint_caret_line(QsciScintilla& editor) {
    // The caret line's text in navy: the indicator covers that line only.
    const long length = editor.SendScintilla(QsciScintilla::SCI_GETLENGTH);
    editor.SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, kCaretLineIndicator);
    editor.SendScintilla(QsciScintilla::SCI_INDICATORCLEARRANGE, 0, length);
    int line = 0, index = 0;
    editor.getCursorPosition(&line, &index);
    const long start = editor.positionFromLineIndex(line, 0);
    const long end = editor.SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, line);
    const bool marked = editor.markersAtLine(line) & (1u << kMarkedLineMarker);
    if (end > start && !marked) editor.SendScintilla(QsciScintilla::SCI_INDICATORFILLRANGE, start, end - start);
}

void show_caret_for_mode(QsciScintilla& editor) {
    const bool overwrite = editor.SendScintilla(QsciScintilla::SCI_GETOVERTYPE) != 0;
    editor.SendScintilla(QsciScintilla::SCI_SETCARETSTYLE,
                         overwrite ? QsciScintilla::CARETSTYLE_BLOCK : QsciScintilla::CARETSTYLE_LINE);
}

}  // namespace velmora::template_editor
