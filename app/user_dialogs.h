// The one seam through which the program asks the user something or tells of an error:
// message boxes in the program, scripted answers in tests.
#pragma once

#include <QString>

class QWidget;

namespace velmora::app {

class UserDialogs {
public:
    virtual ~UserDialogs() = default;
    // A question with Yes and No buttons and no icon: true for Yes.
    virtual bool ask_yes_no(QWidget* parent, const QString& text, const QString& caption) = 0;
    virtual void show_error(QWidget* parent, const QString& text, const QString& caption) = 0;
};

UserDialogs& user_dialogs();
// Replaces the message boxes (null restores them); the caller keeps ownership.
void set_user_dialogs(UserDialogs* dialogs);

}  // namespace velmora::app
