/*
 * Compares looks and tests for blank runs that need no styling of their own, for the export
 * writers; plain_text drops all looks.
 */
#include "template/export/styled_document.h"

namespace velmora::template_editor {

bool StyledRun::same_look(const StyledRun& other) const {
    return fore == other.fore && back == other.back && bold == other.bold && italic == other.italic &&
           underline == other.underline && font == other.font && point_size == other.point_size;
}

bool is_plain_blank(const StyledRun& run, const StyledDocument& document) {
    // Empty text passes this loop, so an empty run counts as blank when its look matches.
    for (const QChar c : run.text)
        if (c != u' ' && c != u'\t')
            return false;
    return !run.underline && run.back == document.paper && run.font == document.font &&
           run.point_size == document.point_size;
}

QString plain_text(const StyledDocument& document) {
    QString text;
    // A document of one empty line gives empty text.
    for (qsizetype i = 0; i < document.lines.size(); ++i) {
        if (i > 0)
            text += u'\n';
        for (const StyledRun& run : document.lines[i])
            text += run.text;
    }
    return text;
}

}  // namespace velmora::template_editor
