// Places in a template prepared for a per-object run ("[*]" replaced by the object's name)
// taken back to the template as the user wrote it, so an error points at the user's text.
#pragma once

#include <QString>

namespace velmora::template_editor {

struct TextPlace {
    int line = 0;    // from 0
    int column = 0;  // from 0, in characters
    bool operator==(const TextPlace&) const = default;
};

// The place in original of place in prepared, where prepared is original with each "[*]"
// replaced by some text and nothing else changed. A place inside a replacement is the "[*]".
TextPlace original_place(const QString& original, const QString& prepared, TextPlace place);

// The line and column an engine error names ("第 L 行，第 C 列: …", both from 1), or none.
bool error_place(const QString& error, TextPlace* place);

}  // namespace velmora::template_editor
