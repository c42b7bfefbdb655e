#include "template/spell/word_splitter.h"

#include <QChar>

namespace velmora::template_editor {

namespace {

enum class Kind { Other, Lower, Upper, Uncased, Digit, Mark, Apostrophe };

struct CodePoint {
    char32_t value = 0;
    qsizetype start = 0;
    qsizetype length = 1;
    Kind kind = Kind::Other;
};

Kind kind_of(char32_t c) {
    if (c == U'\'' || c == U'\u2019') return Kind::Apostrophe;
    if (QChar::isLower(c)) return Kind::Lower;
    if (QChar::isUpper(c) || QChar::isTitleCase(c)) return Kind::Upper;
    if (QChar::isLetter(c)) return Kind::Uncased;
    if (QChar::isMark(c)) return Kind::Mark;
    if (QChar::isDigit(c)) return Kind::Digit;
    return Kind::Other;
}

QList<CodePoint> code_points(QStringView text) {
    QList<CodePoint> points;
    points.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        CodePoint p;
        p.start = i;
        p.value = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            p.value = QChar::surrogateToUcs4(text[i], text[i + 1]);
            p.length = 2;
        }
        p.kind = kind_of(p.value);
        points.append(p);
        i += p.length;
    }
    // A mark takes the kind of what it modifies, so that "e" and a combining accent stay one
    // letter; a mark that follows no letter is left out of words.
    for (qsizetype i = 0; i < points.size(); ++i)
        if (points[i].kind == Kind::Mark) points[i].kind = i > 0 ? points[i - 1].kind : Kind::Other;
    return points;
}

bool is_letter(Kind k) { return k == Kind::Lower || k == Kind::Upper || k == Kind::Uncased; }
bool is_word(Kind k) { return is_letter(k) || k == Kind::Digit; }

// Whether a new part of an identifier starts at point i of the word [first, last).
bool starts_part(const QList<CodePoint>& p, qsizetype i, qsizetype first, qsizetype last) {
    if (i == first || p[i].kind != Kind::Upper) return false;
    const Kind before = p[i - 1].kind;
    if (before == Kind::Lower || before == Kind::Digit) return true;  // orderLine, utf8String
    if (before != Kind::Upper || i + 1 >= last || p[i + 1].kind != Kind::Lower) return false;
    // HTTPServer splits before "Server"; a plural "s" stays with its acronym (URLs, IDs).
    const bool plural = p[i + 1].value == U's' && (i + 2 == last || p[i + 2].kind != Kind::Lower);
    return !plural;
}

}  // namespace

QList<WordSpan> split_words(QStringView text) {
    const QList<CodePoint> p = code_points(text);
    QList<WordSpan> words;
    qsizetype i = 0;
    while (i < p.size()) {
        if (!is_word(p[i].kind)) {
            ++i;
            continue;
        }
        // The run of letters and digits, with apostrophes that stand between two letters.
        qsizetype last = i + 1;
        while (last < p.size()) {
            if (is_word(p[last].kind)) {
                ++last;
            } else if (p[last].kind == Kind::Apostrophe && is_letter(p[last - 1].kind) && last + 1 < p.size() &&
                       is_letter(p[last + 1].kind)) {
                last += 2;
            } else {
                break;
            }
        }
        qsizetype part = i;
        for (qsizetype j = i + 1; j <= last; ++j) {
            if (j < last && !starts_part(p, j, i, last)) continue;
            words.append({p[part].start, p[j - 1].start + p[j - 1].length - p[part].start});
            part = j;
        }
        i = last;
    }
    return words;
}

}  // namespace velmora::template_editor
