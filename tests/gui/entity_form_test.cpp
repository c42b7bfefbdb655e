// The entity editor forms driven with real mouse and key events.
#include <functional>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QDesktopServices>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include "app/command_guard.h"
#include "app/dialogs/dlg_text_edit.h"
#include "app/identifiers.h"
#include "platform/com/variant.h"
#include "platform/widgets/cell_editors.h"
#include "tests/gui/entity_form_fixture.h"
#include "tests/gui/key_script.h"

namespace velmora::testing {
namespace {

// Collects the captions of a toolbar's or menu's actions in their order, skipping separators and
// actions with empty text, so that the comparisons below list only named commands.
QStringList captions(const QList<QAction*>& actions) {
    QStringList c;
    for (QAction* a : actions)
        if (!a->isSeparator() && !a->text().isEmpty()) c.append(a->text());
    return c;
}

// Builds the expected captions from UTF-16 literals, so the non-Latin text reaches QString
// unchanged whatever narrow encoding the compiler uses.
QStringList utf16_list(std::initializer_list<const char16_t*> texts) {
    QStringList l;
    for (const char16_t* t : texts) l.append(QString::fromUtf16(t));
    return l;
}

// Checks the starting pane and the command layout, then how enabled states move through three
// stages: nothing bound, bound to an empty list, and bound with a focused row.
TEST_F(EntityFormTest, CommandsAreLaidOutAndEnabledByBindingAndFocus) {
    EXPECT_FALSE(form.side_pane_open());
    EXPECT_EQ(form.front_pane(), form.lstEdit);
    EXPECT_EQ(form.lstView->row_count(), 0);
    // The toolbar and the popup menu hold different command sets. The menu adds the copy variants
    // and places close before refresh, so each list is checked in full and in order.
    EXPECT_EQ(captions(form.ToolBar->actions()),
              utf16_list({u"添加", u"删除", u"编辑", u"复制", u"剪切", u"粘贴", u"过滤", u"排序", u"导入", u"导出",
                          u"帮助", u"刷新", u"关系", u"对象", u"关闭"}));
    EXPECT_EQ(captions(form.pm->actions()),
              utf16_list({u"添加", u"删除", u"编辑", u"复制", u"复制(包括子项)", u"复制并追加",
                          u"复制并追加(包括子项)", u"剪切", u"粘贴", u"过滤", u"排序", u"导入", u"导出", u"关闭",
                          u"刷新", u"关系", u"对象"}));
    EXPECT_EQ(form.actAdd->shortcut(), QKeySequence(Qt::Key_Insert));
    EXPECT_EQ(form.actCopyAllLevel->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+B")));
    // StateID is a column of the grid but starts hidden, so a lookup by name must still find it.
    EXPECT_TRUE(form.lstView->isColumnHidden(column(form, "StateID")));

    // Commands in the first group need only a bound list. Commands in the second group need a row
    // to act on.
    const std::vector<QAction*> bound = {form.actAdd, form.actRefresh, form.actPaste, form.actImportFromFile,
                                         form.actFilter, form.actSort};
    const std::vector<QAction*> rows = {form.actDel, form.actModify, form.actCopyOneLevel, form.actCut,
                                        form.actExporttoFile, form.action(QStringLiteral("actShowSysObject")),
                                        form.action(QStringLiteral("actShowSysForeign"))};
    // Each failure message carries the action's object name and the stage, so a broken expectation
    // names the command.
    auto expect = [&](const std::vector<QAction*>& actions, bool enabled, const char* when) {
        for (QAction* a : actions) EXPECT_EQ(a->isEnabled(), enabled) << a->objectName().toStdString() << " " << when;
    };
    // With nothing bound, nothing has refreshed the states yet, so they are recomputed explicitly
    // before the first check.
    form.update_actions();
    expect(bound, false, "before binding");
    expect(rows, false, "before binding");
    // Close and help are the commands expected to be available with no list bound.
    EXPECT_TRUE(form.actClose->isEnabled() && form.actHelp->isEnabled());

    bind();
    expect(bound, true, "bound to an empty list");
    expect(rows, false, "bound to an empty list");

    // A model added after binding is not in the grid until F5 refreshes it.
    add_model("{M1}", "one");
    QTest::keyClick(form.lstView, Qt::Key_F5);
    ASSERT_EQ(form.lstView->row_count(), 1);
    // The row count is already 1 here, but the row commands are expected to be enabled only after
    // this wait, when the focused row has been seen.
    QTest::qWait(1);  // the idle pass
    expect(rows, true, "with a focused row");
}

// The current identifier is matched against the rows without regard to case: "{bb-2}" focuses the
// row of "{BB-2}". Focusing then writes that row's own spelling back into the application. An
// identifier of another kind is not looked up, so focus falls to the first row.
TEST_F(EntityFormTest, RefreshFocusesTheCurrentIdInAnyCaseOnlyForItsOwnKind) {
    add_model("{AA-1}", "a");
    add_model("{BB-2}", "b");
    add_model("{CC-3}", "c");
    app.SetCurrent(nullptr, dot_SysModel, QStringLiteral("{bb-2}"));
    bind();
    EXPECT_EQ(form.lstView->focused_row(), form.lstView->row(1));
    EXPECT_EQ(app.CurrentID, QStringLiteral("{BB-2}")) << "focusing writes the selection";
    EXPECT_EQ(app.CurrentObject, form.lstView->row(1)->object());

    app.SetCurrent(nullptr, dot_SysObject, QStringLiteral("{CC-3}"));
    form.RefreshView();
    EXPECT_EQ(form.lstView->focused_row(), form.lstView->row(0)) << "another kind's identifier focuses the first row";
}

// A filter keeps only the object named "b". Insert still appends the new, unnamed object as a
// visible row, and the filter drops it only on the next refresh.
TEST_F(EntityFormTest, InsertAppendsANewEntityAtTheEndWhateverTheFilter) {
    const Entity model = add_model("{M1}", "m");
    add_object(model, "a");
    add_object(model, "b");
    velmora::editors::TSysObjectForm objects;
    host.embed(&objects);
    // The form works on the model's own child list, so an insert lands in the same list the count
    // below reads.
    objects.ObjectList = kind_access(dot_SysModel).child_list(model.get(), dot_SysObject);
    objects.ModelApplication = &app;
    ComPtr<IFilterParams> filter;
    // New adds a filter entry to the list's filter parameters. It is configured here and takes
    // effect when SetParentObject binds the form.
    ASSERT_EQ(kind_access(dot_SysObject).filter_params(objects.ObjectList.get())->New(filter.out()), S_OK);
    filter->put_Ident(dpt_SysObjectObjectName);
    filter->put_Operation(foEqual);
    filter->put_DataValue(velmora::com::Variant::from_text(u"b"));
    // Binding applies the filter, so only "b" of the two objects shows.
    objects.SetParentObject(model);
    ASSERT_EQ(objects.lstView->row_count(), 1);

    objects.lstView->setFocus();
    QTest::keyClick(objects.lstView, Qt::Key_Insert);
    ASSERT_EQ(objects.lstView->row_count(), 2);
    GridRow* added = objects.lstView->row(1);
    EXPECT_EQ(objects.lstView->focused_row(), added);
    const QString id = cell(objects, 1, "SysObjectID");
    // 38 characters is the braced GUID text form: 32 hex digits, 4 hyphens and 2 braces.
    EXPECT_EQ(id.size(), 38);
    // The new object's SysModelID is filled in from the parent model bound to the form.
    EXPECT_EQ(cell(objects, 1, "SysModelID"), QStringLiteral("{M1}"));
    EXPECT_EQ(app.CurrentType, dot_SysObject);
    EXPECT_EQ(app.CurrentID, id);
    // The list holds a, b and the new object, although the filtered grid shows only two rows.
    EXPECT_EQ(kind_access(dot_SysObject).count(objects.ObjectList.get()), 3);

    objects.RefreshView();
    EXPECT_EQ(objects.lstView->row_count(), 1) << "the next refresh filters the new row out";
}

// Ctrl-clicks build a selection of rows 0, 2 and 4. One Delete press answered No changes nothing.
// One answered Yes removes exactly those rows, leaving "1" and "3".
TEST_F(EntityFormTest, DeletingSelectedRowsAsksOnceAndRemovesExactlyThose) {
    // Identifiers run from "{M0}" to "{M4}", with names "0" to "4".
    for (const char* name : {"0", "1", "2", "3", "4"}) add_model(QByteArray("{M").append(name).append("}").constData(), name);
    bind();
    click_row(form.lstView, 0);
    click_row(form.lstView, 2, Qt::ControlModifier);
    click_row(form.lstView, 4, Qt::ControlModifier);
    ASSERT_EQ(form.lstView->selected_rows().size(), 3);
    // SelectedList follows the grid's whole selection, not only the focused row.
    EXPECT_EQ(kind_access(dot_SysModel).count(form.SelectedList().get()), 3);
    // Remembers the selection from before the deletion, to check afterwards that it no longer
    // names a removed entity.
    const Entity focused = app.CurrentObject;
    ASSERT_TRUE(focused);

    // The dialog fake answers questions from this queue in order and records each question in
    // asked.
    dialogs.answers = {false};
    QTest::keyClick(form.lstView, Qt::Key_Delete);
    // Each recorded question is the caption and the message joined by "|".
    EXPECT_EQ(dialogs.asked, QStringList{QString::fromUtf16(u"删除提示|你确定删除吗")});
    EXPECT_EQ(kind_access(dot_SysModel).count(list.get()), 5);
    EXPECT_EQ(form.lstView->row_count(), 5);

    dialogs.answers = {true};
    QTest::keyClick(form.lstView, Qt::Key_Delete);
    // The second press asks exactly one more question, so three selected rows still take a single
    // confirmation.
    EXPECT_EQ(dialogs.asked.size(), 2);
    QStringList left;
    for (LONG i = 0; i < kind_access(dot_SysModel).count(list.get()); ++i)
        left.append(get(kind_access(dot_SysModel).item(list.get(), i), dot_SysModel, "SysModelName").toString());
    EXPECT_EQ(left, (QStringList{"1", "3"}));
    EXPECT_EQ(form.lstView->row_count(), 2);
    EXPECT_NE(app.CurrentObject, focused) << "the selection no longer names a deleted entity";
}

// Row 0 is focused after binding, so the objects command first opens model A's two objects.
// Closing hands focus and the selection back to the parent. Reopening reuses the same child form,
// rebound to the parent row that is then focused.
TEST_F(EntityFormTest, ChildFormsRebindAndClosingUncoversTheParent) {
    const Entity a = add_model("{A}", "A");
    const Entity b = add_model("{B}", "B");
    add_model("{C}", "C");
    add_object(a, "a1");
    add_object(a, "a2");
    add_object(b, "b1");
    bind();
    QAction* show_objects = form.action(QStringLiteral("actShowSysObject"));
    // Opening the child form makes its first object the application's selection, as the next lines
    // check.
    show_objects->trigger();
    TEntityForm* child = form.child_form(dot_SysObject);
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->isVisible());
    EXPECT_EQ(child->lstView->row_count(), 2);
    EXPECT_EQ(app.CurrentType, dot_SysObject) << "the first object becomes the selection";
    EXPECT_EQ(app.CurrentID, get(kind_access(dot_SysObject).item(child->ObjectList.get(), 0), dot_SysObject, "SysObjectID"));

    // Closing only hides the child. Focus returns to the parent grid at the row it had, and that
    // row's entity becomes current again.
    child->actClose->trigger();
    EXPECT_FALSE(child->isVisible());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.lstView->focused_row(), form.lstView->row(0));
    EXPECT_TRUE(form.lstView->hasFocus());
    EXPECT_EQ(app.CurrentObject, a) << "the parent row on the screen is the selection again";

    // Selecting model B and showing objects again rebinds the same child to B's single object.
    click_row(form.lstView, 1);
    show_objects->trigger();
    EXPECT_EQ(form.child_form(dot_SysObject), child) << "the child form is reused";
    ASSERT_EQ(child->lstView->row_count(), 1);
    EXPECT_EQ(cell(*child, 0, "ObjectName"), QStringLiteral("b1"));
    EXPECT_EQ(child->ParentObject(), b);

    child->actClose->trigger();
    // Model C has no objects, so the child opens empty. With no first row to focus, the selection
    // stays on the model.
    click_row(form.lstView, 2);
    show_objects->trigger();
    EXPECT_EQ(child->lstView->row_count(), 0);
    EXPECT_EQ(app.CurrentType, dot_SysModel) << "a model without objects keeps the selection";
}

TEST_F(EntityFormTest, EditsInTheGridReachTheEntity) {
    const Entity m = add_model("{M1}", "old");
    bind();
    type_into(form.lstView, form.lstView->row(0), column(form, "SysModelName"), QStringLiteral("new name"));
    EXPECT_EQ(get(m, dot_SysModel, "SysModelName").toString(), QStringLiteral("new name"));
    EXPECT_EQ(get(m, dot_SysModel, "SysModelID").toString(), QStringLiteral("{M1}"));

    // Moving the focus out of an open editor ends the edit as well.
    open_cell(form.lstView, form.lstView->row(0), column(form, "Descript"));
    // The cell editor is a ButtonEdit, and line() is its text field, which receives the typed
    // keys.
    auto* editor = qobject_cast<velmora::widgets::ButtonEdit*>(form.lstView->active_editor());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor->line(), QStringLiteral("typed"));
    // Moving focus to another widget ends the edit. processEvents delivers the focus change before
    // the entity is read.
    form.lstEdit->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(get(m, dot_SysModel, "Descript").toString(), QStringLiteral("typed"));
}

TEST_F(EntityFormTest, EditingStartsByF2DoubleClickOrTypingNeverByAClick) {
    const Entity m = add_model("{M1}", "alpha");
    add_model("{M2}", "beta");
    bind();
    TreeListGrid* grid = form.lstView;
    const int name = column(form, "SysModelName");
    auto line = [grid] {
        auto* editor = qobject_cast<velmora::widgets::ButtonEdit*>(grid->active_editor());
        return editor ? editor->line() : nullptr;
    };
    // The two clicks are spaced by twice the double-click interval so they are not merged into a
    // double click. The first focuses the cell, and the second falls on the focused cell.
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell_center(grid, grid->row(0), name));
        QTest::qWait(QApplication::doubleClickInterval() * 2);
    }
    EXPECT_EQ(grid->active_editor(), nullptr) << "a click on the focused cell opens no editor";

    QTest::keyClick(grid, Qt::Key_F2);
    ASSERT_NE(line(), nullptr);
    EXPECT_TRUE(line()->selectedText().isEmpty()) << "F2 puts the caret after the text";
    // Position 5 is just after the last character of "alpha".
    EXPECT_EQ(line()->cursorPosition(), 5);
    QTest::keyClicks(line(), QStringLiteral("XY"));
    // Escape discards "alphaXY" and closes the editor, leaving both the cell and the entity
    // unchanged.
    QTest::keyClick(line(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->active_editor(), nullptr);
    EXPECT_EQ(cell(form, 0, "SysModelName"), QStringLiteral("alpha")) << "Esc restores the old value";
    EXPECT_EQ(get(m, dot_SysModel, "SysModelName").toString(), QStringLiteral("alpha"));

    grid->setFocus();
    // F2 opens the editor with the caret at the end. Home moves it to the start, Del removes the
    // "a", and Return commits: "alpha" becomes "lpha". The grid's delete command never runs, so no
    // question is recorded.
    keys("F2 Home Del Return");
    QCoreApplication::processEvents();
    EXPECT_EQ(get(m, dot_SysModel, "SysModelName").toString(), QStringLiteral("lpha")) << "Del in an editor is the editor's";
    EXPECT_TRUE(dialogs.asked.isEmpty());

    // Typing a character on the grid opens the editor with that character in place of the old
    // value. The key has no Shift, so the result is "z".
    QTest::keyClick(grid, Qt::Key_Z);
    ASSERT_NE(line(), nullptr) << "a typed character opens the editor";
    QTest::keyClick(line(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(get(m, dot_SysModel, "SysModelName").toString(), QStringLiteral("z")) << "and replaces the value";

    // As a window system reports it: press, release, press, double click, release.
    const QPoint second = cell_center(grid, grid->row(1), name);
    // The click, the double-click event and the final release below follow the order in the
    // existing comment, so the grid sees the same sequence of events as from a real mouse.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, second);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, second);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, second);
    ASSERT_NE(line(), nullptr) << "a double click opens the editor";
    QTest::keyClick(line(), Qt::Key_Escape);
    QCoreApplication::processEvents();

    // With the editor closed, Delete reaches the grid's command. Answered Yes, it removes one of
    // the two models.
    dialogs.answers = {true};
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(kind_access(dot_SysModel).count(list.get()), 1) << "Del in the grid deletes the selected row";
}

// The path label names the parents as escaped text, with links that lead back. Clearing a parent's
// name makes the path fall back to the parent's identifier.
TEST_F(EntityFormTest, TheCaptionNamesTheParentsAsTextAndLeadsBack) {
    const Entity m = add_model("{M1}", "<b>A&amp;B</b>");
    add_object(m, "o1");
    bind();
    // With no parent, the label holds only the kind's caption in bold markup.
    EXPECT_EQ(form.lblPath->text(), QString::fromUtf16(u"<b>模型</b>"));
    form.action(QStringLiteral("actShowSysObject"))->trigger();
    TEntityForm* objects = form.child_form(dot_SysObject);
    const QList<TEntityForm::PathPart> parts = objects->path();
    ASSERT_EQ(parts.size(), 2);
    // path() keeps the raw name. Escaping happens only when the label text is built.
    EXPECT_EQ(parts[0].text, QStringLiteral("<b>A&amp;B</b>"));
    EXPECT_EQ(parts[1].text, QString::fromUtf16(u"对象"));
    // Escaping turns "<" into "&lt;" and "&" into "&amp;", so the stored "&amp;" appears in the
    // label as "&amp;amp;".
    EXPECT_TRUE(objects->lblPath->text().contains(QStringLiteral("&lt;b&gt;A&amp;amp;B&lt;/b&gt;")))
        << "a name is shown as text, never as markup";

    set(m, dot_SysModel, "SysModelName", QString());
    // Rebinding the same parent rebuilds the path after its name has been cleared.
    objects->SetParentObject(m);
    EXPECT_EQ(objects->path()[0].text, QStringLiteral("{M1}")) << "an unnamed parent shows its identifier";
    // Emitting the link "0", the first path part, works as a click on it would: the child closes
    // and the parent grid takes focus.
    emit objects->lblPath->linkActivated(QStringLiteral("0"));
    EXPECT_FALSE(objects->isVisible());
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.lstView->hasFocus());
}

TEST_F(EntityFormTest, TheTextButtonOpensTheTextDialogWithTheCellsText) {
    const Entity m = add_model("{M1}", "m");
    bind();
    form.actModify->trigger();
    // Answers the dialog once it is shown: types a second line and presses OK, or Cancel.
    auto answer = [](bool ok, QString* seen) {
        // The click on the editor's button opens the dialog modally and returns only after it
        // closes. The answer must therefore be queued first, as a zero-delay timer that runs
        // inside the dialog's event loop.
        QTimer::singleShot(0, [ok, seen] {
            auto* dialog = qobject_cast<velmora::app::TDlgTextEdit*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            *seen = dialog->GetText();
            // Ctrl+End moves the caret past the existing text, so the new line is appended after
            // "first".
            QTest::keyClick(dialog->mmoText, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(dialog->mmoText, Qt::Key_Return);
            QTest::keyClicks(dialog->mmoText, QStringLiteral("second line"));
            QTest::mouseClick(ok ? dialog->BitBtn1 : dialog->BitBtn2, Qt::LeftButton);
        });
    };
    // The grid's Descript cell and the edit pane's Descript row.
    struct Case {
        const char* where;
        TreeListGrid* grid;
        int row;
        int column;
    };
    // Row 2, column 1 of the edit pane is the value cell of the Descript row.
    const Case cases[] = {{"grid", form.lstView, 0, column(form, "Descript")}, {"edit pane", form.lstEdit, 2, 1}};
    for (const Case& c : cases) {
        set(m, dot_SysModel, "Descript", QStringLiteral("first"));
        // Descript is reset to "first" before each case, and the refresh puts that value into both
        // the grid and the pane.
        form.RefreshView();
        open_cell(c.grid, c.grid->row(c.row), c.column);
        auto* editor = qobject_cast<velmora::widgets::ButtonEdit*>(c.grid->active_editor());
        ASSERT_NE(editor, nullptr) << c.where;
        QString seen;
        answer(false, &seen);
        QTest::mouseClick(editor->button(), Qt::LeftButton);
        EXPECT_EQ(seen, QStringLiteral("first")) << c.where;
        EXPECT_EQ(editor->value(), QStringLiteral("first")) << c.where << ": Cancel keeps the text";

        answer(true, &seen);
        QTest::mouseClick(editor->button(), Qt::LeftButton);
        // Ctrl+End, Return and the typed text append a line, so OK returns "first\nsecond line"
        // into the editor.
        EXPECT_EQ(editor->value(), QStringLiteral("first\nsecond line")) << c.where;
        // The dialog writes only into the editor. The entity changes only when Return commits the
        // edit.
        EXPECT_EQ(get(m, dot_SysModel, "Descript").toString(), QStringLiteral("first")) << c.where << ": not yet";
        QTest::keyClick(editor->line(), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(cell(form, 0, "Descript"), QStringLiteral("first\nsecond line")) << c.where;
        EXPECT_EQ(get(m, dot_SysModel, "Descript").toString(), QStringLiteral("first\nsecond line")) << c.where;
    }
}

// Each command runs while an open editor holds text that has not been committed. The command must
// commit that text before it changes the rows, or the typed value is lost.
TEST_F(EntityFormTest, CommandsKeepWhatIsTypedInAnOpenCell) {
    // Each command changes the rows while a cell editor still holds typed text.
    struct Case {
        const char* what;
        std::function<void(TEntityForm&)> run;
    };
    const Case cases[] = {
        {"Insert", [](TEntityForm& f) { QTest::keyClick(f.lstView, Qt::Key_Insert); }},
        {"F5", [](TEntityForm& f) { QTest::keyClick(f.lstView, Qt::Key_F5); }},
        {"toolbar add", [](TEntityForm& f) {
             QTest::mouseClick(f.ToolBar->widgetForAction(f.actAdd), Qt::LeftButton);
         }},
    };
    const Entity m = add_model("{M1}", "old");
    bind();
    for (const Case& c : cases) {
        set(m, dot_SysModel, "SysModelName", QStringLiteral("old"));
        // The name is reset and the view refreshed, so every case starts from "old".
        form.RefreshView();
        open_cell(form.lstView, form.lstView->row(0), column(form, "SysModelName"));
        auto* editor = qobject_cast<velmora::widgets::ButtonEdit*>(form.lstView->active_editor());
        ASSERT_NE(editor, nullptr) << c.what;
        // Ctrl+A selects "old", so the typed text replaces it instead of being appended.
        QTest::keyClick(editor->line(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor->line(), QStringLiteral("typed"));
        c.run(form);
        QCoreApplication::processEvents();
        EXPECT_EQ(get(m, dot_SysModel, "SysModelName").toString(), QStringLiteral("typed")) << c.what;
    }
}

// The modify command opens the side pane with the edit grid in front. The pane has one row per
// field, with the caption in column 0 and the value in column 1.
TEST_F(EntityFormTest, TheEditPaneWritesTheRowAndTheEntity) {
    const Entity m = add_model("{M1}", "m");
    bind();
    form.actModify->trigger();
    EXPECT_TRUE(form.side_pane_open());
    EXPECT_EQ(form.front_pane(), form.lstEdit);
    ASSERT_EQ(form.lstEdit->row_count(), 3);
    GridRow* name_row = form.lstEdit->row(1);
    EXPECT_EQ(name_row->cell(0).toString(), QString::fromUtf16(u"名称"));
    EXPECT_EQ(name_row->cell(1).toString(), QStringLiteral("m"));

    // A commit in the pane reaches both the entity and the main grid's cell.
    type_into(form.lstEdit, name_row, 1, QString::fromUtf16(u"订单模型"));
    EXPECT_EQ(cell(form, 0, "SysModelName"), QString::fromUtf16(u"订单模型"));
    EXPECT_EQ(get(m, dot_SysModel, "SysModelName").toString(), QString::fromUtf16(u"订单模型"));
}

// Pane rows 0, 1 and 2 hold StateID, the name and Descript. Edits from the grid and from the pane
// must each reach the entity, whatever their order.
TEST_F(EntityFormTest, EditsInTheGridAndThePaneBothReachTheEntityInEitherOrder) {
    const Entity m = add_model("{M1}", "m");
    bind();
    form.actModify->trigger();
    type_into(form.lstEdit, form.lstEdit->row(2), 1, QStringLiteral("from the pane"));
    type_into(form.lstView, form.lstView->row(0), column(form, "SysModelName"), QStringLiteral("from the grid"));
    EXPECT_EQ(get(m, dot_SysModel, "Descript").toString(), QStringLiteral("from the pane"));
    EXPECT_EQ(get(m, dot_SysModel, "SysModelName").toString(), QStringLiteral("from the grid"));

    // A later pane commit on another row must not write back a stale name from the pane.
    type_into(form.lstEdit, form.lstEdit->row(0), 1, QStringLiteral("state"));
    EXPECT_EQ(get(m, dot_SysModel, "SysModelName").toString(), QStringLiteral("from the grid"))
        << "a pane edit after a grid edit keeps the grid's value";
    EXPECT_EQ(get(m, dot_SysModel, "StateID").toString(), QStringLiteral("state"));
}

// guarded wraps a handler so that a thrown ComError becomes an error dialog recorded as
// "caption|message", and control returns to the event loop.
TEST_F(EntityFormTest, AnErrorEndsTheCommandAndIsShown) {
    bind();
    QAction failing(&form);
    // With this context, F9 fires while focus is on any widget inside the form, such as the grid.
    failing.setShortcut(QKeySequence(Qt::Key_F9));
    failing.setShortcutContext(Qt::WidgetWithChildrenShortcut);
    form.addAction(&failing);
    QObject::connect(&failing, &QAction::triggered, velmora::app::guarded([] {
                         throw velmora::com::ComError(E_FAIL, "the store refused");
                     }));
    form.lstView->setFocus();
    QTest::keyClick(form.lstView, Qt::Key_F9);
    EXPECT_EQ(dialogs.errors, QStringList{QString::fromUtf16(u"错误|the store refused")});
    // Insert still works after the failure, which shows that the form still handles later
    // commands.
    QTest::keyClick(form.lstView, Qt::Key_Insert);
    EXPECT_EQ(form.lstView->row_count(), 1) << "the program goes on";
}

TEST_F(EntityFormTest, IntegerAndBooleanRowsOfTheEditPaneUseTheirEditors) {
    const Entity model = add_model("{M1}", "m");
    const Entity object = add_object(model, "o");
    const EntityList properties = kind_access(dot_SysObject).child_list(object.get(), dot_SysProperty);
    // Adds one property, "{P1}", named "Id", to the object's property list.
    const Entity p = add(properties, dot_SysProperty, QStringLiteral("{P1}"), "PropertyName", QStringLiteral("Id"));
    velmora::editors::TSysPropertyForm form_p;
    // show_child_form binds the property form to the object and shows it.
    show_child_form(form_p, object);
    form_p.actModify->trigger();
    // Rows: IsPrimary, PropertyName, PropertyType, PropertySize, ...
    type_into(form_p.lstEdit, form_p.lstEdit->row(3), 1, QStringLiteral("250"));
    // The pane commits the text "250" as the integer 250.
    EXPECT_EQ(get(p, dot_SysProperty, "PropertySize").toInt(), 250);
    // The boolean row shows a check box; clicking its cell and pressing Space ticks it.
    GridRow* primary = form_p.lstEdit->row(0);
    EXPECT_EQ(primary->data(1, Qt::CheckStateRole), QVariant(Qt::Unchecked));
    // The click makes the check cell current, and Space toggles its check state.
    QTest::mouseClick(form_p.lstEdit->viewport(), Qt::LeftButton, {}, cell_center(form_p.lstEdit, primary, 1));
    QTest::keyClick(form_p.lstEdit, Qt::Key_Space);
    EXPECT_TRUE(get(p, dot_SysProperty, "IsPrimary").toBool());
    // Column 0 of the property grid shows IsPrimary as a boolean value.
    EXPECT_EQ(form_p.lstView->row(0)->cell(0), QVariant(true)) << "the grid row shows it too";
}

TEST_F(EntityFormTest, FilterAndSortPanesShapeTheGridInRowOrder) {
    const Entity model = add_model("{M1}", "m");
    struct Shown {
        const char* name;
        const char* shown;
        const char* descript;
    };
    // Four objects, written as name, display name and description: "a x keep", "z b keep", "a x
    // drop" and "z z keep".
    for (const Shown& o : {Shown{"a", "x", "keep"}, Shown{"z", "b", "keep"}, Shown{"a", "x", "drop"}, Shown{"z", "z", "keep"}}) {
        const Entity e = add_object(model, o.name);
        set(e, dot_SysObject, "DisplayName", QString::fromLatin1(o.shown));
        set(e, dot_SysObject, "Descript", QString::fromLatin1(o.descript));
    }
    velmora::editors::TSysObjectForm objects;
    show_child_form(objects, model);
    objects.actFilter->trigger();
    // Opening the filter brings its pane to the front, with one row per filterable entry.
    EXPECT_EQ(objects.front_pane(), objects.lstFilter);
    EXPECT_EQ(objects.lstFilter->row_count(), 25);
    // Joins the three cells of each visible row, e.g. "axkeep", with rows separated by spaces, so
    // one string shows both the order and the content.
    auto shown = [&] {
        QStringList rows;
        for (int i = 0; i < objects.lstView->row_count(); ++i)
            rows.append(cell(objects, i, "ObjectName") + cell(objects, i, "DisplayName") + cell(objects, i, "Descript"));
        return rows.join(QLatin1Char(' '));
    };
    // A pane row's tick by Space on its check cell; other cells as their editors commit them.
    auto tick = [](TreeListGrid* pane, int row) {
        pane->setFocus();
        pane->setCurrentItem(pane->row(row), 0);
        QTest::keyClick(pane, Qt::Key_Space);
    };
    // Sets the edit data directly, as an editor's commit would.
    auto commit = [](TreeListGrid* pane, int row, int column, const QString& value) {
        pane->row(row)->setData(column, Qt::EditRole, value);
    };
    // Rows: ObjectName "or", DisplayName "and", Descript: (a or b) and keep.
    commit(objects.lstFilter, 0, 3, QStringLiteral("a"));
    commit(objects.lstFilter, 0, 4, QString::fromUtf16(u"或"));
    commit(objects.lstFilter, 1, 3, QStringLiteral("b"));
    commit(objects.lstFilter, 2, 3, QStringLiteral("keep"));
    EXPECT_EQ(shown(), QStringLiteral("axkeep zbkeep axdrop zzkeep")) << "nothing ticked shows everything";
    for (int row : {0, 1, 2}) tick(objects.lstFilter, row);
    EXPECT_EQ(shown(), QStringLiteral("axkeep zbkeep"));
    // Space toggles the tick, so ticking the same rows again clears them.
    for (int row : {0, 1, 2}) tick(objects.lstFilter, row);
    EXPECT_EQ(shown(), QStringLiteral("axkeep zbkeep axdrop zzkeep")) << "unticking brings all back";
    // Filtering only hides rows. The list still holds all four objects.
    EXPECT_EQ(kind_access(dot_SysObject).count(objects.ObjectList.get()), 4);

    // Sort keys follow row order: Descript ticked first, ObjectName (row 0, descending) still leads.
    objects.actSort->trigger();
    // Column 2 holds the direction. Row 0, ObjectName, is set to descending but stays unticked.
    commit(objects.lstSort, 0, 2, QString::fromUtf16(u"降序"));
    EXPECT_EQ(shown(), QStringLiteral("axkeep zbkeep axdrop zzkeep")) << "an unticked row changes nothing";
    tick(objects.lstSort, 2);
    tick(objects.lstSort, 0);
    // ObjectName (descending) leads, then Descript: names z, z, a, a give "zbkeep zzkeep" (equal
    // descriptions), then "drop" before "keep" for the two "a" rows.
    EXPECT_EQ(shown(), QStringLiteral("zbkeep zzkeep axdrop axkeep"));
}

// Copies an object with one property from model A to model B, then checks a copy of all levels,
// clipboard text that must be refused, and a cut answered No.
TEST_F(EntityFormTest, CopyAndPasteMoveEntitiesBetweenModelsWithNewIdentifiers) {
    const Entity a = add_model("{A}", "A");
    const Entity b = add_model("{B}", "B");
    const Entity source = add_object(a, "Customer");
    add(kind_access(dot_SysObject).child_list(source.get(), dot_SysProperty), dot_SysProperty, QStringLiteral("{P}"),
        "PropertyName", QStringLiteral("Id"));
    velmora::editors::TSysObjectForm from, to;
    show_child_form(from, a);
    show_child_form(to, b);
    host.embed(&from);  // only the shown form takes clicks and keys
    click_row(from.lstView, 0);
    // Counts the property children of the entity in the grid's last row.
    auto children_of_last = [&](TEntityForm& f) {
        const Entity last = f.lstView->row(f.lstView->row_count() - 1)->object();
        return kind_access(dot_SysProperty).count(kind_access(dot_SysObject).child_list(last.get(), dot_SysProperty).get());
    };

    // Ctrl+Alt+C copies the focused object, and Ctrl+Alt+V in the other form pastes it under model
    // B.
    QTest::keyClick(from.lstView, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);  // one level
    host.embed(&to);
    QTest::keyClick(to.lstView, Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(to.lstView->row_count(), 1);
    EXPECT_EQ(cell(to, 0, "ObjectName"), QStringLiteral("Customer"));
    EXPECT_EQ(cell(to, 0, "SysModelID"), QStringLiteral("{B}"));
    // The pasted object gets a new identifier and B's SysModelID.
    EXPECT_NE(cell(to, 0, "SysObjectID"), get(source, dot_SysObject, "SysObjectID").toString());
    EXPECT_EQ(children_of_last(to), 0) << "a one-level copy pastes without children";
    // Pasting makes the new object the application's selection.
    EXPECT_EQ(app.CurrentID, cell(to, 0, "SysObjectID"));

    from.lstView->setFocus();
    // The command that copies all levels and pastes within the same form appends a second
    // "Customer" that keeps its property.
    from.actCopyAllLevelandPaste->trigger();
    ASSERT_EQ(from.lstView->row_count(), 2);
    EXPECT_EQ(children_of_last(from), 1);

    // Another kind's text, lower-case root names and text that is not XML.
    QGuiApplication::clipboard()->setText(QStringLiteral("<SysModelXMLData/>"));
    to.actPaste->trigger();
    EXPECT_EQ(to.lstView->row_count(), 1);
    // A lower-case root of this form's own kind is accepted, but an empty document adds no rows.
    QGuiApplication::clipboard()->setText(QStringLiteral("<sysobjectxmldata/>"));
    to.actPaste->trigger();
    EXPECT_EQ(to.lstView->row_count(), 1) << "an empty document appends nothing";
    // Text that is not XML is reported through the error dialog, and the rows stay as they were.
    QGuiApplication::clipboard()->setText(QStringLiteral("not xml"));
    to.actPaste->trigger();
    EXPECT_EQ(dialogs.errors.size(), 1) << "the error is shown";
    EXPECT_EQ(to.lstView->row_count(), 1);

    // Cut answered No keeps the rows but fills the clipboard.
    host.embed(&from);
    click_row(from.lstView, 0);
    // Cut asks before removing anything. Answered No, it keeps both rows, but the clipboard
    // already holds the copied object.
    dialogs.answers = {false};
    from.actCut->trigger();
    EXPECT_EQ(from.lstView->row_count(), 2);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("Customer")));
}

// Exports two selected objects to a file, then imports that file twice into model B. Each import
// must create objects with new identifiers and their property children.
TEST_F(EntityFormTest, ExportedRowsImportAsNewEntitiesAsOftenAsImported) {
    const Entity a = add_model("{A}", "A");
    const Entity b = add_model("{B}", "B");
    for (const char* name : {"o0", "o1", "o2", "o3", "o4"}) {
        const Entity o = add_object(a, name);
        add(kind_access(dot_SysObject).child_list(o.get(), dot_SysProperty), dot_SysProperty, velmora::app::NewGuidText(),
            "PropertyName", QStringLiteral("Id"));
    }
    velmora::editors::TSysObjectForm from, to;
    // The same binding step serves both forms: objects of A in from, and objects of B in to.
    for (auto& [form_, model] : {std::pair<TEntityForm*, Entity>{&from, a}, std::pair<TEntityForm*, Entity>{&to, b}})
        show_child_form(*form_, model);
    to.update_actions();
    // With an empty list, import is enabled but export, which needs rows, is not.
    EXPECT_TRUE(to.actImportFromFile->isEnabled() && !to.actExporttoFile->isEnabled()) << "empty list";
    host.embed(&from);  // only the shown form takes clicks and keys
    click_row(from.lstView, 1);
    click_row(from.lstView, 3, Qt::ControlModifier);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("two.SysObject"));
    // The fake save dialog answers with this path.
    dialogs.save_files = {file};
    // Ctrl+Alt+E exports the selected rows 1 and 3, "o1" and "o3".
    QTest::keyClick(from.lstView, Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
    // The save dialog is offered one filter, for the kind's file extension.
    EXPECT_EQ(dialogs.filters, QStringList{QString::fromUtf16(u"SysObject文件 (*.SysObject)")});
    ASSERT_TRUE(QFile::exists(file));

    // Each import takes the next queued open-file answer, so both imports read the same file.
    dialogs.open_files = {file, file};
    to.actImportFromFile->trigger();
    to.actImportFromFile->trigger();
    ASSERT_EQ(to.lstView->row_count(), 4);
    QStringList names;
    QSet<QString> ids;
    for (int i = 0; i < 4; ++i) {
        names.append(cell(to, i, "ObjectName"));
        ids.insert(cell(to, i, "SysObjectID"));
        EXPECT_EQ(cell(to, i, "SysModelID"), QStringLiteral("{B}"));
        const Entity o = to.lstView->row(i)->object();
        EXPECT_EQ(kind_access(dot_SysProperty).count(kind_access(dot_SysObject).child_list(o.get(), dot_SysProperty).get()), 1);
    }
    // Each import appends the exported objects in their order.
    EXPECT_EQ(names, (QStringList{"o1", "o3", "o1", "o3"}));
    // Four distinct identifiers across the two imports of the same file.
    EXPECT_EQ(ids.size(), 4) << "every import makes new identifiers";

    // A path that does not exist ends the import with an error and adds no rows.
    dialogs.open_files = {dir.filePath(QStringLiteral("missing.SysObject"))};
    to.actImportFromFile->trigger();
    EXPECT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(to.lstView->row_count(), 4);
}

// A model is deleted while a hidden child form still has a row holding one of its objects. The
// row's entity must still accept edits without errors.
TEST_F(EntityFormTest, RowsKeepTheirEntitiesAliveWhateverIsDeleted) {
    const Entity a = add_model("{A}", "A");
    add_object(a, "a1");
    bind();
    form.action(QStringLiteral("actShowSysObject"))->trigger();
    TEntityForm* child = form.child_form(dot_SysObject);
    ASSERT_EQ(child->lstView->row_count(), 1);
    const Entity shown = child->lstView->row(0)->object();

    // The model goes, with its objects, while the child form still shows one of them.
    child->actClose->trigger();
    app.SetCurrent(a, dot_SysModel, QStringLiteral("{A}"));  // as focusing its row again would
    dialogs.answers = {true};
    form.actDel->trigger();
    EXPECT_EQ(kind_access(dot_SysModel).count(list.get()), 0);
    // A deleted selection is cleared: no object, kind -1 and an empty identifier.
    EXPECT_FALSE(app.CurrentObject) << "the deleted selection is cleared";
    EXPECT_EQ(app.CurrentType, -1);
    EXPECT_TRUE(app.CurrentID.isEmpty());

    // The hidden child form is embedded again so it takes the typed keys.
    host.embed(child);
    type_into(child->lstView, child->lstView->row(0), column(*child, "ObjectName"), QStringLiteral("still here"));
    EXPECT_EQ(get(shown, dot_SysObject, "ObjectName").toString(), QStringLiteral("still here"));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
}

// Receives the file URLs that QDesktopServices would otherwise open. setUrlHandler names the
// method by string, so it must be a slot.
class UrlCatcher : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl& url) { opened.append(url); }

public:
    QList<QUrl> opened;
};

TEST_F(EntityFormTest, HelpOpensTheKindsPageWhenItExists) {
    QTemporaryDir data;
    // Help pages are looked up under this variable's directory, in help/<kind>.html.
    qputenv("VELMORA_DATA_DIR", data.path().toUtf8());
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    // With no page for the kind, help opens nothing.
    form.actHelp->trigger();
    EXPECT_TRUE(catcher.opened.isEmpty()) << "a missing page opens nothing";

    QDir(data.path()).mkpath(QStringLiteral("help"));
    // An empty file is enough, because the check below needs only the page's path.
    QFile page(data.filePath(QStringLiteral("help/SysModel.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    form.lstView->setFocus();
    QTest::keyClick(form.lstView, Qt::Key_F1);
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0], QUrl::fromLocalFile(page.fileName()));
    // The handler and the variable are removed so that later tests see neither.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    qunsetenv("VELMORA_DATA_DIR");
}

}  // namespace
}  // namespace velmora::testing

#include "entity_form_test.moc"
