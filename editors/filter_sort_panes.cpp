// The filter and sort panes of the entity editor form.
#include "app/grid/tree_list_helpers.h"
#include "editors/entity_form.h"
#include "editors/pane_columns.h"
#include "platform/com/loader.h"
#include "platform/com/variant.h"

namespace velmora::editors {

namespace {

// Captions whose positions are the data store's enumeration values.
QStringList FilterOperationCaptions() {
    // ApplyFilterPane sends a caption's position in this list as the TFilterOperation. So "=" at
    // position 4 goes to the store as 4, and reordering or inserting captions changes what the
    // store receives.
    return {QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<"), QStringLiteral("<="),
            QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("like")};
}
// The same rule holds for the connective and sort direction captions: positions 0 and 1 are the
// values handed to the store, and position 0 is the default each new row shows.
QStringList FilterShipCaptions() { return {TEntityForm::tr("和"), TEntityForm::tr("或")}; }
QStringList SortTypeCaptions() { return {TEntityForm::tr("升序"), TEntityForm::tr("降序")}; }

using velmora::app::empty_value;
using velmora::app::to_variant;

}  // namespace

void TEntityForm::BuildFilterRows() {
    reset_pane(*lstFilter, kFilterColumns);
    lstFilter->set_column_choices(kFilterOperation, FilterOperationCaptions());
    lstFilter->set_column_choices(kFilterShip, FilterShipCaptions());
    for (const PaneRow& r : kind_.rows) {
        GridRow* row = lstFilter->append_row();
        row->set_cell(kFilterCheck, false);
        row->set_cell(kFilterDisplayName, r.caption);
        row->set_cell(kFilterOperation, QStringLiteral("="));
        row->set_cell(kFilterValue, empty_value(r.field_type));
        row->set_cell_type(kFilterValue, r.field_type);
        row->set_cell(kFilterShip, FilterShipCaptions().front());
        row->set_cell(kFilterName, r.property);
        row->set_cell(kFilterType, r.field_type);
    }
}

// One unticked row per property row, defaulting to the first direction. The name and type code
// cells keep what ApplySortPane and the editors need.
void TEntityForm::BuildSortRows() {
    reset_pane(*lstSort, kSortColumns);
    lstSort->set_column_choices(kSortType, SortTypeCaptions());
    for (const PaneRow& r : kind_.rows) {
        GridRow* row = lstSort->append_row();
        row->set_cell(kSortCheck, false);
        row->set_cell(kSortDisplayName, r.caption);
        row->set_cell(kSortType, SortTypeCaptions().front());
        row->set_cell(kSortName, r.property);
        row->set_cell(kSortTypeCode, r.field_type);
    }
}

// Only the value cell gets an editor, chosen from the row's field type. A lookup row also opens
// its drop-down list first.
void TEntityForm::lstFilterEditing(GridRow* row, int column) {
    if (column != kFilterValue || !row) return;
    OpenPaneLookupOfRow(row);
    velmora::app::SetColumnEditor(*lstFilter, column, row->cell(kFilterType).toInt());
}

void TEntityForm::lstFilterEdited(int column) {
    // Once a value edit ends, its column's editor is set back, so one row's field type does not
    // carry over to the next. Any filter pane edit then replaces the list's filter parameters and
    // reloads the grid.
    if (column == kFilterValue) velmora::app::SetColumnEditor(*lstFilter, column, 0);
    ApplyFilterPane();
    RefreshView();
}

void TEntityForm::lstSortEdited() {
    ApplySortPane();
    RefreshView();
}

// Replaces the bound list's filter parameters with one per ticked row, in pane row order, and does
// nothing while no list is bound. With no row ticked the list is left with no filter parameters.
void TEntityForm::ApplyFilterPane() {
    if (!ObjectList) return;
    const auto params = access_.filter_params(ObjectList.get());
    LONG count = 0;
    velmora::com::check(params->get_Count(&count));
    // Deleting from the last index down keeps the remaining indices valid while items go.
    for (LONG i = count - 1; i >= 0; --i) velmora::com::check(params->Delete(i));
    const QStringList operations = FilterOperationCaptions(), ships = FilterShipCaptions();
    for (int i = 0; i < lstFilter->row_count(); ++i) {
        GridRow* row = lstFilter->row(i);
        if (!row->cell(kFilterCheck).toBool()) continue;
        auto p = velmora::com::create_instance<IFilterParams>(tabulon::CLSID_FilterParams);
        velmora::com::check(p->put_DataValue(to_variant(row->cell(kFilterValue))));
        velmora::com::check(p->put_Operation(
            static_cast<TFilterOperation>(operations.indexOf(row->cell(kFilterOperation).toString()))));
        velmora::com::check(p->put_Ship(static_cast<TFilterShip>(ships.indexOf(row->cell(kFilterShip).toString()))));
        // The store names the property by its TPropertyIdent, not by the property's name.
        velmora::com::check(p->put_Ident(property_ident_of(row->cell(kFilterName).toString())));
        velmora::com::check(params->Add(p.get()));
    }
}

// Works like ApplyFilterPane: the old sort parameters are cleared, then one is added per ticked
// row with its direction and property ident.
void TEntityForm::ApplySortPane() {
    if (!ObjectList) return;
    const auto params = access_.sort_params(ObjectList.get());
    LONG count = 0;
    velmora::com::check(params->get_Count(&count));
    for (LONG i = count - 1; i >= 0; --i) velmora::com::check(params->Delete(i));
    const QStringList directions = SortTypeCaptions();
    for (int i = 0; i < lstSort->row_count(); ++i) {
        GridRow* row = lstSort->row(i);
        if (!row->cell(kSortCheck).toBool()) continue;
        auto p = velmora::com::create_instance<ISortParams>(tabulon::CLSID_SortParams);
        velmora::com::check(p->put_SortType(static_cast<TSortType>(directions.indexOf(row->cell(kSortType).toString()))));
        velmora::com::check(p->put_Ident(property_ident_of(row->cell(kSortName).toString())));
        velmora::com::check(params->Add(p.get()));
    }
}

// The ident comes from the kind together with the property's position in the kind's access
// description.
LONG TEntityForm::property_ident_of(const QString& property) const {
    return tabulon::property_ident(kind_.kind, access_.property_index(property));
}

}  // namespace velmora::editors
