// Grids a user can read: columns fitted to what they show, the drawing attributes behind the
// column chooser, one line per row, ruled rows, pane headers, a closable side pane, and the
// user's choices kept for the next session.
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include "app/user_settings.h"
#include "editors/pane_columns.h"
#include "tests/gui/entity_form_fixture.h"

namespace velmora::testing {
namespace {

// Fixture over EntityFormTest with helpers that open an object form for a model, find a grid
// column from a property name, and pick an entry of the header's column chooser.
class ReadableGridTest : public EntityFormTest {
protected:
    // A form of the model's objects, on the screen.
    std::unique_ptr<TEntityForm> objects_form(const Entity& model) {
        // Each call builds and shows a new form, so a test can open a second form of the same
        // model next to the first and check what it takes over.
        auto objects = std::make_unique<TEntityForm>(dot_SysObject);
        show_child_form(*objects, model);
        return objects;
    }
    static int column(TEntityForm& form, const char* property) {
        // The column is found by the name velmora::app::column_name builds from the form's kind
        // and the property, so the index is only as good as that naming.
        return form.lstView->column_by_name(velmora::app::column_name(form.kind().kind, QString::fromLatin1(property)));
    }
    // Picks the entry of the header's column chooser that reads caption.
    static void choose_column(TreeListGrid* grid, const QString& caption) {
        // The chooser menu runs its own loop inside sendEvent below, so the pick is queued on a
        // zero timer that fires once the popup is up; FAIL and ASSERT only leave the lambda, and
        // closing the menu on a miss lets sendEvent return.
        QTimer::singleShot(0, [caption] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* entry : menu->actions())
                if (entry->text() == caption) {
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
                    return;
                }
            menu->close();
            FAIL() << "no entry " << caption.toStdString();
        });
        QHeaderView* header = grid->header();
        // Five pixels inside the section of logical column 0, halfway down the header, so the
        // context menu is asked for on a header section.
        const QPoint at(header->sectionViewportPosition(0) + 5, header->height() / 2);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, header->mapToGlobal(at));
        // The event goes to the header's viewport, where QHeaderView receives its mouse events.
        QApplication::sendEvent(header->viewport(), &event);
    }
};

TEST_F(ReadableGridTest, DrawingAttributesStartHiddenAndTheChooserShowsThemForTheNextFormToo) {
    bind();
    const Entity model = add_model("{M}", "m");
    add_object(model, "Customer");
    auto objects = objects_form(model);
    const int left = column(*objects, "Diagram_Left");
    const int name = column(*objects, "ObjectName");
    EXPECT_TRUE(objects->lstView->isColumnHidden(left));
    EXPECT_FALSE(objects->lstView->isColumnHidden(name));
    int shown = 0;
    // Counts over every column, hidden or not; only the three listed below may be visible on a
    // fresh form.
    for (int c = 0; c < objects->lstView->column_count(); ++c) shown += objects->lstView->isColumnHidden(c) ? 0 : 1;
    EXPECT_EQ(shown, 3) << "name, display name and description";

    // Choosing a hidden column shows it, fitted at least as wide as its own caption.
    choose_column(objects->lstView, QStringLiteral("Diagram_Left"));
    EXPECT_FALSE(objects->lstView->isColumnHidden(left));
    EXPECT_GE(objects->lstView->columnWidth(left), objects->lstView->header()->fontMetrics().horizontalAdvance(QStringLiteral("Diagram_Left")));
    // Choosing a column that is shown hides it.
    choose_column(objects->lstView, QString::fromUtf16(u"显示名称"));
    EXPECT_TRUE(objects->lstView->isColumnHidden(column(*objects, "DisplayName")));
    // resizeSection stands in for a drag, so the next form must keep this width rather than fit
    // the column again.
    objects->lstView->header()->resizeSection(name, 233);  // as a drag would

    // A second form of the same model must come up with the columns shown, hidden and sized as the
    // first one left them.
    auto again = objects_form(model);
    EXPECT_FALSE(again->lstView->isColumnHidden(column(*again, "Diagram_Left")));
    EXPECT_TRUE(again->lstView->isColumnHidden(column(*again, "DisplayName")));
    EXPECT_EQ(again->lstView->columnWidth(column(*again, "ObjectName")), 233) << "a dragged width is kept, not fitted";
    EXPECT_TRUE(again->lstView->isColumnHidden(column(*again, "SysObjectID"))) << "identifiers are never offered";
}

TEST_F(ReadableGridTest, ColumnsFitTheirTextsAndLongTextsStayOnOneLine) {
    bind();
    const Entity model = add_model("{M}", "m");
    const Entity order = add_object(model, "Order");
    // Mixed line breaks, CRLF and LF, in one text.
    const QString description = QStringLiteral("first line\r\nsecond line\nthird");
    set(order, dot_SysObject, "Descript", description);
    const Entity customer = add_object(model, "Customer");
    set(customer, dot_SysObject, "Descript", QString(500, QLatin1Char('x')));
    auto objects = objects_form(model);
    TreeListGrid* grid = objects->lstView;
    const int descript = column(*objects, "Descript");
    GridRow* multi = grid->row(0);
    // The shown text stops at the first line break and adds a blank and an ellipsis; the cell and
    // the tooltip still carry every line.
    EXPECT_EQ(multi->data(descript, Qt::DisplayRole).toString(), QStringLiteral("first line \u2026"));
    EXPECT_EQ(multi->cell(descript).toString(), description) << "the cell keeps the whole text";
    EXPECT_TRUE(multi->data(descript, Qt::ToolTipRole).toString().contains(QStringLiteral("third")));
    // Equal row heights: a text of several lines does not make its row taller.
    EXPECT_EQ(grid->visualItemRect(grid->row(0)).height(), grid->visualItemRect(grid->row(1)).height());
    EXPECT_EQ(grid->columnWidth(descript), TreeListGrid::kMaxColumnWidth) << "a long text fits within the limit";
    const int name = column(*objects, "ObjectName");
    EXPECT_GE(grid->columnWidth(name), grid->fontMetrics().horizontalAdvance(QStringLiteral("Customer")));
    // The name column fits its longest name and stays well under 200 pixels.
    EXPECT_LT(grid->columnWidth(name), 200);
}

TEST_F(ReadableGridTest, PanesHaveHeadersFollowTheirWidthAndTheSidePaneCloses) {
    bind();
    add_model("{M}", "m");
    // The filter action opens the side pane, whose grid has a header and whose label names it.
    form.actFilter->trigger();
    ASSERT_TRUE(form.side_pane_open());
    EXPECT_FALSE(form.lstFilter->isHeaderHidden());
    EXPECT_EQ(form.lstFilter->headerItem()->text(velmora::editors::kFilterShip), QString::fromUtf16(u"关系"));
    EXPECT_EQ(form.lblSide->text(), QString::fromUtf16(u"过滤"));
    const int ship = velmora::editors::kFilterShip;
    // The relation column has room for its shortest item's text plus 20 pixels for the drop-down's
    // button.
    EXPECT_GE(form.lstFilter->columnWidth(ship), form.lstFilter->fontMetrics().horizontalAdvance(QString::fromUtf16(u"或")) + 20)
        << "the drop-down has room for its items";
    // The visible columns fill the pane, however wide it is.
    auto used = [this] {
        int width = 0;
        for (int c = 0; c < form.lstFilter->column_count(); ++c)
            if (!form.lstFilter->isColumnHidden(c)) width += form.lstFilter->columnWidth(c);
        return width;
    };
    // The visible columns add up to the viewport's width, give or take 2 pixels of rounding.
    EXPECT_LE(std::abs(used() - form.lstFilter->viewport()->width()), 2);
    // The close button closes the pane and gives the focus back to the main grid.
    QTest::mouseClick(form.btnCloseSide, Qt::LeftButton);
    EXPECT_FALSE(form.side_pane_open());
    EXPECT_TRUE(form.lstView->hasFocus());
}

}  // namespace
}  // namespace velmora::testing
