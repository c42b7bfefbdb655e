// The options dialog shows the checker's settings, and OK applies and saves what was changed.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>

#include "spell_fixture.h"
#include "template/spell/spell_options_dialog.h"

namespace velmora::testing {
namespace {

using template_editor::Replacement;
using template_editor::Replacements;
using template_editor::SpellChecker;
using template_editor::SpellOptionsDialog;

// Writes the source text into column 0 and its replacement into column 1 of a row whose two items
// already exist; it does not create them.
void set_row(QTableWidget& table, int row, const QString& from, const QString& to) {
    table.item(row, 0)->setText(from);
    table.item(row, 1)->setText(to);
}

// The dialog starts from two replacements. The test removes "adn", adds "recieve" to "receive" as
// row 1 and adds a row left empty. After OK, the checker and the saved copy hold only "teh" and
// the new pair, so the empty row is not kept.
TEST_F(SpellTest, OptionsDialogAppliesAndSavesOnOk) {
    const auto checker = english_checker();
    checker->set_replacements({{QStringLiteral("teh"), QStringLiteral("the")}, {QStringLiteral("adn"), QStringLiteral("and")}});
    SpellOptionsDialog dialog(*checker);
    EXPECT_TRUE(dialog.check_spelling->isChecked());
    EXPECT_EQ(dialog.language->currentData().toString(), QStringLiteral("en_US"));
    ASSERT_EQ(dialog.replacements->rowCount(), 2);

    dialog.check_spelling->setChecked(false);
    dialog.ignore_digits->setChecked(false);
    // Row 1 holds "adn"; once it is removed, the next row added takes index 1 again.
    dialog.replacements->selectRow(1);
    dialog.remove_replacement->click();
    dialog.add_replacement->click();
    set_row(*dialog.replacements, 1, QStringLiteral("recieve"), QStringLiteral("receive"));
    dialog.add_replacement->click();  // left empty
    dialog.accept();

    const Replacements expected{{QStringLiteral("teh"), QStringLiteral("the")}, {QStringLiteral("recieve"), QStringLiteral("receive")}};
    EXPECT_FALSE(checker->enabled());
    EXPECT_FALSE(checker->ignore_digits());
    // ignore_upper_case was not touched, so it keeps the value english_checker gave it.
    EXPECT_TRUE(checker->ignore_upper_case());
    EXPECT_EQ(checker->replacements(), expected);
    // A fresh checker reads what was saved, so the match shows that OK saved the changes as well
    // as applying them.
    const SpellChecker reloaded;
    EXPECT_EQ(reloaded.settings(), checker->settings());
    EXPECT_EQ(reloaded.replacements(), expected);
}

TEST_F(SpellTest, OptionsDialogChangesNothingOnCancel) {
    const auto checker = english_checker();
    const auto before = checker->settings();
    const auto list = checker->replacements();
    SpellOptionsDialog dialog(*checker);
    dialog.check_spelling->setChecked(false);
    dialog.ignore_upper_case->setChecked(false);
    dialog.add_replacement->click();
    // The added row is the last one, whatever number of rows the checker started with.
    set_row(*dialog.replacements, dialog.replacements->rowCount() - 1, QStringLiteral("wierd"), QStringLiteral("weird"));
    dialog.reject();
    EXPECT_EQ(checker->settings(), before);
    EXPECT_EQ(checker->replacements(), list);
    // A fresh checker still reads the old settings, so Cancel saved nothing either.
    EXPECT_EQ(SpellChecker().settings(), before);
}

}  // namespace
}  // namespace velmora::testing
