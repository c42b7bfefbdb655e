// The grid adapter of an entity kind: the only code that knows which columns a kind has
// and how a value travels between an entity property and a cell. One class driven by the
// kind's column table; TSys<Kind>Grid names the adapter of each kind.
#pragma once

#include <vector>

#include "app/grid/tree_list_helpers.h"
#include "app/kinds/grid_columns.h"
#include "app/kinds/kind_access.h"

namespace velmora::app {

class EntityGrid {
public:
    explicit EntityGrid(TObjectType kind);

    // Replaces the grid's bands and columns by the kind's.
    void CreateColumns(TreeListGrid& tree) const;
    // Empties the grid, then adds a row per entity of the list that passes the list's own
    // filter, in its own sort order. A null list leaves the grid empty.
    void LoadList(IDispatch* list, TreeListGrid& tree) const;
    // Fills the row's cells from the entity and binds the row to it.
    void LoadNode(IDispatch* entity, GridRow* row, TreeListGrid& tree) const;
    // Writes every cell of the row into the entity; a Null cell stores the property's empty
    // value and then shows what the entity holds.
    void SaveNode(GridRow* row, IDispatch* entity, TreeListGrid& tree) const;

    TObjectType kind() const { return kind_; }

private:
    struct Binding {
        const PropertyAccess* property;
        QString column;
    };
    // The columns found by name in the tree, in binding order (-1 when missing).
    std::vector<int> resolve(const TreeListGrid& tree) const;
    void load(IDispatch* entity, GridRow* row, const std::vector<int>& columns) const;

    TObjectType kind_;
    const KindAccess& access_;
    std::vector<Binding> bindings_;  // properties with a column, in property order
};

const EntityGrid& entity_grid(TObjectType kind);

template <TObjectType Kind>
struct TSysGrid {
    static void CreateColumns(TreeListGrid& tree) { entity_grid(Kind).CreateColumns(tree); }
    static void LoadList(IDispatch* list, TreeListGrid& tree) { entity_grid(Kind).LoadList(list, tree); }
    static void LoadNode(IDispatch* entity, GridRow* row, TreeListGrid& tree) {
        entity_grid(Kind).LoadNode(entity, row, tree);
    }
    static void SaveNode(GridRow* row, IDispatch* entity, TreeListGrid& tree) {
        entity_grid(Kind).SaveNode(row, entity, tree);
    }
};

#define TABULON_KIND_BEGIN using TABULON_CAT3(T, TABULON_KIND, Grid) = TSysGrid<TABULON_CAT(dot_, TABULON_KIND)>;
#define TABULON_PROPERTY(pos, name, type, caption, size)
#define TABULON_PARENT(parent)
#define TABULON_CHILD(child, dispid)
#define TABULON_KIND_END
#include "store/kinds/all.inc"

}  // namespace velmora::app
