// The words offered while writing a template, checked against the mapping engine and the
// language's description, and shown in an editor.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <Qsci/qsciscintilla.h>

#include "components/mapengine/language/filters.h"
#include "components/mapengine/language/template_tests.h"
#include "template/lexer/completion.h"
#include "template/lexer/language_words.h"

namespace velmora::testing {
namespace {

using namespace velmora::template_editor;

// Turns a span of string views into a set of QStrings, so that names can be compared with the ones
// read from the language description in any order. Each view is read as Latin-1 by pointer and
// length, so a view needs no terminating null.
QSet<QString> set_of(std::span<const std::string_view> words) {
    QSet<QString> set;
    for (std::string_view w : words) set << QString::fromLatin1(w.data(), static_cast<qsizetype>(w.size()));
    return set;
}

// The path comes from the build as TEMPLATE_LANGUAGE_DOC. A file that fails to open is recorded as
// a failure, but the test goes on with an empty text, and the later ASSERT_GE on the table's
// header then stops it.
QString language_doc() {
    QFile file(QStringLiteral(TEMPLATE_LANGUAGE_DOC));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
}

// An empty extra word is passed on purpose. The list must hold keywords, filters, tests,
// attributes, loop variables and the extras, in sorted order, once each, and without the empty
// word.
TEST(CompletionTest, OffersKeywordsFiltersAttributesAndExtraWordsSortedOnce) {
    const QStringList words = completion_words({QStringLiteral("CustomerNo"), QStringLiteral("snake"), QString()});
    for (const char* w : {"endfor", "elif", "snake", "selectattr", "divisibleby", "model", "rule", "ObjectName",
                          "PropertyName", "IsPrimary", "ForeignObject", "MapName", "MapValue", "SysModelName",
                          "referenced_by", "primary_object", "revindex0", "CustomerNo"})
        EXPECT_TRUE(words.contains(QString::fromLatin1(w))) << w;
    EXPECT_FALSE(words.contains(QStringLiteral("Path")));  // a strategy's, which no template reaches
    QStringList sorted = words;
    sorted.sort();
    sorted.removeDuplicates();
    // A copy that is sorted and deduplicated equals the original only if the original was already
    // sorted with no repeats. The sort is case-sensitive, so "CustomerNo" must come before "elif".
    EXPECT_EQ(words, sorted);
    EXPECT_FALSE(words.contains(QString()));
}

// The check runs both ways: each listed name must exist in the engine, and the listed set must
// equal the set read from the description. A name that is only implemented, or only described,
// therefore fails one of the checks.
TEST(CompletionTest, FilterAndTestNamesAreTheEnginesAndTheDescribedOnes) {
    for (std::string_view f : template_filter_names()) EXPECT_NE(mapengine::find_filter(f), nullptr) << f;
    for (std::string_view t : template_test_names()) EXPECT_NE(mapengine::find_test(t), nullptr) << t;

    // The filter table's first column, and the tests named in its selectattr row.
    const QString doc = language_doc();
    // The filter table is found by its header row, and the text from there to the first blank line
    // is taken as the table.
    const qsizetype table = doc.indexOf(QStringLiteral("| Filter | Result |"));
    ASSERT_GE(table, 0);
    QSet<QString> described_filters, described_tests;
    // section("\n\n", 0, 0) cuts the text at the first blank line, and split gives one entry per
    // table row.
    const QStringList rows = doc.mid(table).section(QStringLiteral("\n\n"), 0, 0).split(u'\n');
    // The pattern captures a lowercase name that follows a backtick. "`default('x')`" gives
    // "default", and a cell naming two filters yields both through globalMatch.
    static const QRegularExpression name(QStringLiteral("`([a-z_]+)"));
    // mid(2) skips the header row and the separator row under it.
    for (const QString& row : rows.mid(2)) {
        // Only the first column is read: section('|', 1, 1) is the text between the first and
        // second pipe, so names quoted in the Result column are not counted as filters.
        for (const auto& m : name.globalMatch(row.section(u'|', 1, 1))) described_filters << m.captured(1);
        // 8 is the length of "tests: `", so mid starts just past the opening backtick. The text up
        // to the closing backtick is split on spaces, and only words of lowercase letters are
        // kept, so "`a b`" gives a and b.
        const qsizetype tests = row.indexOf(QStringLiteral("tests: `"));
        if (tests >= 0)
            for (const QString& t : row.mid(tests + 8).section(u'`', 0, 0).split(u' '))
                if (QRegularExpression(QStringLiteral("^[a-z]+$")).match(t).hasMatch()) described_tests << t;
    }
    // Set equality fails on a name missing from either side and ignores order.
    EXPECT_EQ(set_of(template_filter_names()), described_filters);
    EXPECT_EQ(set_of(template_test_names()), described_tests);
}

// Each case puts the text in a fresh editor with the caret at its end and asks show_completion for
// a list. The return value must say whether a list opened; if one did, its first entry is accepted
// and the resulting text is compared.
TEST(CompletionTest, ShowsTheWordsBeginningWithTheWordBeforeTheCaret) {
    struct Case {
        const char* typed;
        const char* completed;  // after taking the first word shown; null: none shown
    };
    // "objectn" must complete to "ObjectName", so the prefix match ignores case and the typed
    // prefix is replaced in the word's own case. "endfi" matches "endfilter" but not "endfor", and
    // "zzqq" matches nothing, so no list opens.
    const Case cases[] = {
        {"{{ o.objectn", "{{ o.ObjectName"},
        {"{{ x | sna", "{{ x | snake"},
        {"{% endfi", "{% endfilter"},
        {"{{ zzqq", nullptr},
    };
    // The word list is built without extra words.
    const QStringList words = completion_words();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QsciScintilla editor;
        editor.setText(QString::fromLatin1(c.typed));
        // SCI_DOCUMENTEND moves the caret to the end, so the word before the caret is the typed
        // prefix.
        editor.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        EXPECT_EQ(show_completion(editor, words), c.completed != nullptr);
        if (!c.completed) continue;
        // SCI_AUTOCACTIVE is non-zero while the list is open. SCI_AUTOCCOMPLETE then inserts the
        // selected entry, which is the first one because nothing moved the selection.
        EXPECT_TRUE(editor.SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE));
        editor.SendScintilla(QsciScintillaBase::SCI_AUTOCCOMPLETE);
        EXPECT_EQ(editor.text(), QString::fromLatin1(c.completed));
    }
}

}  // namespace
}  // namespace velmora::testing
