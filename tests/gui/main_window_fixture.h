// The fixture of the main window tests: the window on the screen over a fresh data folder
// and settings folder, and the steps a user takes in its tree and grids.
#pragma once

#include <QMenu>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "app/identifiers.h"
#include "app/recent_files.h"
#include "shell/main_form.h"
#include "platform/widgets/cell_editors.h"
#include "tests/gui/gui_test.h"

namespace velmora::testing {

using velmora::shell::TMainForm;
using velmora::editors::TEntityForm;
using velmora::widgets::GridRow;
using velmora::widgets::TreeListGrid;

class MainWindowTest : public GuiTest {
protected:
    void SetUp() override {
        qputenv("VELMORA_DATA_DIR", data.path().toUtf8());
        settings_before_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        velmora::app::recent_files().clear();
        window = std::make_unique<TMainForm>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Keys reach the window as they would the one the user works in.
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qunsetenv("VELMORA_DATA_DIR");
        qputenv("XDG_CONFIG_HOME", settings_before_);
    }
    TEntityForm* editor(int kind) const { return window->model_form()->form_for(kind); }
    void choose_node(int list) const {
        QTreeWidget* tree = window->model_form()->tvTop;
        QTreeWidgetItem* node = window->model_form()->node_for(list);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
    }
    // A model file holding one model of that name.
    QString model_file(const QString& name, const char* model_name) {
        velmora::app::TModelApplication app;
        add(models(app), dot_SysModel, velmora::app::NewGuidText(), "SysModelName", QString::fromLatin1(model_name));
        const QString path = files.filePath(name);
        app.SaveToFile(path);
        return path;
    }
    QStringList model_names() const {
        const EntityList list = models(*window->application());
        QStringList names;
        for (LONG i = 0; i < kind_access(dot_SysModel).count(list.get()); ++i)
            names.append(get(kind_access(dot_SysModel).item(list.get(), i), dot_SysModel, "SysModelName").toString());
        return names;
    }
    // Opens a cell of the form's grid with F2 and types text into it, leaving it open.
    static void type_open(TEntityForm* form, int row, const char* property, const QString& text) {
        TreeListGrid* grid = form->lstView;
        const int column = grid->column_by_name(QStringLiteral("col") + form->kind().name + QLatin1String(property));
        grid->setFocus();
        grid->setCurrentItem(grid->row(row), column);
        QTest::keyClick(grid, Qt::Key_F2);
        auto* editor = qobject_cast<velmora::widgets::ButtonEdit*>(grid->active_editor());
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor->line(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor->line(), text);
    }
    QStringList recent_menu() const {
        QStringList entries;
        for (QAction* a : window->mnuRecentFiles->actions()) entries.append(a->text());
        return entries;
    }

    QTemporaryDir data, config, files;
    QByteArray settings_before_;
    std::unique_ptr<TMainForm> window;
};

}  // namespace velmora::testing
