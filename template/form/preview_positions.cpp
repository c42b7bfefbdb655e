/*
 * Maps a line and column in a prepared template, one with each "[*]" replaced, back to the same
 * place in the original, and reads a place out of an engine error message. Both texts are walked
 * side by side: the stretches between markers are equal in both. The end of each replacement is
 * found by searching the prepared text for the stretch that follows its marker.
 */
#include "template/form/preview_positions.h"

#include <QRegularExpression>

namespace velmora::template_editor {

namespace {

const QString kName = QStringLiteral("[*]");

// The offset where a line starts, or the text's end.
qsizetype line_start(const QString& text, int line) {
    qsizetype at = 0;
    for (int i = 0; i < line && at >= 0; ++i) {
        at = text.indexOf(QLatin1Char('\n'), at);
        if (at >= 0) ++at;
    }
    return at < 0 ? text.size() : at;
}

TextPlace place_of(const QString& text, qsizetype offset) {
    TextPlace place;
    // Only LF counts as a line break, and an offset past the end stops at the end.
    for (qsizetype i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\n')) {
            ++place.line;
            place.column = 0;
        } else {
            ++place.column;
        }
    }
    return place;
}

}  // namespace

TextPlace original_place(const QString& original, const QString& prepared, TextPlace place) {
    const qsizetype wanted = line_start(prepared, place.line) + place.column;
    // Walk both texts: the parts between the "[*]" are the same in both; each replacement ends
    // where the next common part starts again.
    qsizetype from = 0, to = 0;
    while (true) {
        const qsizetype name = original.indexOf(kName, from);
        const qsizetype common = (name < 0 ? original.size() : name) - from;
        // The offset falls in the current common stretch, or no marker is left, so the original
        // place is the same distance into it, capped at the stretch's end.
        if (wanted < to + common || name < 0) return place_of(original, from + std::min(wanted - to, common));
        const qsizetype next = original.indexOf(kName, name + kName.size());
        const QString following = original.mid(name + kName.size(), (next < 0 ? original.size() : next) - name - kName.size());
        // An empty following stretch (adjacent markers, or a marker at the end) makes the
        // replacement end at once, or at the text's end for the last marker.
        qsizetype resumed = following.isEmpty() ? (next < 0 ? prepared.size() : to + common)
                                                : prepared.indexOf(following, to + common);
        if (resumed < 0) resumed = prepared.size();
        // Inside a replacement. For example, original "a[*]b", prepared "aXYZb", column 2: wanted
        // 2, common 1, resumed 4, so the result is column 1, the marker.
        if (wanted < resumed) return place_of(original, name);
        from = name + kName.size();
        to = resumed;
    }
}

bool error_place(const QString& error, TextPlace* place) {
    static const QRegularExpression pattern(QStringLiteral("第\\s*(\\d+)\\s*行[，,]\\s*第\\s*(\\d+)\\s*列"));
    const QRegularExpressionMatch m = pattern.match(error);
    if (!m.hasMatch()) return false;
    // Both numbers count from 1 in the message; a 0 there, or a number too big for int, becomes 0.
    place->line = std::max(0, m.captured(1).toInt() - 1);
    place->column = std::max(0, m.captured(2).toInt() - 1);
    return true;
}

}  // namespace velmora::template_editor
