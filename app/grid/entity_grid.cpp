/*
 * Moves values between entity properties and grid rows for one kind. The constructor pairs the
 * kind's accessible properties with its column table by name. Before each load or save, those
 * pairs are resolved by column name against the tree's current columns, and any pair whose column
 * is absent is skipped. entity_grid builds one adapter per kind on first use.
 */
#include "app/grid/entity_grid.h"

#include <array>
#include <memory>

namespace velmora::app {

// A property with no entry in the column table gets no binding, and the bindings follow property
// order rather than column order.
EntityGrid::EntityGrid(TObjectType kind) : kind_(kind), access_(kind_access(kind)) {
    const auto& columns = grid_columns(kind);
    for (const PropertyAccess& p : access_.properties())
        for (const GridColumnDef& c : columns)
            if (c.property == p.name) bindings_.push_back({&p, column_name(kind, p.name)});
}

void EntityGrid::CreateColumns(TreeListGrid& tree) const {
    ClearColumns(tree);
    tree.clear_bands();
    const int band = AddBand(tree, QString());
    tree.begin_update();
    for (const GridColumnDef& c : grid_columns(kind_)) {
        const int column = AddColumn(tree, band, column_name(kind_, c.property), c.field_type, c.size, c.alignment,
                                     false, c.visible, c.caption);
        // Only columns whose shown_at_start is false start hidden; grid_columns clears it only for
        // the diagram attributes.
        if (c.visible && !c.shown_at_start) tree.set_column_optional(column, false);
    }
    tree.end_update();
}

std::vector<int> EntityGrid::resolve(const TreeListGrid& tree) const {
    std::vector<int> columns;
    columns.reserve(bindings_.size());
    for (const Binding& b : bindings_) columns.push_back(tree.column_by_name(b.column));
    return columns;
}

void EntityGrid::load(IDispatch* entity, GridRow* row, const std::vector<int>& columns) const {
    for (std::size_t i = 0; i < bindings_.size(); ++i)
        if (columns[i] >= 0) row->set_cell(columns[i], bindings_[i].property->read(entity));
    // The row is bound only after every bound cell was read, so a failing read leaves it unbound.
    row->bind(Entity(entity));
}

void EntityGrid::LoadNode(IDispatch* entity, GridRow* row, TreeListGrid& tree) const {
    load(entity, row, resolve(tree));
}

void EntityGrid::LoadList(IDispatch* list, TreeListGrid& tree) const {
    tree.clear_rows();
    if (!list) return;
    tree.begin_update();
    // Rows are filled apart from the grid and handed over at once; rows made before a
    // failure are still shown, and the update ends in any case.
    QList<QTreeWidgetItem*> rows;
    struct Finish {
        TreeListGrid& tree;
        QList<QTreeWidgetItem*>& rows;
        ~Finish() {
            tree.append_rows(rows);
            tree.end_update();
        }
    } finish{tree, rows};
    const std::vector<int> columns = resolve(tree);
    // Each entry is an index into the list, for example {4, 2, 0} when the filter keeps items 0, 2
    // and 4 and the sort reverses them.
    const std::vector<LONG> order = access_.display_order(list);
    rows.reserve(static_cast<qsizetype>(order.size()));
    for (LONG index : order) {
        // The unique_ptr frees the row if the item fetch or load throws. After release, the rows
        // list holds it until Finish hands it to the tree.
        auto row = std::make_unique<GridRow>(tree.column_count());
        Entity entity = access_.item(list, index);
        load(entity.get(), row.get(), columns);
        rows.append(row.release());
    }
}

void EntityGrid::SaveNode(GridRow* row, IDispatch* entity, TreeListGrid& tree) const {
    const std::vector<int> columns = resolve(tree);
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        if (columns[i] < 0) continue;
        const PropertyAccess& p = *bindings_[i].property;
        const QVariant value = row->cell(columns[i]);
        if (value.isValid()) {
            p.write(entity, value);
            continue;
        }
        // For a cleared Integer cell, 0 is written. The cell is then refilled from the entity, so
        // it no longer stays Null.
        switch (p.type) {
        case ValueType::Text: p.write(entity, QString()); break;
        case ValueType::Integer: p.write(entity, 0); break;
        case ValueType::Boolean: p.write(entity, false); break;
        }
        row->set_cell(columns[i], p.read(entity));
    }
}

const EntityGrid& entity_grid(TObjectType kind) {
    // Built once, on first call, by the static-local rule. at() throws out_of_range for a kind
    // outside 0 to kKindCount-1.
    static const auto table = [] {
        std::array<std::unique_ptr<EntityGrid>, tabulon::kKindCount> t;
        for (int k = 0; k < tabulon::kKindCount; ++k) t[static_cast<std::size_t>(k)] = std::make_unique<EntityGrid>(static_cast<TObjectType>(k));
        return t;
    }();
    return *table.at(static_cast<std::size_t>(kind));
}

}  // namespace velmora::app
