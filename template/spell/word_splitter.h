// Splits text into the words a spell checker looks at. A template is mostly code, so an
// identifier is split into its parts: "order_line" into "order" and "line", "ObjectName" into
// "Object" and "Name", "HTTPServer" into "HTTP" and "Server". Digits stay with the letters
// around them ("utf8", "abc123") so that such words can be recognised and left alone.
#pragma once

#include <QList>
#include <QStringView>

namespace velmora::template_editor {

// A word of a text: its first UTF-16 offset and its length.
struct WordSpan {
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype end() const { return start + length; }
    bool operator==(const WordSpan&) const = default;
};

// The words of text in order. A word is a run of letters (with their combining marks) and
// digits; an apostrophe between two letters belongs to it ("don't"), one at either end does not
// ('quoted'). Underscores and changes of case inside an identifier split it.
QList<WordSpan> split_words(QStringView text);

}  // namespace velmora::template_editor
