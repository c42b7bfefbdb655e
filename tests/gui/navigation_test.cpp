// Going down into child lists and back in the main window, with real keys and clicks: the
// keyboard reaches only the list on the screen, whichever way it was shown, and the caption
// above the grid says where it is.
#include <functional>

#include <QClipboard>
#include <QLabel>
#include <QTextDocumentFragment>
#include <QToolBar>

#include "tests/gui/key_script.h"
#include "tests/gui/main_window_fixture.h"

namespace velmora::testing {
namespace {

// Main window fixture whose helpers click real toolbar buttons and list cells, and press keys on
// whatever widget has the focus.
class NavigationTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Key clicks go to the focus widget, which only gets focus in an active window, so the
        // test waits for the activation.
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        example = data.filePath(QStringLiteral("Example.vmd"));
        // The tests edit a copy of the example model in the data directory, never the original
        // file.
        ASSERT_TRUE(QFile::copy(QStringLiteral(EXAMPLE_MODEL), example));
    }
    void start_on_example() {
        // Opens the copy through the toolbar. The open dialog answers with the example path.
        click(window->barURL, window->actOpen, {example});
        ASSERT_EQ(model_names(), QStringList{"OrderManagement"});
    }
    // Clicks the toolbar button of an action; open names the file the open dialog chooses.
    void click(QToolBar* bar, QAction* action, std::deque<QString> open = {}) {
        // Set before the click, because the open dialog runs during the click.
        dialogs.open_files = std::move(open);
        QWidget* button = bar->widgetForAction(action);
        ASSERT_NE(button, nullptr) << action->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void click(TEntityForm* form, const char* action) {
        click(form->ToolBar, form->action(QString::fromLatin1(action)));
    }
    // Finds the grid column "col" + kind name + property and clicks the first row whose cell text
    // equals name. That moves the list's focus to that row.
    static void click_row_named(TEntityForm* form, const char* property, const char* name) {
        const int column = form->lstView->column_by_name(QStringLiteral("col") + form->kind().name + QLatin1String(property));
        for (int i = 0; i < form->lstView->row_count(); ++i) {
            GridRow* row = form->lstView->row(i);
            if (row->cell(column).toString() == QLatin1String(name)) {
                QTest::mouseClick(form->lstView->viewport(), Qt::LeftButton, {},
                                  form->lstView->cell_rect(row, column).center());
                return;
            }
        }
        FAIL() << "no row " << name;
    }
    // Clicks a part of the caption above the grid.
    static void click_path(TEntityForm* form, int part) {
        const QList<TEntityForm::PathPart> parts = form->path();
        QString before;
        // The x offset of a part is the width of all earlier parts, each followed by the " › "
        // separator.
        for (int i = 0; i < part; ++i) before += parts[i].text + QString::fromUtf16(u" › ");
        const QFontMetrics metrics(form->lblPath->font());
        // Aims at the middle of the part, measured from the left of the label's contents with the
        // label's own font.
        const int x = form->lblPath->contentsRect().left() + metrics.horizontalAdvance(before) +
                      metrics.horizontalAdvance(parts[part].text) / 2;
        QTest::mouseClick(form->lblPath, Qt::LeftButton, {}, QPoint(x, form->lblPath->height() / 2));
    }
    static void press(int key, Qt::KeyboardModifiers modifiers = {}) {
        // Keys go to the focused widget, as a user's keys would. The assertion fails if nothing
        // has focus.
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    }
    static QString path_text(TEntityForm* form) {
        // The caption is HTML, so it is reduced to plain text before comparing.
        return QTextDocumentFragment::fromHtml(form->lblPath->text()).toPlainText();
    }
    // The editor forms of the client panel that can be seen.
    QList<TEntityForm*> shown_forms() const {
        QList<TEntityForm*> shown;
        for (TEntityForm* f : window->model_form()->pnlClient->findChildren<TEntityForm*>())
            if (f->isVisible()) shown.append(f);
        return shown;
    }
    static LONG count(TEntityForm* form) { return kind_access(form->kind().kind).count(form->ObjectList.get()); }
    // Down to the properties of Order in the example.
    TEntityForm* down_to_properties() {
        TEntityForm* models = editor(dot_SysModel);
        click(models, "actShowSysObject");
        TEntityForm* objects = models->child_form(dot_SysObject);
        click_row_named(objects, "ObjectName", "Order");
        click(objects, "actShowSysProperty");
        return objects->child_form(dot_SysProperty);
    }

    QString example;
};

TEST_F(NavigationTest, DeleteAfterADrillDownTakesAPropertyNotItsObject) {
    start_on_example();
    TEntityForm* models = editor(dot_SysModel);
    TEntityForm* properties = down_to_properties();
    TEntityForm* objects = models->child_form(dot_SysObject);
    ASSERT_NE(properties, nullptr);
    // Recorded before the delete, so later checks can see that Order itself survives.
    const Entity order = objects->lstView->focused_row()->object();
    EXPECT_EQ(shown_forms(), QList<TEntityForm*>{properties}) << "covered forms are hidden";
    EXPECT_TRUE(properties->lstView->hasFocus());
    // The caption names the model, then the object, then the title of the shown list.
    EXPECT_EQ(path_text(properties), QString::fromUtf16(u"OrderManagement › Order › 属性"));
    ASSERT_EQ(count(properties), 5);

    // Answers yes to the single delete confirmation.
    dialogs.answers = {true};
    // The properties list has the focus, so Delete acts there, not on the covered objects list.
    press(Qt::Key_Delete);
    EXPECT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(count(properties), 4) << "the first property goes";
    EXPECT_EQ(count(objects), 5) << "Order stays";
    EXPECT_EQ(get(order, dot_SysObject, "ObjectName").toString(), QStringLiteral("Order"));
    // Insert adds a property back, and the model count stays 1.
    keys("Ins");
    EXPECT_EQ(count(properties), 5);
    EXPECT_EQ(count(models), 1);

    window->model_form()->tvTop->setFocus();
    // Tab from the tree must skip the hidden forms and land in the shown one.
    press(Qt::Key_Tab);
    EXPECT_TRUE(properties->isAncestorOf(QApplication::focusWidget())) << "Tab from the tree reaches the shown list";

    click(properties, "actClose");
    EXPECT_EQ(shown_forms(), QList<TEntityForm*>{objects});
    EXPECT_TRUE(objects->lstView->hasFocus());
    // Closing returns to the parent list with the row that was drilled into still focused, and
    // makes it the current object.
    EXPECT_EQ(objects->lstView->focused_row()->object(), order) << "back on the parent row";
    EXPECT_EQ(window->application()->CurrentObject, order);
    window->update_actions();
    EXPECT_FALSE(window->actModelDiagram->isEnabled()) << "the selection is the object on the screen";

    // Part 0 of the caption is the model, which goes straight back to the model list.
    click_path(objects, 0);
    EXPECT_EQ(shown_forms(), QList<TEntityForm*>{models});
    EXPECT_EQ(window->application()->CurrentType, dot_SysModel);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(NavigationTest, EveryWayOfShowingAFormGivesItTheKeys) {
    struct Way {
        const char* name;
        std::function<TEntityForm*()> show;
    };
    // Each way of bringing a list to the screen. Each returns the form that should then be the
    // only one shown and hold the focus.
    const Way ways[] = {
        {"tree click",
         [&] {
             choose_node(dot_SysMapRule);
             return editor(dot_SysMapRule);
         }},
        {"tree click on a covered list",
         [&] {
             click(editor(dot_SysModel), "actShowSysObject");
             choose_node(dot_SysModel);
             return editor(dot_SysModel);
         }},
        {"drill-down",
         [&] {
             click(editor(dot_SysModel), "actShowSysObject");
             return editor(dot_SysModel)->child_form(dot_SysObject);
         }},
        {"caption part",
         [&] {
             click_path(down_to_properties(), 1);
             return editor(dot_SysModel)->child_form(dot_SysObject);
         }},
        {"close",
         [&] {
             click(down_to_properties(), "actClose");
             return editor(dot_SysModel)->child_form(dot_SysObject);
         }},
        {"new",
         [&] {
             click(editor(dot_SysModel), "actShowSysObject");
             click(window->barURL, window->actNew);
             return editor(dot_SysModel);
         }},
        {"open",
         [&] {
             click(editor(dot_SysModel), "actShowSysObject");
             click(window->barURL, window->actOpen, {example});
             return editor(dot_SysModel);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Reopening the example before each way resets the window and data, so the ways do not
        // affect one another.
        start_on_example();
        TEntityForm* form = way.show();
        ASSERT_EQ(shown_forms(), QList<TEntityForm*>{form});
        ASSERT_TRUE(form->isAncestorOf(QApplication::focusWidget()));
        const LONG before = count(form);
        const int models_before = kind_access(dot_SysModel).count(models(*window->application()).get());

        // Insert adds a row to both the data and the grid of the shown form.
        press(Qt::Key_Insert);
        EXPECT_EQ(count(form), before + 1);
        EXPECT_EQ(form->lstView->row_count(), before + 1);
        // Cleared so that the check sees only this copy.
        QApplication::clipboard()->clear();
        press(Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
        // Ctrl+Alt+C copies XML whose root element is named after the form's list.
        EXPECT_TRUE(QApplication::clipboard()->text().contains(form->xml_root_name()));
        dialogs.answers = {true};
        press(Qt::Key_Delete);
        EXPECT_EQ(count(form), before);
        // Deleting in a child list must never take a model with it.
        if (form->kind().kind != dot_SysModel) {
            EXPECT_EQ(kind_access(dot_SysModel).count(models(*window->application()).get()), models_before);
        }
    }
    // No error was shown during any of the ways.
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace velmora::testing
