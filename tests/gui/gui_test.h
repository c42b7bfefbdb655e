// Support for the tests of the program's forms: the data store and the storage component
// registered in a temporary registry, scripted answers to the program's questions, and a
// few entities made through the data store's interfaces.
#pragma once

#include <deque>
#include <optional>
#include <stdexcept>
#include <string>

#include <QApplication>
#include <QStringList>
#include <QTest>

#include "app/kinds/kind_access.h"
#include "app/model_application.h"
#include "app/user_dialogs.h"
#include "app/user_settings.h"
#include "tests/support/entity_test.h"

namespace velmora::testing {

using velmora::app::Entity;
using velmora::app::EntityList;
using velmora::app::kind_access;

// Answers questions from a script (Yes when it runs out) and records what was asked and
// which errors were shown.
class ScriptedDialogs final : public velmora::app::UserDialogs {
public:
    ScriptedDialogs() { velmora::app::set_user_dialogs(this); }
    ~ScriptedDialogs() override { velmora::app::set_user_dialogs(nullptr); }
    // Answers to "save changes?" in turn; none left discards, as the program did before it asked.
    std::deque<velmora::app::SaveChoice> save_choices;
    QStringList save_asked;
    velmora::app::SaveChoice ask_save_changes(QWidget*, const QString& text, const QString& caption) override {
        save_asked.append(caption + QLatin1Char('|') + text);
        if (save_choices.empty()) return velmora::app::SaveChoice::Discard;
        const auto choice = save_choices.front();
        save_choices.pop_front();
        return choice;
    }
    bool ask_yes_no(QWidget*, const QString& text, const QString& caption) override {
        asked.append(caption + QLatin1Char('|') + text);
        if (answers.empty()) return true;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void show_error(QWidget*, const QString& text, const QString& caption, const QString& detail) override {
        errors.append(caption + QLatin1Char('|') + text);
        details.append(detail);
    }
    void show_information(QWidget*, const QString& text, const QString& caption) override {
        informations.append(caption + QLatin1Char('|') + text);
    }
    // The string the connection-string editor confirms; empty cancels. The string it was
    // given is kept in connection_seeds.
    bool edit_connection_string(QWidget*, QString& connection_string) override {
        connection_seeds.append(connection_string);
        if (next_connection.isEmpty() || next_connection == connection_string) return false;
        connection_string = next_connection;
        return true;
    }
    QString next_connection;
    QStringList connection_seeds, informations, details;
    QString choose_open_file(QWidget*, const QString& filter, const QString&, const QString& caption) override {
        filters.append(filter);
        open_captions.append(caption);
        return take(open_files);
    }
    QString choose_save_file(QWidget*, const QString& filter, const QString& suffix, const QString& initial,
                             const QString& caption) override {
        filters.append(filter);
        save_questions.append(caption + QLatin1Char('|') + suffix + QLatin1Char('|') + initial);
        return take(save_files);
    }
    void show_about(QWidget*, const QString& application, const QString& other) override {
        abouts.append(application + QLatin1Char('|') + other);
    }
    // File names the next dialogs choose; an empty name or none left cancels.
    std::deque<QString> open_files, save_files;
    QStringList filters, abouts;
    QStringList save_questions;  // "caption|default suffix|initial name"
    QStringList open_captions;
    // Answers to item choices in turn (none left, or an empty one, cancels); the questions as
    // "caption|prompt|current".
    std::deque<QString> item_answers;
    QStringList item_questions;
    bool choose_item(QWidget*, const QString& caption, const QString& prompt, const QStringList& items,
                     const QString& current, QString& answer) override {
        item_questions.append(caption + QLatin1Char('|') + prompt + QLatin1Char('|') + current);
        const QString chosen = take(item_answers);
        if (chosen.isEmpty() || !items.contains(chosen)) return false;
        answer = chosen;
        return true;
    }

    static QString take(std::deque<QString>& names) {
        if (names.empty()) return {};
        QString n = names.front();
        names.pop_front();
        return n;
    }
    // Answers to text questions in turn (none left, or an empty optional, cancels); the
    // questions as "caption|prompt|initial".
    bool ask_text(QWidget*, const QString& caption, const QString& prompt, const QString& initial,
                  QString& answer) override {
        text_questions.append(caption + QLatin1Char('|') + prompt + QLatin1Char('|') + initial);
        if (text_answers.empty() || !text_answers.front()) {
            if (!text_answers.empty()) text_answers.pop_front();
            return false;
        }
        answer = *text_answers.front();
        text_answers.pop_front();
        return true;
    }
    std::deque<std::optional<QString>> text_answers;
    QStringList text_questions;
    std::deque<bool> answers;
    QStringList asked;
    QStringList errors;
};

class GuiTest : public EntityTest {
protected:
    static void SetUpTestSuite() { register_libraries({TABULON_LIBRARY, STORAGE_LIBRARY}); }
    // What one test's forms remember (column widths, shown columns, pane width) is not the next one's.
    ~GuiTest() override { velmora::app::user_settings()->clear(); }

    ScriptedDialogs dialogs;
};

}  // namespace velmora::testing
