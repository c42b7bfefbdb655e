// How the template editor is set up: its font, tabs, indentation, selection, caret, margins,
// folding and the markers the form uses.
#pragma once

class QsciScintilla;

namespace velmora::template_editor {

// The margins: line numbers, bookmarks, and the folding strip at the right of the gutter.
inline constexpr int kLineNumberMargin = 0;
inline constexpr int kBookmarkMargin = 1;
inline constexpr int kFoldMargin = 2;
// Markers 0 to 9 are the bookmarks; this one colours a line marked by a double click.
inline constexpr int kMarkedLineMarker = 20;
// Marks the line of a template error the preview found.
inline constexpr int kErrorMarker = 21;
// The indicators that write a marked line's text in white and the caret line's in navy.
inline constexpr int kMarkedLineIndicator = 9;
inline constexpr int kCaretLineIndicator = 10;

void apply_editor_settings(QsciScintilla& editor);
// The caret line's text in navy (its background is the caret line's yellow).
void paint_caret_line(QsciScintilla& editor);
// A line caret while inserting, a block while overwriting.
void show_caret_for_mode(QsciScintilla& editor);

}  // namespace velmora::template_editor
