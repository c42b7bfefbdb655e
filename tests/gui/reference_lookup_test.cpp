// Properties that refer to entities of other lists, shown and picked by name in the grid and
// the side panes while the entities store the keys.
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QSplitter>

#include "app/kinds/top_lists.h"
#include "tests/gui/entity_form_fixture.h"

namespace velmora::testing {
namespace {

using velmora::app::top_level_list;
using velmora::widgets::PaneLookup;

class ReferenceLookupTest : public EntityFormTest {
protected:
    void SetUp() override {
        EntityFormTest::SetUp();
        const EntityList types = top_level_list(app.DataManager.get(), dot_SysTypeDef);
        // Two type definitions share a name; the drop-down lists keep them apart by position.
        for (const auto& [id, name, value] : {std::tuple{"{T1}", "string", 1}, {"{T2}", "int", 3}, {"{T3}", "int", 7}}) {
            const Entity t = add(types, dot_SysTypeDef, QString::fromLatin1(id), "TypeName", QString::fromLatin1(name));
            set(t, dot_SysTypeDef, "TypeValue", value);
        }
    }
    // Properties of one object with the given PropertyType values, in a bound property form.
    void bind_properties(std::initializer_list<int> types) {
        model = add_model("{M1}", "m");
        const Entity object = add_object(model, "o");
        properties = kind_access(dot_SysObject).child_list(object.get(), dot_SysProperty);
        int n = 0;
        for (int type : types) {
            ++n;
            const Entity p = add(properties, dot_SysProperty, QStringLiteral("{P%1}").arg(n), "PropertyName",
                                 QStringLiteral("p%1").arg(n));
            set(p, dot_SysProperty, "PropertyType", type);
        }
        show_child_form(property_form, object);
    }
    int property_type(int index) const {
        return get(kind_access(dot_SysProperty).item(properties.get(), index), dot_SysProperty, "PropertyType").toInt();
    }
    // Clicks the pane label and picks the item at index from the drop-down list it opens.
    static void pick(PaneLookup* lookup, int index) {
        QTest::mouseClick(lookup->label(), Qt::LeftButton);
        QComboBox* combo = lookup->combo();
        ASSERT_TRUE(combo->isVisible());
        ASSERT_EQ(combo->geometry().top(), lookup->label()->geometry().top() - 2);
        combo->showPopup();
        QAbstractItemView* items = combo->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(items->window()));
        const QPoint at(items->viewport()->width() / 2, items->visualRect(items->model()->index(index, 0)).center().y());
        QTest::mouseMove(items->viewport(), at);
        QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
        EXPECT_FALSE(combo->isVisible());
    }

    velmora::editors::TSysPropertyForm property_form;
    Entity model;
    EntityList properties;
};

TEST_F(ReferenceLookupTest, PropertyTypesShowNamesWhileTheEntitiesStoreTypeValues) {
    bind_properties({1, 7, 99});
    TreeListGrid* grid = property_form.lstView;
    const int raw = grid->column_by_name(QStringLiteral("colSysPropertyPropertyType"));
    const int lookup = grid->column_by_name(QStringLiteral("colSysPropertyPropertyType_"));
    ASSERT_GE(lookup, 0);
    EXPECT_TRUE(grid->isColumnHidden(raw));
    EXPECT_EQ(grid->headerItem()->text(lookup), QString::fromUtf16(u"类型定义"));
    EXPECT_EQ(grid->header()->visualIndex(lookup), raw) << "the lookup column takes the raw column's place";
    auto shown = [&] {
        QStringList cells;
        for (int i = 0; i < grid->row_count(); ++i)
            cells.append(grid->row(i)->cell(lookup).toString() + QLatin1Char('=') + grid->row(i)->cell(raw).toString());
        return cells.join(QLatin1Char(' '));
    };
    EXPECT_EQ(shown(), QStringLiteral("string=1 int=7 =99")) << "a type value no definition has shows no name";

    // In the grid: the second of the two "int"s, stored when the edit is committed.
    open_cell(grid, grid->row(0), lookup);
    auto* box = qobject_cast<QComboBox*>(grid->active_editor());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->count(), 3);
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(property_type(0), 1) << "nothing is stored before the commit";
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(property_type(0), 7);
    // Opening the cell of the other "int" and committing without a pick keeps its own value.
    open_cell(grid, grid->row(1), lookup);
    ASSERT_NE(grid->active_editor(), nullptr);
    QTest::keyClick(grid->active_editor(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(property_type(1), 7);

    // In the edit pane the pick is stored at once, and the grid row follows.
    // (Column 1: a click on column 0 would tick its check box instead.)
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell_center(grid, grid->row(0), 1));
    property_form.actModify->trigger();
    PaneLookup* label = property_form.edit_lookup(QStringLiteral("PropertyType"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("int"));
    EXPECT_EQ(label->label()->geometry(), property_form.lstEdit->cell_rect(label->row(), 1));
    pick(label, 0);
    EXPECT_EQ(property_type(0), 1);
    EXPECT_EQ(label->text(), QStringLiteral("string"));
    EXPECT_EQ(shown(), QStringLiteral("string=1 int=7 =99"));

    // A dangling value is shown as it is, marked, and kept.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell_center(grid, grid->row(2), 1));
    EXPECT_TRUE(label->unresolved());
    EXPECT_TRUE(label->text().startsWith(QStringLiteral("99 ")));
    EXPECT_EQ(property_type(2), 99);
}

TEST_F(ReferenceLookupTest, TheFilterPaneShowsTheNameAndComparesTheKey) {
    bind_properties({1, 7, 3, 3});
    property_form.actFilter->trigger();
    PaneLookup* label = property_form.filter_lookup(QStringLiteral("PropertyType"));
    ASSERT_NE(label, nullptr);
    pick(label, 1);  // the first "int": type value 3
    EXPECT_EQ(label->text(), QStringLiteral("int"));
    EXPECT_EQ(label->row()->cell(3), QVariant(3));
    EXPECT_EQ(property_form.lstView->row_count(), 4) << "a pick alone does not filter";
    label->row()->setData(0, Qt::CheckStateRole, Qt::Checked);
    EXPECT_EQ(property_form.lstView->row_count(), 2);
    EXPECT_EQ(property_type(2) + property_type(3), 6);

    // A narrower side pane moves the cells; the labels follow.
    const QList<int> sizes = property_form.Splitter->sizes();
    property_form.Splitter->setSizes({sizes[0] + 80, sizes[1] - 80});
    QTest::mouseClick(property_form.lstFilter->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(label->label()->geometry(), property_form.lstFilter->cell_rect(label->row(), 3));
}

TEST_F(ReferenceLookupTest, StrategiesShowTheirRuleTemplateAndModelByNameAndNothingForAMissingOne) {
    const Entity rule = add(top_level_list(app.DataManager.get(), dot_SysMapRule), dot_SysMapRule,
                            QStringLiteral("{R1}"), "Name", QStringLiteral("C#"));
    add(top_level_list(app.DataManager.get(), dot_SysTemplate), dot_SysTemplate, QStringLiteral("{TP1}"), "Name",
        QStringLiteral("entity"));
    const Entity group = add(top_level_list(app.DataManager.get(), dot_SysStrategyGrp), dot_SysStrategyGrp,
                             QStringLiteral("{G1}"));
    const EntityList strategies = kind_access(dot_SysStrategyGrp).child_list(group.get(), dot_SysStrategy);
    const Entity s = add(strategies, dot_SysStrategy, QStringLiteral("{S1}"));
    set(s, dot_SysStrategy, "SysMapRuleID", QStringLiteral("{R1}"));
    set(s, dot_SysStrategy, "SysTemplateID", QStringLiteral("{TP1}"));
    set(s, dot_SysStrategy, "SysModelID", QStringLiteral("{GONE}"));

    velmora::editors::TSysStrategyForm strategy_form;
    show_child_form(strategy_form, group);
    strategy_form.actModify->trigger();
    TreeListGrid* grid = strategy_form.lstView;
    auto cells = [&](const char* suffix) {
        QStringList c;
        for (const char* property : {"SysMapRuleID", "SysTemplateID", "SysModelID"})
            c.append(grid->row(0)->cell(grid->column_by_name(QStringLiteral("colSysStrategy") +
                                                             QLatin1String(property) + QLatin1String(suffix)))
                         .toString());
        return c.join(QLatin1Char('|'));
    };
    EXPECT_EQ(cells("_"), QStringLiteral("C#|entity|"));
    EXPECT_EQ(cells(""), QStringLiteral("{R1}|{TP1}|{GONE}"));
    EXPECT_TRUE(strategy_form.edit_lookup(QStringLiteral("SysModelID"))->unresolved());
    EXPECT_FALSE(strategy_form.edit_lookup(QStringLiteral("SysMapRuleID"))->unresolved());
    QStringList captions;
    for (int visual = 0; visual < grid->header()->count(); ++visual)
        if (const int c = grid->header()->logicalIndex(visual); !grid->isColumnHidden(c))
            captions.append(grid->headerItem()->text(c));
    EXPECT_EQ(captions.join(QLatin1Char(' ')), QString::fromUtf16(u"模型 规则 模板 路径"));

    // A model added elsewhere, or a renamed rule, is offered and shown from the next reload on.
    add(models(app), dot_SysModel, QStringLiteral("{GONE}"), "SysModelName", QStringLiteral("back"));
    set(rule, dot_SysMapRule, "Name", QStringLiteral("Java"));
    EXPECT_EQ(cells("_"), QStringLiteral("C#|entity|"));
    strategy_form.actRefresh->trigger();
    EXPECT_EQ(cells("_"), QStringLiteral("Java|entity|back"));
    EXPECT_EQ(strategy_form.edit_lookup(QStringLiteral("SysModelID"))->text(), QStringLiteral("back"));
}

}  // namespace
}  // namespace velmora::testing
