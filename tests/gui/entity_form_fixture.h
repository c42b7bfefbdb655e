// The fixture of the entity editor form tests: a form in a host panel on the screen, bound
// to an application object, and the mouse and key steps a user takes in its grids.
#pragma once

#include <QApplication>
#include <QTest>

#include "app/identifiers.h"
#include "editors/entity_form.h"
#include "tests/gui/gui_test.h"

namespace velmora::testing {

using velmora::editors::TEntityForm;
using velmora::editors::TSysModelForm;
using velmora::widgets::GridRow;
using velmora::widgets::HostPanel;
using velmora::widgets::TreeListGrid;

class EntityFormTest : public GuiTest {
protected:
    void SetUp() override {
        host.resize(1000, 700);
        host.show();
        host.embed(&form);
        QApplication::setActiveWindow(&host);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        list = models(app);
    }
    void bind() {
        form.ObjectList = list;
        form.ModelApplication = &app;
        form.HostPanel = &host;
        form.RefreshIfBound();
    }
    Entity add_model(const char* id, const char* name) {
        return add(list, dot_SysModel, QString::fromLatin1(id), "SysModelName", QString::fromLatin1(name));
    }
    static Entity add_object(const Entity& model, const char* name) {
        const EntityList objects = kind_access(dot_SysModel).child_list(model.get(), dot_SysObject);
        Entity o = add(objects, dot_SysObject, velmora::app::NewGuidText(), "ObjectName", QString::fromLatin1(name));
        set(o, dot_SysObject, "SysModelID", get(model, dot_SysModel, "SysModelID"));
        return o;
    }
    // Shows a child kind's form in the host panel, bound to the parent's child list.
    void show_child_form(TEntityForm& child, const Entity& parent) {
        host.embed(&child);
        child.ObjectList = kind_access(static_cast<TObjectType>(kind_access(child.kind().kind).parent_type()))
                               .child_list(parent.get(), child.kind().kind);
        child.ModelApplication = &app;
        child.SetParentObject(parent);
    }
    static QPoint cell_center(TreeListGrid* grid, GridRow* row, int column) {
        return grid->visualItemRect(row).topLeft() +
               QPoint(grid->columnViewportPosition(column) + grid->columnWidth(column) / 2,
                      grid->visualItemRect(row).height() / 2);
    }
    static void click_row(TreeListGrid* grid, int index, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, cell_center(grid, grid->row(index), 0));
    }
    // Clicks the cell: in a pane, a click on the selected row opens its editor after the
    // double-click interval; otherwise F2 opens it.
    static void open_cell(TreeListGrid* grid, GridRow* row, int column) {
        const bool selected = row->isSelected();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell_center(grid, row, column));
        if (selected && grid->edit_on_click() &&
            QTest::qWaitFor([grid] { return grid->active_editor() != nullptr; }, QApplication::doubleClickInterval() * 3))
            return;
        QTest::keyClick(grid, Qt::Key_F2);
    }
    // Opens the cell's editor, types text over it and commits with Enter.
    static void type_into(TreeListGrid* grid, GridRow* row, int column, const QString& text) {
        open_cell(grid, row, column);
        QWidget* editor = grid->active_editor();
        ASSERT_NE(editor, nullptr);
        QWidget* target = QApplication::focusWidget();
        ASSERT_TRUE(target && (target == editor || editor->isAncestorOf(target)));
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        // Key events carrying the text, so that any script can be typed.
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
        }
        QTest::keyClick(target, Qt::Key_Return);
        QCoreApplication::processEvents();  // the view commits the editor from its queue
    }
    QString cell(TEntityForm& f, int row, const char* property) const {
        const int c = f.lstView->column_by_name(QStringLiteral("col") + f.kind().name + QLatin1String(property));
        return f.lstView->row(row)->cell(c).toString();
    }
    int column(TEntityForm& f, const char* property) const {
        return f.lstView->column_by_name(QStringLiteral("col") + f.kind().name + QLatin1String(property));
    }

    velmora::app::TModelApplication app;
    HostPanel host;
    TSysModelForm form;
    EntityList list;
};

}  // namespace velmora::testing
