// Misspelt words marked in an editor as the user types, suggestions and auto-correct, and a
// long text checked only where it is seen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <Qsci/qsciscintilla.h>

#include "spell_fixture.h"
#include "template/spell/spell_highlighter.h"
#include "template/spell/suggestion_actions.h"

namespace velmora::testing {
namespace {

using template_editor::SpellHighlighter;

// Every test works on a shown, sized editor over the fixture's en_US checker, with a highlighter
// bound to both.
class SpellEditorTest : public SpellTest {
protected:
    void SetUp() override {
        SpellTest::SetUp();
        checker_ = english_checker();
        // UTF-8 makes Scintilla positions byte offsets into the UTF-8 text, which is how marks()
        // reads them.
        editor_.setUtf8(true);
        // The editor is shown at a fixed size so it has lines in view, which the long-text test
        // depends on.
        editor_.resize(600, 300);
        editor_.show();
        highlighter_ = new SpellHighlighter(editor_, *checker_);
    }

    // A position counts as marked when the highlighter's indicator has a non-zero value there.
    bool marked(long position) const {
        return editor_.SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, SpellHighlighter::kIndicator, position) != 0;
    }
    // The text with each marked character in brackets: "say [h][e][l][o]" reads "say [helo]".
    QString marks() const {
        const QByteArray bytes = editor_.text().toUtf8();
        QByteArray shown;
        // Walks the UTF-8 bytes and brackets each run of marked bytes. A multibyte character has
        // all its bytes marked, so the brackets never split it.
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const bool on = marked(i), before = i > 0 && marked(i - 1);
            if (on && !before) shown += '[';
            if (!on && before) shown += ']';
            shown += bytes[i];
        }
        // A run that reaches the last byte gets its closing bracket here, since the loop adds one
        // only when it sees an unmarked byte.
        if (!bytes.isEmpty() && marked(bytes.size() - 1)) shown += ']';
        return QString::fromUtf8(shown);
    }
    // Types text key by key, a line end as the Return key.
    void type(const QString& text) {
        editor_.setFocus();
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // A line end goes in as the Return key, so it passes through the editor's key handling
            // like typing.
            if (i > 0) QTest::keyClick(&editor_, Qt::Key_Return);
            QTest::keyClicks(&editor_, lines[i]);
        }
    }

    std::unique_ptr<template_editor::SpellChecker> checker_;
    QsciScintilla editor_;
    SpellHighlighter* highlighter_ = nullptr;
};

TEST_F(SpellEditorTest, MarksExactlyTheMisspeltWords) {
    const struct {
        const char16_t* text;
        const char16_t* marked;
    } cases[] = {
        {u"say helo", u"say [helo]"},
        {u"hello world", u"hello world"},
        {u"{{ o.ObjectNmae }} {{ o.order_line }}", u"{{ o.Object[Nmae] }} {{ o.order_line }}"},
        // Positions past characters of two and three bytes (the dictionary has no "caf\u00e9").
        {u"\u4f60\u597d caf\u00e9 helo\nSQL wrold", u"\u4f60\u597d [caf\u00e9] [helo]\nSQL [wrold]"},
    };
    for (const auto& c : cases) {
        editor_.setText(QString::fromUtf16(c.text));
        EXPECT_EQ(marks(), QString::fromUtf16(c.marked));
    }
}

TEST_F(SpellEditorTest, MarksAWordAsItIsTypedAndClearsItWhenCorrected) {
    type(QStringLiteral("say helo"));
    EXPECT_EQ(marks(), QStringLiteral("say [helo]"));
    // Column 7 is just before the "o" of "helo", so typing "l" gives "hello" and the mark must go.
    editor_.setCursorPosition(0, 7);
    type(QStringLiteral("l"));
    EXPECT_EQ(editor_.text(), QStringLiteral("say hello"));
    EXPECT_EQ(marks(), QStringLiteral("say hello"));
}

TEST_F(SpellEditorTest, TurningCheckingOffClearsTheMarks) {
    editor_.setText(QStringLiteral("say helo"));
    // Only the checker is switched. The highlighter must follow it, going inactive and clearing
    // the marks, and put the marks back when checking is turned on again.
    checker_->set_enabled(false);
    EXPECT_FALSE(highlighter_->active());
    EXPECT_EQ(marks(), QStringLiteral("say helo"));
    checker_->set_enabled(true);
    EXPECT_EQ(marks(), QStringLiteral("say [helo]"));
}

TEST_F(SpellEditorTest, AutoCorrectsWordsAsTheyAreCompleted) {
    checker_->set_replacements({{QStringLiteral("teh"), QStringLiteral("the")}});
    const struct {
        const char* typed;
        const char* result;
    } cases[] = {
        {"teh ", "the "},
        {"Teh.", "The."},
        {"'teh' ", "'the' "},
        {"teh\n", "the\n"},
        {"order_teh ", "order_teh "},
        {"tehx ", "tehx "},
    };
    for (const auto& c : cases) {
        editor_.clear();
        type(QString::fromLatin1(c.typed));
        EXPECT_EQ(editor_.text(), QString::fromLatin1(c.result)) << c.typed;
    }
}

TEST_F(SpellEditorTest, OneUndoBringsBackTheWordAsTyped) {
    checker_->set_replacements({{QStringLiteral("teh"), QStringLiteral("the")}});
    type(QStringLiteral("teh "));
    ASSERT_EQ(editor_.text(), QStringLiteral("the "));
    // The correction is a single undo step, and undoing it restores the word as typed while the
    // space stays.
    editor_.undo();
    EXPECT_EQ(editor_.text(), QStringLiteral("teh "));
}

TEST_F(SpellEditorTest, SuggestionsReplaceTheWordAndAddingItClearsTheMark) {
    editor_.setText(QStringLiteral("say helo now"));
    // Position 1 is inside "say", which is spelt right, so no actions are offered.
    EXPECT_TRUE(template_editor::suggestion_actions(editor_, *checker_, 1, &editor_).isEmpty());

    // Position 6 is inside "helo"; choosing "hello" replaces the whole word, removes its mark, and
    // can be undone.
    QList<QAction*> actions = template_editor::suggestion_actions(editor_, *checker_, 6, &editor_);
    const auto hello = std::find_if(actions.cbegin(), actions.cend(), [](QAction* a) { return a->text() == "hello"; });
    ASSERT_NE(hello, actions.cend());
    (*hello)->trigger();
    EXPECT_EQ(editor_.text(), QStringLiteral("say hello now"));
    EXPECT_EQ(marks(), QStringLiteral("say hello now"));
    editor_.undo();
    EXPECT_EQ(editor_.text(), QStringLiteral("say helo now"));

    actions = template_editor::suggestion_actions(editor_, *checker_, 8, &editor_);  // at the word's end
    ASSERT_FALSE(actions.isEmpty());
    // The actions end with a separator and then the add-to-dictionary action. Triggering that
    // action stores the word and clears its mark.
    EXPECT_TRUE(actions[actions.size() - 2]->isSeparator());
    actions.back()->trigger();
    EXPECT_TRUE(checker_->user_words().contains(QStringLiteral("helo")));
    EXPECT_EQ(marks(), QStringLiteral("say helo now"));
}

// Turned on over a long text, the checker looks at the lines in view; the others are checked as
// they come into view.
TEST_F(SpellEditorTest, ALongTextIsCheckedWhereItIsSeen) {
    // Checking is off while the 40000 lines are set, so nothing is checked until it is turned on.
    // Each line holds the misspelt "templat".
    checker_->set_enabled(false);
    QString text;
    for (int i = 0; i < 40000; ++i) text += QStringLiteral("line %1 of a templat with {{ o.ObjectName }}\n").arg(i);
    editor_.setText(text);
    const auto misspelt_word_marked = [&](int line) {
        return marked(editor_.positionFromLineIndex(line, static_cast<int>(editor_.text(line).indexOf("templat"))));
    };

    checker_->set_enabled(true);
    EXPECT_TRUE(misspelt_word_marked(0));
    EXPECT_FALSE(misspelt_word_marked(30000));

    editor_.setFirstVisibleLine(29995);
    QApplication::processEvents();
    EXPECT_TRUE(misspelt_word_marked(30000));
    EXPECT_FALSE(misspelt_word_marked(35000));

    // check_all_lines reaches lines never scrolled into view.
    highlighter_->check_all_lines();
    EXPECT_TRUE(misspelt_word_marked(35000));
}

}  // namespace
}  // namespace velmora::testing
