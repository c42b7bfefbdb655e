// Support for the tests of the program's forms: the data store and the storage component
// registered in a temporary registry, scripted answers to the program's questions, and a
// few entities made through the data store's interfaces.
#pragma once

#include <deque>
#include <stdexcept>
#include <string>

#include <QApplication>
#include <QStringList>
#include <QTest>

#include "app/kinds/kind_access.h"
#include "app/model_application.h"
#include "app/user_dialogs.h"
#include "tests/support/component_test.h"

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
    QString choose_open_file(QWidget*, const QString& filter, const QString&) override {
        filters.append(filter);
        return take(open_files);
    }
    QString choose_save_file(QWidget*, const QString& filter, const QString&, const QString&) override {
        filters.append(filter);
        return take(save_files);
    }
    void show_about(QWidget*, const QString& application, const QString& other) override {
        abouts.append(application + QLatin1Char('|') + other);
    }
    // File names the next dialogs choose; an empty name or none left cancels.
    std::deque<QString> open_files, save_files;
    QStringList filters, abouts;
    static QString take(std::deque<QString>& names) {
        if (names.empty()) return {};
        QString n = names.front();
        names.pop_front();
        return n;
    }
    std::deque<bool> answers;
    QStringList asked;
    QStringList errors;
};

class GuiTest : public ComponentTest {
protected:
    static void SetUpTestSuite() { register_libraries({TABULON_LIBRARY, STORAGE_LIBRARY}); }

    // A property of an entity by name.
    // A property by name; a name the kind does not have is an error, never a wild index.
    static const velmora::app::PropertyAccess& property(TObjectType kind, const char* name) {
        const auto& k = kind_access(kind);
        const int i = k.property_index(QString::fromLatin1(name));
        if (i < 0) throw std::invalid_argument(std::string("no property ") + name + " in " + k.name().toStdString());
        return k.properties()[static_cast<std::size_t>(i)];
    }
    static QVariant get(const Entity& e, TObjectType kind, const char* name) { return property(kind, name).read(e.get()); }
    static void set(const Entity& e, TObjectType kind, const char* name, const QVariant& value) {
        property(kind, name).write(e.get(), value);
    }
    // A new entity at the end of the list with identifier id and the given name property.
    static Entity add(const EntityList& list, TObjectType kind, const QString& id, const char* name_property = nullptr,
                      const QString& name = {}) {
        Entity e = kind_access(kind).add_new(list.get());
        set(e, kind, kind_access(kind).identifier().name.toLatin1().constData(), id);
        if (name_property) set(e, kind, name_property, name);
        return e;
    }
    static EntityList models(velmora::app::TModelApplication& app) {
        ComPtr<ISysModelList> list;
        velmora::com::check(app.DataManager->get_SysModelList(list.out()));
        return EntityList(list.get());
    }

    ScriptedDialogs dialogs;
};

}  // namespace velmora::testing
