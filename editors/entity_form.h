// The entity editor form: one design for all eleven kinds, driven by the kind's form and
// grid descriptions. A grid of the bound list, a collapsible side pane with the edit, filter
// and sort lists, the commands in a toolbar and a popup menu, and drill-down into child
// lists through child forms shown over this one in the host panel.
#pragma once

#include <vector>

#include <QHash>
#include <QList>
#include <QPointer>

#include <QWidget>

#include "app/grid/entity_grid.h"
#include "app/model_application.h"
#include "app/kinds/form_kinds.h"
#include "platform/widgets/action_updates.h"
#include "platform/widgets/host_panel.h"
#include "platform/widgets/pane_lookup.h"

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QToolButton;
class QStackedWidget;
class QToolBar;

namespace velmora::editors {

using velmora::app::ChildCommand;
using velmora::app::Entity;
using velmora::app::form_kind;
using velmora::app::FormKind;
using velmora::app::LookupProperty;
using velmora::app::PaneRow;
using velmora::app::EntityList;
using velmora::app::TModelApplication;
using velmora::widgets::GridRow;
using velmora::widgets::TreeListGrid;

class TEntityForm : public QWidget {
    Q_OBJECT
public:
    explicit TEntityForm(TObjectType kind, QWidget* parent = nullptr);
    ~TEntityForm() override;

    const FormKind& kind() const { return kind_; }

    // Set by the creator.
    EntityList ObjectList;
    TModelApplication* ModelApplication = nullptr;
    velmora::widgets::HostPanel* HostPanel = nullptr;

    void RefreshIfBound();
    void RefreshView();
    // Child kinds: the entity that owns ObjectList; reloads the grid.
    void SetParentObject(Entity entity);
    // The application object was replaced: child forms let go of the old model's lists and
    // rows and hide, so nothing keeps pointing into it.
    void ForgetChildBindings();
    const Entity& ParentObject() const { return parent_object_; }
    // The row of the entity whose identifier equals text ignoring case, when the
    // application's current kind is this form's; otherwise none.
    GridRow* FindRowByID(const QString& text) const;

    // Where the grid's rows are, from the top-level list down: the name of each parent
    // entity, then this list's caption ("OrderManagement › Order › 属性"). A parent's part
    // goes back to the form that lists it, with that entity focused.
    struct PathPart {
        QString text;
        QPointer<TEntityForm> form;  // the form that lists entity; null for this list's caption
        Entity entity;
    };
    QList<PathPart> path() const;
    void GoBackTo(const PathPart& part);
    // The row of the entity in the grid, or null.
    GridRow* row_of(const Entity& entity) const;

    void AddEntity();
    void DeleteSelected();
    void SaveFocusedRow();
    void ShowChildForm(const ChildCommand& command);

    // The clipboard holds the selected entities as XML text of the kind ("<Kind>XMLData").
    void CopyToClipboard(bool with_children);
    void CutToClipboard();
    void PasteFromClipboard();
    // New entities cloned from the source list's, with new identifiers and this form's parent
    // link, appended to the list and the grid.
    void AppendCopies(const EntityList& source);
    QString xml_root_name() const;

    // The selected entities with their child lists to a file of the kind ("*.<Kind>"), and a
    // file's entities appended as new ones.
    void ExportToFile();
    void ImportFromFile();

    // Reference lookups. The drop-down lists of the lookup columns and pane labels offer the
    // referenced list's entities by name, and every row's lookup cell shows the name its raw
    // cell refers to (empty when it refers to nothing). Run by every reload.
    void FillLookups();
    // Lays the pane labels over their rows' value cells again.
    void PlaceOverlays();
    // The label and drop-down list of a lookup property in the edit or filter pane.
    velmora::widgets::PaneLookup* edit_lookup(const QString& property) const;
    velmora::widgets::PaneLookup* filter_lookup(const QString& property) const;

    // The entities of the selected rows, in selection order.
    const EntityList& SelectedList() const { return selected_list_; }
    // Child forms made so far, by child command.
    TEntityForm* child_form(TObjectType child) const;
    bool side_pane_open() const;
    void CloseSidePane();
    QWidget* front_pane() const;
    // Recomputes every action's enabled state (also done whenever the event loop idles).
    void update_actions();
    QAction* action(const QString& name) const;

    QLabel* lblPath = nullptr;
    TreeListGrid* lstView = nullptr;
    TreeListGrid* lstEdit = nullptr;
    TreeListGrid* lstFilter = nullptr;
    TreeListGrid* lstSort = nullptr;
    QSplitter* Splitter = nullptr;
    QWidget* pnlSide = nullptr;  // the side pane: its caption, its close button and pnlLeft
    QLabel* lblSide = nullptr;
    QToolButton* btnCloseSide = nullptr;
    QStackedWidget* pnlLeft = nullptr;
    QToolBar* ToolBar = nullptr;
    QMenu* pm = nullptr;

    QAction* actAdd = nullptr;
    QAction* actDel = nullptr;
    QAction* actModify = nullptr;
    QAction* actRefresh = nullptr;
    QAction* actCopyOneLevel = nullptr;
    QAction* actCopyAllLevel = nullptr;
    QAction* actCopyOneLevelandPaste = nullptr;
    QAction* actCopyAllLevelandPaste = nullptr;
    QAction* actCut = nullptr;
    QAction* actPaste = nullptr;
    QAction* actImportFromFile = nullptr;
    QAction* actExporttoFile = nullptr;
    QAction* actFilter = nullptr;
    QAction* actSort = nullptr;
    QAction* actClose = nullptr;
    QAction* actHelp = nullptr;

protected:
    // A form shown again (uncovered, or chosen anew) makes its focused row the selection.
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void UpdatePath();
    void create_actions();
    void build_toolbar_and_menu();
    void AddToolButton(QAction* action);
    void AddMenuItem(QAction* action);
    void BuildEditRows();
    // The filter and sort panes: one row per property row; ticked rows become the bound
    // list's own filter and sort parameters, which every reload applies.
    void BuildFilterRows();
    void BuildSortRows();
    void lstFilterEditing(GridRow* row, int column);
    void lstFilterEdited(int column);
    void lstSortEdited();

public:
    void ApplyFilterPane();
    void ApplySortPane();

private:
    void LoadEditPane();
    void StoreEditPane();
    void OpenSidePane(QWidget* pane);
    void RestoreGridLayout();
    void SaveGridLayout();
    void FocusedRowChanged(GridRow* row);
    void SelectionChanged();
    void lstViewEdited(GridRow* row);
    void lstEditEditing(GridRow* row, int column);
    void lstEditEdited(GridRow* row, int column);
    void actHelpExecute();

    struct LookupBinding {
        const LookupProperty* def;
        int raw_column;
        int lookup_column;
        velmora::widgets::PaneLookup* edit = nullptr;
        velmora::widgets::PaneLookup* filter = nullptr;
        // What the drop-down lists offer, in the referenced list's order, as of the last reload.
        std::vector<Entity> choices;
        QHash<QString, int> choice_by_key;  // the first choice with each key, keys as text
    };
    // The lookup columns take their raw columns' places in the grid.
    void CreateLookupColumns();
    // The labels over the lookup rows of the edit and filter panes.
    void CreateOverlays();
    void ShowLookupCombo(const LookupBinding& lookup, velmora::widgets::PaneLookup* pane_lookup, int value_column);
    void lstViewChoicePicked(GridRow* row, int column, int index);
    void EditLookupPicked(const LookupBinding& lookup, int index);
    void FilterLookupPicked(const LookupBinding& lookup, int index);
    // A row's lookup cells from its raw cells, against the choices of the last reload.
    void ResolveLookupCells(GridRow* row) const;
    // The edit pane labels from the pane's raw values, against the referenced lists as they are now.
    void LoadEditPaneLookups();
    // A pane row that is a lookup row opens its drop-down list instead of an editor.
    void OpenPaneLookupOfRow(GridRow* row);

    bool has_focused_row() const;
    // The data store's TPropertyIdent of one of this kind's properties.
    LONG property_ident_of(const QString& property) const;
    bool is_bound() const { return static_cast<bool>(ObjectList); }

    const FormKind& kind_;
    const velmora::app::KindAccess& access_;
    const velmora::app::EntityGrid& grid_;
    EntityList selected_list_;
    Entity parent_object_;
    // The form whose focused entity this child form lists, while it is shown for it.
    QPointer<TEntityForm> parent_form_;
    std::vector<std::pair<TObjectType, TEntityForm*>> child_forms_;
    std::vector<LookupBinding> lookups_;
    velmora::widgets::ActionUpdates* updates_ = nullptr;
    int side_pane_width_ = 300;
};

// TSys<Kind>Form: the editor form of each kind.
template <TObjectType Kind>
class TSysForm : public TEntityForm {
public:
    explicit TSysForm(QWidget* parent = nullptr) : TEntityForm(Kind, parent) {}
};

#define TABULON_KIND_BEGIN using TABULON_CAT3(T, TABULON_KIND, Form) = TSysForm<TABULON_CAT(dot_, TABULON_KIND)>;
#define TABULON_PROPERTY(pos, name, type, caption, size)
#define TABULON_PARENT(parent)
#define TABULON_CHILD(child, dispid)
#define TABULON_KIND_END
#include "store/kinds/all.inc"

}  // namespace velmora::editors
