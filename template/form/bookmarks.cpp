// Bookmarks 0 to 9 in the gutter, and lines marked by a double click.
#include <Qsci/qsciscintilla.h>

#include "template/form/editor_settings.h"
#include "template/form/tte_form.h"

namespace velmora::template_editor {

using Sci = QsciScintilla;

int TTEForm::BookmarkLine(int number) const {
    return static_cast<int>(SynEditor1->SendScintilla(Sci::SCI_MARKERNEXT, 0L, 1L << number));
}

void TTEForm::ToggleBookmark(int number) {
    int line = 0, index = 0;
    SynEditor1->getCursorPosition(&line, &index);
    const int at = BookmarkLine(number);
    SynEditor1->markerDeleteAll(number);
    if (at != line) SynEditor1->markerAdd(line, number);
}

void TTEForm::GotoBookmark(int number) {
    const int line = BookmarkLine(number);
    if (line < 0) return;
    SynEditor1->setCursorPosition(line, 0);
    SynEditor1->ensureLineVisible(line);
}

void TTEForm::SynEditor1GutterClick(int line) {
    // A bookmark's mark under the click goes; elsewhere the first free bookmark is set on the
    // clicked line, where the click puts the caret.
    const unsigned marks = SynEditor1->markersAtLine(line) & 0x3FFu;
    // The 0x3FF mask keeps bits 0 to 9, the bookmarks, so the marked-line marker is ignored. When
    // a line holds several bookmarks, each click removes only the lowest-numbered one.
    if (marks) {
        for (int number = 0; number < 10; ++number)
            if (marks & (1u << number)) {
                SynEditor1->markerDeleteAll(number);
                return;
            }
    }
    SynEditor1->setCursorPosition(line, 0);
    // With all ten bookmarks in use, the click only moves the caret.
    for (int number = 0; number < 10; ++number)
        if (BookmarkLine(number) < 0) {
            SynEditor1->markerAdd(line, number);
            return;
        }
}

bool TTEForm::CaretLineMarked(int line) const { return SynEditor1->markersAtLine(line) & (1u << kMarkedLineMarker); }

void TTEForm::SynEditor1DblClick() {
    int line = 0, index = 0;
    SynEditor1->getCursorPosition(&line, &index);
    const long start = SynEditor1->positionFromLineIndex(line, 0);
    const long end = SynEditor1->SendScintilla(Sci::SCI_GETLINEENDPOSITION, line);
    SynEditor1->SendScintilla(Sci::SCI_SETINDICATORCURRENT, kMarkedLineIndicator);
    // The green background marker and the white-text indicator are set and cleared together. The
    // indicator is filled only over a non-empty line.
    if (CaretLineMarked(line)) {
        SynEditor1->markerDelete(line, kMarkedLineMarker);
        SynEditor1->SendScintilla(Sci::SCI_INDICATORCLEARRANGE, start, end - start);
    } else {
        SynEditor1->markerAdd(line, kMarkedLineMarker);
        if (end > start) SynEditor1->SendScintilla(Sci::SCI_INDICATORFILLRANGE, start, end - start);
    }
    // paint_caret_line leaves a marked line without the navy indicator, so its white text stays
    // visible under the caret.
    paint_caret_line(*SynEditor1);
}

}  // namespace velmora::template_editor
