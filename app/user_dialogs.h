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
    // The file dialogs: the chosen path, or empty on cancel. filter is Qt's ("Model文件 (*.vmd)");
    // saving never asks about replacing a file itself, the caller does.
    virtual QString choose_open_file(QWidget* parent, const QString& filter, const QString& initial_name) = 0;
    virtual QString choose_save_file(QWidget* parent, const QString& filter, const QString& default_suffix,
                                     const QString& initial_name) = 0;
    virtual void show_about(QWidget* parent, const QString& application, const QString& other) = 0;
};

UserDialogs& user_dialogs();
// Replaces the message boxes (null restores them); the caller keeps ownership.
void set_user_dialogs(UserDialogs* dialogs);

}  // namespace velmora::app
