/*
 * Implements the user-dialog seam with Qt's message boxes, file dialogs and input dialogs, each
 * shown modally on the given parent. One instance lives for the whole program and is current until
 * set_user_dialogs installs another; user_dialogs() returns whichever is current.
 */
#include "app/user_dialogs.h"

#include <algorithm>

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QRegularExpression>

#include "platform/widgets/connection_string_editor.h"

namespace velmora::app {

namespace {

class MessageBoxes final : public UserDialogs {
public:
    SaveChoice ask_save_changes(QWidget* parent, const QString& text, const QString& caption) override {
        QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                        parent);
        // Save is the default button, so Enter saves; any result other than Save or Discard, such
        // as closing the box, counts as Cancel.
        box.setDefaultButton(QMessageBox::Save);
        switch (box.exec()) {
        case QMessageBox::Save: return SaveChoice::Save;
        case QMessageBox::Discard: return SaveChoice::Discard;
        default: return SaveChoice::Cancel;
        }
    }
    bool ask_yes_no(QWidget* parent, const QString& text, const QString& caption) override {
        QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Yes | QMessageBox::No, parent);
        // Closing the box without pressing Yes answers false.
        return box.exec() == QMessageBox::Yes;
    }
    void show_error(QWidget* parent, const QString& text, const QString& caption, const QString& details) override {
        QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
        box.setDetailedText(details);
        box.exec();
    }
    void show_information(QWidget* parent, const QString& text, const QString& caption) override {
        QMessageBox::information(parent, caption, text);
    }
    QString choose_open_file(QWidget* parent, const QString& filter, const QString& initial_name,
                             const QString& caption) override {
        QFileDialog dialog(parent, caption, QString(), filter);
        // Qt's own dialog speaks the program's language; a desktop's speaks the desktop's.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // ExistingFile accepts only a file that exists; value(0) gives an empty path if nothing
        // was selected.
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.selectFile(initial_name);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    }
    QString choose_save_file(QWidget* parent, const QString& filter, const QString& default_suffix,
                             const QString& initial_name, const QString& caption) override {
        QFileDialog dialog(parent, caption, QString(), filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // setOptions replaces all options at once, so both go in one call: overwrite confirmation
        // is left to the caller, and Qt's own dialog is kept.
        dialog.setOptions(QFileDialog::DontConfirmOverwrite | QFileDialog::DontUseNativeDialog);
        dialog.setDefaultSuffix(default_suffix);
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& chosen) {
            // Takes the first "*.ext" in the chosen filter's text, e.g. "Model文件 (*.vmd)" gives
            // vmd; a filter with no such pattern, such as "(*)", keeps the previous suffix.
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(chosen);
            if (m.hasMatch()) dialog.setDefaultSuffix(m.captured(1));
        });
        dialog.selectFile(initial_name);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    }
    void show_about(QWidget* parent, const QString& application, const QString& other) override {
        // The about text is the application name on one line, then other.
        QMessageBox::about(parent, application, application + QLatin1Char('\n') + other);
    }
    bool edit_connection_string(QWidget* parent, QString& connection_string) override {
        return velmora::widgets::ConnectionStringEditor::edit(parent, connection_string);
    }
    bool ask_text(QWidget* parent, const QString& caption, const QString& prompt, const QString& initial,
                  QString& answer) override {
        bool ok = false;
        QString text = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, initial, &ok);
        // answer keeps its value when the dialog is cancelled.
        if (ok) answer = text;
        return ok;
    }
    bool choose_item(QWidget* parent, const QString& caption, const QString& prompt, const QStringList& items,
                     const QString& current, QString& answer) override {
        bool ok = false;
        const QString item = QInputDialog::getItem(parent, caption, prompt, items,
                                                   std::max<qsizetype>(0, items.indexOf(current)), false, &ok);
        if (ok) answer = item;
        return ok;
    }
};

MessageBoxes message_boxes;
UserDialogs* current = &message_boxes;

}  // namespace

UserDialogs& user_dialogs() { return *current; }

// A null argument falls back to the built-in message boxes, so current is never null.
void set_user_dialogs(UserDialogs* dialogs) { current = dialogs ? dialogs : &message_boxes; }

}  // namespace velmora::app
