// The spell checker's options: checking on or off, the language among the installed
// dictionaries, the two kinds of words left alone, and the auto-correct list as a table of
// words and their replacements. OK applies them to the checker, which saves them.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QPushButton;
class QTableWidget;

namespace velmora::template_editor {

class SpellChecker;

class SpellOptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit SpellOptionsDialog(SpellChecker& checker, QWidget* parent = nullptr);

    void accept() override;

    QCheckBox* check_spelling = nullptr;
    QComboBox* language = nullptr;  // the languages' codes as item data
    QCheckBox* ignore_digits = nullptr;
    QCheckBox* ignore_upper_case = nullptr;
    QTableWidget* replacements = nullptr;  // the word typed, its replacement
    QPushButton* add_replacement = nullptr;
    QPushButton* remove_replacement = nullptr;
    QDialogButtonBox* buttons = nullptr;

private:
    void add_row(const QString& from, const QString& to);

    SpellChecker& checker_;
};

}  // namespace velmora::template_editor
