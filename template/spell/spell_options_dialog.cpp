/*
 * Shows the checker's current settings and auto-correct list in editable widgets, and writes them
 * back only when OK is pressed. The constructor fills the check boxes, the language box and the
 * two-column table, then lays them out. The add and remove buttons edit the table in place.
 * accept() builds a SpellSettings from the widgets, starting from the checker's own so that fields
 * the dialog does not show are kept. It then turns the table into a cleaned list and hands both to
 * the checker.
 */
#include "template/spell/spell_options_dialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "template/spell/dictionaries.h"
#include "template/spell/spell_checker.h"

namespace velmora::template_editor {

namespace {

// "en_US (American English)"; the code alone when Qt knows no such language.
QString language_caption(const QString& code) {
    const QLocale locale(code);
    // An unknown or empty code gives a locale of the C language, and a native name is only useful
    // for a real language, so the bare code is shown instead.
    if (locale.language() == QLocale::C) return code;
    return QStringLiteral("%1 (%2)").arg(code, locale.nativeLanguageName());
}

}  // namespace

SpellOptionsDialog::SpellOptionsDialog(SpellChecker& checker, QWidget* parent)
    : QDialog(parent),
      check_spelling(new QCheckBox(tr("检查拼写"), this)),
      language(new QComboBox(this)),
      ignore_digits(new QCheckBox(tr("忽略含有数字的单词"), this)),
      ignore_upper_case(new QCheckBox(tr("忽略全部大写的单词"), this)),
      replacements(new QTableWidget(0, 2, this)),
      add_replacement(new QPushButton(tr("添加"), this)),
      remove_replacement(new QPushButton(tr("删除"), this)),
      buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)),
      checker_(checker) {
    setWindowTitle(tr("拼写检查选项"));
    const SpellSettings settings = checker.settings();

    check_spelling->setChecked(settings.enabled);
    for (const QString& code : available_languages()) language->addItem(language_caption(code), code);
    // When the saved language is not among those installed, findData gives -1 and nothing is
    // selected. accept() then keeps the saved language rather than switching to another.
    language->setCurrentIndex(language->findData(settings.language));
    // With no dictionaries installed the box is empty, so it is disabled.
    language->setEnabled(language->count() > 0);
    ignore_digits->setChecked(settings.ignore_digits);
    ignore_upper_case->setChecked(settings.ignore_upper_case);

    replacements->setHorizontalHeaderLabels({tr("替换"), tr("替换为")});
    replacements->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    replacements->verticalHeader()->hide();
    replacements->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (const Replacement& r : checker.replacements()) add_row(r.from, r.to);

    auto* form = new QFormLayout;
    form->addRow(check_spelling);
    form->addRow(tr("语言:"), language);
    form->addRow(ignore_digits);
    form->addRow(ignore_upper_case);

    auto* list_buttons = new QHBoxLayout;
    list_buttons->addStretch();
    list_buttons->addWidget(add_replacement);
    list_buttons->addWidget(remove_replacement);
    auto* auto_correct = new QGroupBox(tr("自动更正"), this);
    auto* auto_correct_layout = new QVBoxLayout(auto_correct);
    auto_correct_layout->addWidget(replacements);
    auto_correct_layout->addLayout(list_buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(auto_correct);
    layout->addWidget(buttons);

    connect(add_replacement, &QPushButton::clicked, this, [this] {
        // Appends an empty row, selects its first cell and opens its editor, so the user can type
        // the word at once.
        add_row({}, {});
        replacements->setCurrentCell(replacements->rowCount() - 1, 0);
        replacements->editItem(replacements->currentItem());
    });
    connect(remove_replacement, &QPushButton::clicked, this, [this] {
        const QModelIndexList rows = replacements->selectionModel()->selectedRows();
        // Walks the selection from its last entry. With the rows listed in ascending order,
        // removing one then does not shift those still to be removed.
        for (qsizetype i = rows.size() - 1; i >= 0; --i) replacements->removeRow(rows[i].row());
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &SpellOptionsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SpellOptionsDialog::reject);
}

void SpellOptionsDialog::add_row(const QString& from, const QString& to) {
    const int row = replacements->rowCount();
    replacements->insertRow(row);
    replacements->setItem(row, 0, new QTableWidgetItem(from));
    replacements->setItem(row, 1, new QTableWidgetItem(to));
}

void SpellOptionsDialog::accept() {
    // Starts from the checker's settings so the user words, which the dialog does not edit,
    // survive the round trip.
    SpellSettings settings = checker_.settings();
    settings.enabled = check_spelling->isChecked();
    if (language->currentIndex() >= 0) settings.language = language->currentData().toString();
    settings.ignore_digits = ignore_digits->isChecked();
    settings.ignore_upper_case = ignore_upper_case->isChecked();
    checker_.apply(settings);

    // Rows without a word or a replacement are dropped; of two rows for the same word the first counts.
    Replacements list;
    for (int row = 0; row < replacements->rowCount(); ++row) {
        const auto text = [&](int column) {
            const QTableWidgetItem* item = replacements->item(row, column);
            // A cell without an item reads as empty, and spaces are trimmed, so a row holding only
            // spaces is dropped too.
            return item ? item->text().trimmed() : QString();
        };
        const QString from = text(0);
        // Only rows already accepted count as known. With rows teh→(empty) and teh→the, the first
        // is dropped for its empty replacement and the second is kept. With teh→the and teh→ten,
        // only teh→the is kept.
        const bool known = std::any_of(list.cbegin(), list.cend(), [&](const Replacement& r) { return r.from == from; });
        const QString to = text(1);
        if (!from.isEmpty() && !to.isEmpty() && !known) list.append({from, to});
    }
    checker_.set_replacements(list);
    // Closes the dialog as accepted only after both the settings and the list have been handed to
    // the checker.
    QDialog::accept();
}

}  // namespace velmora::template_editor
