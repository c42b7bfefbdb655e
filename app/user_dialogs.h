// The one seam through which the program asks the user something or tells of an error:
// message boxes in the program, scripted answers in tests.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace velmora::app {

enum class SaveChoice { Save, Discard, Cancel };

class UserDialogs {
public:
    virtual ~UserDialogs() = default;
    // Whether to save changes first: Save, Discard (go on without saving) or Cancel.
    virtual SaveChoice ask_save_changes(QWidget* parent, const QString& text, const QString& caption) = 0;
    // A question with Yes and No buttons and no icon: true for Yes.
    virtual bool ask_yes_no(QWidget* parent, const QString& text, const QString& caption) = 0;
    // details, when given, can be unfolded below the text.
    virtual void show_error(QWidget* parent, const QString& text, const QString& caption,
                            const QString& details = QString()) = 0;
    virtual void show_information(QWidget* parent, const QString& text, const QString& caption) = 0;
    // The file dialogs: the chosen path, or empty on cancel. filter is Qt's ("Model文件 (*.vmd)");
    // saving never asks about replacing a file itself, the caller does. With several filters,
    // a name typed without an extension takes the chosen filter's.
    virtual QString choose_open_file(QWidget* parent, const QString& filter, const QString& initial_name,
                                     const QString& caption = QString()) = 0;
    virtual QString choose_save_file(QWidget* parent, const QString& filter, const QString& default_suffix,
                                     const QString& initial_name, const QString& caption = QString()) = 0;
    virtual void show_about(QWidget* parent, const QString& application, const QString& other) = 0;
    // The connection-string editor: true only when the user confirmed a string that differs
    // from the one given, which it then replaces.
    virtual bool edit_connection_string(QWidget* parent, QString& connection_string) = 0;
    // A line of text: true with the answer when confirmed, false when cancelled.
    virtual bool ask_text(QWidget* parent, const QString& caption, const QString& prompt, const QString& initial,
                          QString& answer) = 0;
    // One of items: true with the choice when confirmed, false when cancelled.
    virtual bool choose_item(QWidget* parent, const QString& caption, const QString& prompt, const QStringList& items,
                             const QString& current, QString& answer) = 0;
};

UserDialogs& user_dialogs();
// Replaces the message boxes (null restores them); the caller keeps ownership.
void set_user_dialogs(UserDialogs* dialogs);

}  // namespace velmora::app
