#include "template/lexer/completion.h"

#include <algorithm>
#include <string_view>

#include <Qsci/qsciscintilla.h>

#include "template/lexer/language_words.h"

namespace velmora::template_editor {

namespace {

// The stored properties of every kind, by kind: templates reach some kinds' as attributes.
struct KindProperty {
    std::string_view kind, property;
};

#define VELMORA_WORDS_STRING(x) #x
#define VELMORA_WORDS_NAME(x) VELMORA_WORDS_STRING(x)
constexpr KindProperty kKindProperties[] = {
#define TABULON_PROPERTY(pos, name, type, caption, size) {VELMORA_WORDS_NAME(TABULON_KIND), #name},
#include "store/kinds/all.inc"
};
#undef VELMORA_WORDS_NAME
#undef VELMORA_WORDS_STRING

// The kinds a template reaches: the model, the map rule, its maps and their type entries,
// objects, properties and foreign keys.
constexpr std::string_view kReachedKinds[] = {"SysModel",       "SysMapRule", "SysPropertyMap", "SysPropertyType",
                                              "SysObject",      "SysProperty", "SysForeign"};

// Names a template starts from, and the attributes the mapping engine adds to the stored ones.
constexpr std::string_view kNames[] = {
    "model",   "rule",       "loop",      "caller",   "object",         "comment",
    // the model, the map rule and its maps
    "objects", "foreigns",   "keys",      "maps",     "types",
    // an object, a property, a foreign key, a key
    "properties", "primary", "referenced_by", "schema", "table", "type", "foreign_object", "primary_object", "columns",
    // loop
    "index",   "index0",     "revindex",  "revindex0", "first",         "last", "length", "previtem", "nextitem",
    "cycle",   "changed",    "depth",     "depth0",
};

void add(QStringList& words, std::string_view word) { words << QString::fromLatin1(word.data(), static_cast<qsizetype>(word.size())); }

}  // namespace

QStringList completion_words(const QStringList& extra) {
    QStringList words = extra;
    for (std::string_view w : template_keywords()) add(words, w);
    for (std::string_view w : template_filter_names()) add(words, w);
    for (std::string_view w : template_test_names()) add(words, w);
    for (std::string_view w : kNames) add(words, w);
    for (const KindProperty& p : kKindProperties)
        if (std::find(std::begin(kReachedKinds), std::end(kReachedKinds), p.kind) != std::end(kReachedKinds))
            add(words, p.property);
    words.removeAll(QString());
    words.sort();
    words.removeDuplicates();
    return words;
}

bool show_completion(QsciScintilla& editor, const QStringList& words) {
    using Sci = QsciScintillaBase;
    const long caret = editor.SendScintilla(Sci::SCI_GETCURRENTPOS);
    const long start = editor.SendScintilla(Sci::SCI_WORDSTARTPOSITION, static_cast<unsigned long>(caret), 1L);
    QString prefix;
    if (caret > start) {
        QByteArray bytes(static_cast<qsizetype>(caret - start) + 1, '\0');
        editor.SendScintilla(Sci::SCI_GETTEXTRANGE, start, caret, bytes.data());
        prefix = QString::fromUtf8(bytes.constData());
    }
    QStringList shown;
    for (const QString& w : words)
        if (w.startsWith(prefix, Qt::CaseInsensitive) && w.compare(prefix, Qt::CaseInsensitive) != 0) shown << w;
    if (shown.isEmpty()) return false;
    // Scintilla sorts the list itself, so that its search by typed letters finds them all.
    editor.SendScintilla(Sci::SCI_AUTOCSETIGNORECASE, 1UL);
    editor.SendScintilla(Sci::SCI_AUTOCSETORDER, static_cast<unsigned long>(Sci::SC_ORDER_PERFORMSORT));
    // A line break parts the words, which may hold blanks; the editor's own separator is put
    // back once the list holds them.
    const long separator = editor.SendScintilla(Sci::SCI_AUTOCGETSEPARATOR);
    editor.SendScintilla(Sci::SCI_AUTOCSETSEPARATOR, static_cast<unsigned long>('\n'));
    editor.SendScintilla(Sci::SCI_AUTOCSHOW, static_cast<uintptr_t>(caret - start), shown.join(u'\n').toUtf8().constData());
    editor.SendScintilla(Sci::SCI_AUTOCSETSEPARATOR, static_cast<unsigned long>(separator));
    return true;
}

}  // namespace velmora::template_editor
