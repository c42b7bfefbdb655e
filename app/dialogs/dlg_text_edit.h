// The multi-line text dialog opened from the "..." button of every text cell.
#pragma once

#include <optional>

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace velmora::app {

class TDlgTextEdit : public QDialog {
    Q_OBJECT
public:
    explicit TDlgTextEdit(QWidget* parent = nullptr);

    void SetText(const QString& text);
    QString GetText() const;

    // Shows the dialog modally with text: the edited text on OK, nothing on Cancel.
    static std::optional<QString> Execute(const QString& text, QWidget* parent = nullptr);

    QPlainTextEdit* mmoText = nullptr;
    QPushButton* BitBtn1 = nullptr;  // OK
    QPushButton* BitBtn2 = nullptr;  // Cancel
};

}  // namespace velmora::app
