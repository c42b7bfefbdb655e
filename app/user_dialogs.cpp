#include "app/user_dialogs.h"

#include <QMessageBox>

namespace velmora::app {

namespace {

class MessageBoxes final : public UserDialogs {
public:
    bool ask_yes_no(QWidget* parent, const QString& text, const QString& caption) override {
        QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Yes | QMessageBox::No, parent);
        return box.exec() == QMessageBox::Yes;
    }
    void show_error(QWidget* parent, const QString& text, const QString& caption) override {
        QMessageBox::critical(parent, caption, text);
    }
};

MessageBoxes message_boxes;
UserDialogs* current = &message_boxes;

}  // namespace

UserDialogs& user_dialogs() { return *current; }

void set_user_dialogs(UserDialogs* dialogs) { current = dialogs ? dialogs : &message_boxes; }

}  // namespace velmora::app
