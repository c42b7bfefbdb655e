// The grid adapters: columns from the kinds' tables, loading through the list's own filter
// and sort parameters, and writing rows back with Null cells.
#include "app/grid/entity_grid.h"
#include "platform/com/variant.h"
#include "app/kinds/form_kinds.h"
#include "tests/gui/gui_test.h"

namespace velmora::testing {
namespace {

using velmora::app::entity_grid;
using velmora::app::grid_columns;
using velmora::widgets::GridRow;
using velmora::widgets::TreeListGrid;

// For each kind the test checks three numbers: the grid's column count, how many of those columns
// are hidden, and the row count of the kind's form pane. Every column's property must also resolve
// on the kind, meaning its property_index is 0 or more.
TEST(GridColumnsTest, TablesMatchTheKinds) {
    struct Case {
        TObjectType kind;
        std::size_t columns;
        std::size_t hidden;
        std::size_t pane_rows;
    };
    // In every case the pane rows equal the columns minus the hidden ones. For example,
    // dot_SysObject has 27 columns and 2 hidden, which gives 25 rows.
    const Case cases[] = {
        {dot_SysForeign, 24, 2, 22}, {dot_SysMapRule, 14, 1, 13}, {dot_SysModel, 4, 1, 3},
        {dot_SysObject, 27, 2, 25},  {dot_SysProperty, 9, 2, 7},  {dot_SysPropertyMap, 4, 2, 2},
        {dot_SysPropertyType, 5, 2, 3}, {dot_SysStrategy, 6, 2, 4}, {dot_SysStrategyGrp, 4, 1, 3},
        {dot_SysTemplate, 6, 1, 5},  {dot_SysTypeDef, 5, 1, 4},
    };
    for (const Case& c : cases) {
        const auto& columns = grid_columns(c.kind);
        const auto& access = kind_access(c.kind);
        EXPECT_EQ(columns.size(), c.columns) << access.name().toStdString();
        std::size_t hidden = 0;
        for (const auto& col : columns) {
            hidden += col.visible ? 0 : 1;
            EXPECT_GE(access.property_index(col.property), 0) << col.property.toStdString();
        }
        EXPECT_EQ(hidden, c.hidden) << access.name().toStdString();
        EXPECT_EQ(velmora::app::form_kind(c.kind).rows.size(), c.pane_rows) << access.name().toStdString();
    }
    const auto& object = grid_columns(dot_SysObject);
    EXPECT_EQ(object[0].caption, QString::fromUtf16(u"名称"));
    EXPECT_EQ(object[2].size, 100);
    // A column's name is "col", then the kind, then the property, as in colSysObjectObjectName.
    EXPECT_EQ(velmora::app::column_name(dot_SysObject, object[0].property), QStringLiteral("colSysObjectObjectName"));
    const auto& rows = velmora::app::form_kind(dot_SysTemplate).rows;
    EXPECT_EQ(rows[2].property, QStringLiteral("Template"));
    EXPECT_EQ(rows[2].field_type, 16);
}

class GridAdapterTest : public GuiTest {
protected:
    void SetUp() override {
        // The three objects are added in the order b, c, a, with IDs {ID-b}, {ID-c} and {ID-a}.
        // The load test expects this order when the list has no sort.
        list = kind_access(dot_SysObject).create_list();
        for (const char* name : {"b", "c", "a"})
            add(list, dot_SysObject, QStringLiteral("{ID-%1}").arg(QLatin1String(name)), "ObjectName",
                QString::fromLatin1(name));
        // SetUp already creates the columns once, so a test that calls CreateColumns again is
        // calling it on a grid that already has its columns.
        entity_grid(dot_SysObject).CreateColumns(tree);
    }
    QStringList names() const {
        QStringList n;
        // This lookup spells the column name in upper case while the other tests use mixed case.
        // The helper therefore relies on column_by_name matching either spelling.
        const int c = tree.column_by_name(QStringLiteral("COLSYSOBJECTOBJECTNAME"));
        for (int i = 0; i < tree.row_count(); ++i) n.append(tree.row(i)->cell(c).toString());
        return n;
    }
    EntityList list;
    TreeListGrid tree;
};

// Because SetUp made the first set, a second call must leave one band and 27 columns rather than
// 54.
TEST_F(GridAdapterTest, CreatingColumnsTwiceLeavesOneBandAndOneSet) {
    entity_grid(dot_SysObject).CreateColumns(tree);
    EXPECT_EQ(tree.bands().size(), 1);
    EXPECT_EQ(tree.column_count(), 27);
    EXPECT_TRUE(tree.isColumnHidden(tree.column_by_name(QStringLiteral("colSysObjectSysObjectID"))));
    EXPECT_EQ(tree.columnWidth(tree.column_by_name(QStringLiteral("colSysObjectDescript"))), 300);
}

TEST_F(GridAdapterTest, LoadsThroughTheListsOwnFilterAndSort) {
    entity_grid(dot_SysObject).LoadList(list.get(), tree);
    // With no sort parameters on the list, the rows keep the order in which the entities were
    // added.
    EXPECT_EQ(names(), (QStringList{"b", "c", "a"}));
    EXPECT_EQ(tree.row(0)->cell(tree.column_by_name(QStringLiteral("colSysObjectSysObjectID"))).toString(),
              QStringLiteral("{ID-b}"));

    ComPtr<ISortParams> sort;
    // The sort parameter is added to the list's own sort parameters, not to the grid. Only because
    // of that does LoadList pick it up and order the names downward.
    auto sorts = kind_access(dot_SysObject).sort_params(list.get());
    ASSERT_EQ(sorts->New(sort.out()), S_OK);
    sort->put_Ident(dpt_SysObjectObjectName);
    sort->put_SortType(stDown);
    entity_grid(dot_SysObject).LoadList(list.get(), tree);
    EXPECT_EQ(names(), (QStringList{"c", "b", "a"}));
    EXPECT_EQ(kind_access(dot_SysObject).count(list.get()), 3) << "sorting reorders the rows, not the list";

    ComPtr<IFilterParams> filter;
    auto filters = kind_access(dot_SysObject).filter_params(list.get());
    ASSERT_EQ(filters->New(filter.out()), S_OK);
    filter->put_Ident(dpt_SysObjectObjectName);
    filter->put_Operation(foEqual);
    // No entity is named "none", so this equality filter leaves no rows. Deleting the filter at
    // index 0 brings back all 3 rows.
    velmora::com::Variant nothing = velmora::com::Variant::from_text(u"none");
    filter->put_DataValue(nothing);
    entity_grid(dot_SysObject).LoadList(list.get(), tree);
    EXPECT_EQ(tree.row_count(), 0);
    filters->Delete(0);
    entity_grid(dot_SysObject).LoadList(list.get(), tree);
    EXPECT_EQ(tree.row_count(), 3);

    // A null list clears the rows rather than keeping the earlier load.
    entity_grid(dot_SysObject).LoadList(nullptr, tree);
    EXPECT_EQ(tree.row_count(), 0);
}

// Null cells clear their property to the type's empty value: an empty text, 0 or false. SaveNode
// also writes those values back into the row's cells, and the cells after the save are checked for
// exactly that.
TEST_F(GridAdapterTest, SavingWritesEveryCellAndNullCellsStoreEmptyValues) {
    const Entity e = kind_access(dot_SysObject).item(list.get(), 0);
    set(e, dot_SysObject, "Diagram_Left", 12);
    set(e, dot_SysObject, "Diagram_Font_Style_fsBold", true);
    set(e, dot_SysObject, "Descript", QStringLiteral("old"));
    const auto& grid = entity_grid(dot_SysObject);
    grid.LoadList(list.get(), tree);
    GridRow* row = tree.row(0);
    auto col = [&](const char* p) { return tree.column_by_name(QStringLiteral("colSysObject") + QLatin1String(p)); };
    row->set_cell(col("Descript"), QVariant());
    row->set_cell(col("Diagram_Left"), QVariant());
    row->set_cell(col("Diagram_Font_Style_fsBold"), QVariant());
    row->set_cell(col("DisplayName"), QStringLiteral("shown"));
    row->set_cell(col("Diagram_Top"), QStringLiteral("42"));
    grid.SaveNode(row, e.get(), tree);

    EXPECT_EQ(get(e, dot_SysObject, "Descript").toString(), QString());
    EXPECT_EQ(get(e, dot_SysObject, "Diagram_Left").toInt(), 0);
    EXPECT_EQ(get(e, dot_SysObject, "Diagram_Font_Style_fsBold").toBool(), false);
    EXPECT_EQ(get(e, dot_SysObject, "DisplayName").toString(), QStringLiteral("shown"));
    EXPECT_EQ(get(e, dot_SysObject, "Diagram_Top").toInt(), 42) << "cells convert to the property's type";
    // The hidden ID column is written like every other cell. Its value loaded from the entity
    // comes back unchanged.
    EXPECT_EQ(get(e, dot_SysObject, "SysObjectID").toString(), QStringLiteral("{ID-b}"));
    EXPECT_EQ(row->cell(col("Descript")), QVariant(QString()));
    EXPECT_EQ(row->cell(col("Diagram_Left")), QVariant(0));
    EXPECT_EQ(row->cell(col("Diagram_Font_Style_fsBold")), QVariant(false));

    // A value that cannot become the property's type stops the save at that property.
    row->set_cell(col("Diagram_Top"), QStringLiteral("not a number"));
    // Diagram_Width is expected to remain unsaved, which depends on its property being written
    // after Diagram_Top.
    row->set_cell(col("Diagram_Width"), 99);
    EXPECT_THROW(grid.SaveNode(row, e.get(), tree), velmora::com::ComError);
    EXPECT_NE(get(e, dot_SysObject, "Diagram_Width").toInt(), 99);
}

}  // namespace
}  // namespace velmora::testing
