// Words checked against the US English dictionary under the user's options, Hunspell's
// suggestions, dictionaries in other encodings, and the settings kept in the ini files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "spell_fixture.h"
#include "template/spell/spell_settings.h"

namespace velmora::testing {
namespace {

using template_editor::Replacement;
using template_editor::SpellChecker;
using template_editor::SpellSettings;

// Each case sets both options and checks one text. An all-caps word is accepted only with
// ignore_upper_case, and a word with digits only with ignore_digits. CamelCase and snake_case
// names are checked part by part, so "ObjectNmae" fails on "Nmae". Straight and curly apostrophes
// inside words and quotes around them are accepted.
TEST_F(SpellTest, ChecksWordsUnderTheOptions) {
    const auto checker = english_checker();
    ASSERT_TRUE(checker->has_dictionary());
    const struct {
        const char16_t* text;
        bool ignore_digits;
        bool ignore_upper_case;
        bool correct;
    } cases[] = {
        {u"hello", true, true, true},
        {u"helo", true, true, false},
        {u"HELLO", false, false, true},
        {u"HELO", true, true, true},
        {u"HELO", true, false, false},
        {u"abc123", true, true, true},
        {u"abc123", false, true, false},
        {u"ObjectName", true, true, true},
        {u"order_line", true, true, true},
        {u"ObjectNmae", true, true, false},
        {u"don't say it\u2019s 'quoted'", true, true, true},
        {u"x y_z", true, true, true},  // single letters are left alone
        {u"\u4f60\u597d\u4e16\u754c", true, true, true},  // not in the dictionary's script
    };
    // Both options are set anew for each case, so one case's setting does not leak into the next.
    for (const auto& c : cases) {
        checker->set_ignore_digits(c.ignore_digits);
        checker->set_ignore_upper_case(c.ignore_upper_case);
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(checker->is_correct(text), c.correct)
            << text.toStdString() << " digits " << c.ignore_digits << " upper " << c.ignore_upper_case;
    }
}

TEST_F(SpellTest, NamesTheMisspeltPartsOfAText) {
    const auto checker = english_checker();
    const QString text = QStringLiteral("The ObjectNmae of order_lnie is fine");
    QStringList misspelt;
    // start and length are in QString units. "ObjectNmae" yields only "Nmae", starting at 10 with
    // length 4.
    for (const auto& w : checker->misspelt_words(text)) misspelt.append(text.mid(w.start, w.length));
    EXPECT_EQ(misspelt, QStringList({"Nmae", "lnie"}));
}

TEST_F(SpellTest, SuggestsCorrections) {
    const auto checker = english_checker();
    EXPECT_TRUE(checker->suggestions(QStringLiteral("helo")).contains(QStringLiteral("hello")));
    // Suggestions keep the capital of the word asked about: "Helo" gives "Hello".
    EXPECT_TRUE(checker->suggestions(QStringLiteral("Helo")).contains(QStringLiteral("Hello")));
}

TEST_F(SpellTest, WordsAddedByTheUserAreCorrect) {
    const auto checker = english_checker();
    ASSERT_FALSE(checker->is_correct(QStringLiteral("Velmora")));
    checker->add_to_dictionary(QStringLiteral("Velmora"));
    EXPECT_TRUE(checker->is_correct(QStringLiteral("Velmora")));
    // A new checker also accepts the word, so added words are kept outside the object, in the
    // test's own folders that the fixture set up.
    EXPECT_TRUE(SpellChecker().is_correct(QStringLiteral("Velmora")));
}

// A dictionary of the user's own folder, in ISO8859-1: words reach Hunspell and come back from
// it converted.
TEST_F(SpellTest, SpeaksToADictionaryInItsOwnEncoding) {
    // data_ is XDG_DATA_HOME, so "hunspell" under it is the user's dictionary folder that
    // available_languages must find.
    ASSERT_TRUE(QDir(data_.path()).mkpath(QStringLiteral("hunspell")));
    // ASSERT_TRUE inside the lambda returns only from the lambda. A failed write still lets the
    // test continue, and the check on available_languages below then stops it.
    const auto write = [&](const char* name, const QString& text) {
        QFile file(data_.filePath(QStringLiteral("hunspell/") + QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toLatin1());
    };
    // The .aff file's SET line declares ISO8859-1, and the .dic file's first line is its word
    // count, 2.
    write("fr_TEST.aff", QStringLiteral("SET ISO8859-1\nTRY ae\u00e9fiuvcrs\n"));
    write("fr_TEST.dic", QStringLiteral("2\ncaf\u00e9\nr\u00e9sum\u00e9\n"));
    ASSERT_TRUE(template_editor::available_languages().contains(QStringLiteral("fr_TEST")));

    SpellChecker checker;
    checker.set_language(QStringLiteral("fr_TEST"));
    ASSERT_TRUE(checker.has_dictionary());
    EXPECT_TRUE(checker.is_correct(QStringLiteral("caf\u00e9 r\u00e9sum\u00e9")));
    EXPECT_FALSE(checker.is_correct(QStringLiteral("cafe")));
    // U+0151 has no ISO8859-1 form, so the word cannot reach the dictionary intact and must count
    // as wrong.
    EXPECT_FALSE(checker.is_correct(QStringLiteral("caf\u0151")));  // not in ISO8859-1 at all
    EXPECT_TRUE(checker.suggestions(QStringLiteral("cafe")).contains(QStringLiteral("caf\u00e9")));
}

TEST_F(SpellTest, SettingsSurviveAReload) {
    {
        // A checker built with nothing stored shows the defaults: checking off, both ignore
        // options on, and the default replacement list.
        SpellChecker fresh;
        EXPECT_FALSE(fresh.enabled()) << "checking starts off";
        EXPECT_TRUE(fresh.ignore_digits() && fresh.ignore_upper_case());
        EXPECT_EQ(fresh.replacements(), template_editor::default_replacements());
    }
    const SpellSettings chosen{QStringLiteral("en_US"), false, false, true, {QStringLiteral("Velmora")}};
    const template_editor::Replacements list{{QStringLiteral("teh"), QStringLiteral("the")},
                                             {QStringLiteral("\u00fcber"), QStringLiteral("\u00fcber-")}};
    {
        // This checker goes out of scope before reloaded is built, so the values reloaded sees
        // must come from stored settings.
        SpellChecker checker;
        checker.apply(chosen);
        checker.set_replacements(list);
    }
    SpellChecker reloaded;
    EXPECT_EQ(reloaded.settings(), chosen);
    EXPECT_EQ(reloaded.replacements(), list);

    // An empty list must be stored as empty and not read back as the default replacements.
    reloaded.set_replacements({});
    EXPECT_EQ(SpellChecker().replacements(), template_editor::Replacements());
}

TEST_F(SpellTest, ALanguageNoLongerInstalledGivesWayToTheDefault) {
    SpellSettings gone;
    gone.language = QStringLiteral("xx_GONE");
    ASSERT_TRUE(template_editor::save_spell_settings(gone));
    const SpellChecker checker;
    // The saved language is not installed, so the checker falls back to en_US and has a
    // dictionary.
    EXPECT_EQ(checker.language(), QStringLiteral("en_US"));  // the tests run in the C locale
    EXPECT_TRUE(checker.has_dictionary());
}

TEST_F(SpellTest, ReplacementsFollowTheCaseOfTheWordTyped) {
    const auto checker = english_checker();
    checker->set_replacements({{QStringLiteral("teh"), QStringLiteral("the")}});
    const struct {
        const char* typed;
        const char* replacement;
    } cases[] = {{"teh", "the"}, {"Teh", "The"}, {"TEH", "THE"}, {"tEh", ""}, {"the", ""}};
    for (const auto& c : cases) EXPECT_EQ(checker->replacement_for(QLatin1String(c.typed)), QLatin1String(c.replacement)) << c.typed;
}

}  // namespace
}  // namespace velmora::testing
