/*
 * Reads one Scintilla line as bytes and decodes it into UTF-16. The bytes are read as UTF-8 when
 * the editor's code page is UTF-8, and as one Latin-1 character per byte otherwise. For every
 * UTF-16 unit it records the byte position that unit came from, plus the line's end. Callers find
 * words in the QString and map their offsets back through these positions to mark bytes.
 * replace_text encodes text the same way when writing it back.
 */
#include "template/spell/editor_text.h"

#include <algorithm>

#include <Qsci/qsciscintilla.h>

namespace velmora::template_editor {

namespace {

long send(const QsciScintilla& editor, unsigned int message, unsigned long w = 0, long l = 0) {
    return editor.SendScintilla(message, w, l);
}

bool is_utf8(const QsciScintilla& editor) {
    return send(editor, QsciScintillaBase::SCI_GETCODEPAGE) == QsciScintillaBase::SC_CP_UTF8;
}

// The length of the UTF-8 sequence at bytes[i] and its code point; 1 and U+FFFD for a byte
// that starts no valid sequence, so that every byte keeps its place.
std::pair<int, char32_t> utf8_at(const QByteArray& bytes, qsizetype i) {
    const auto byte = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return {1, lead};
    // Lead bytes C2–DF start 2-byte sequences, E0–EF 3-byte and F0–F4 4-byte ones. Bytes below C2,
    // including C0, C1 and stray continuation bytes, get 0.
    const int length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (length == 0 || i + length > bytes.size()) return {1, U'\uFFFD'};
    // Keeps the lead byte's payload bits; for a 3-byte sequence 0x7F >> 3 = 0x0F keeps its low
    // four.
    char32_t c = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return {1, U'\uFFFD'};
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    // Rejects overlong 3- and 4-byte forms, code points past U+10FFFF and surrogate halves. For
    // example, E0 80 80 decodes to 0 and becomes a single U+FFFD.
    const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
    if (overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {1, U'\uFFFD'};
    return {length, c};
}

}  // namespace

qsizetype EditorLine::offset_of(long position) const {
    // positions never decreases, so upper_bound minus one is the last offset at or before
    // position. For a surrogate pair this is its second unit, and a position inside a multi-byte
    // character gives that character's offset.
    const auto found = std::upper_bound(positions.begin(), positions.end(), position);
    return std::max<qsizetype>(0, found - positions.begin() - 1);
}

EditorLine editor_line(const QsciScintilla& editor, long line) {
    using Sci = QsciScintillaBase;
    const long start = send(editor, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long end = send(editor, Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    EditorLine result;
    if (start < 0 || end < start) return result;
    // One extra byte for the NUL that SCI_GETTEXTRANGE writes after the text; it is chopped off
    // below.
    QByteArray bytes(end - start + 1, '\0');
    editor.SendScintilla(Sci::SCI_GETTEXTRANGE, start, end, bytes.data());
    bytes.chop(1);
    result.text.reserve(bytes.size());
    result.positions.reserve(static_cast<std::size_t>(bytes.size()) + 1);
    const bool utf8 = is_utf8(editor);
    for (qsizetype i = 0; i < bytes.size();) {
        // In a code page other than UTF-8, each byte is taken as the Latin-1 code point of the
        // same value.
        const auto [length, c] = utf8 ? utf8_at(bytes, i) : std::pair<int, char32_t>{1, static_cast<unsigned char>(bytes[i])};
        const QChar units[2] = {QChar::highSurrogate(c), QChar::lowSurrogate(c)};
        // A character above U+FFFF takes two UTF-16 units, and both get its start position, so
        // positions keeps exactly one entry per unit.
        if (QChar::requiresSurrogates(c)) {
            result.text.append(units, 2);
            result.positions.push_back(start + i);
            result.positions.push_back(start + i);
        } else {
            result.text.append(QChar(c));
            result.positions.push_back(start + i);
        }
        i += length;
    }
    // The closing entry is the line's end position, so position(text.size()) is valid and a word
    // ending the line maps to it.
    result.positions.push_back(end);
    return result;
}

void replace_text(QsciScintilla& editor, long start, long end, const QString& text) {
    using Sci = QsciScintillaBase;
    // Encodes the same way editor_line decodes: UTF-8 or Latin-1.
    const QByteArray bytes = is_utf8(editor) ? text.toUtf8() : text.toLatin1();
    send(editor, Sci::SCI_BEGINUNDOACTION);
    send(editor, Sci::SCI_SETTARGETRANGE, static_cast<unsigned long>(start), end);
    editor.SendScintilla(Sci::SCI_REPLACETARGET, static_cast<uintptr_t>(bytes.size()), bytes.constData());
    send(editor, Sci::SCI_ENDUNDOACTION);
}

}  // namespace velmora::template_editor
