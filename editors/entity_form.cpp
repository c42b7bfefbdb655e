/*
 * Shows the entities of one kind in a grid, lstView. Beside the grid, a side pane stacks the edit,
 * filter and sort sheets. A path label above links back to the parent forms. The toolbar and
 * context menu share actions, which are enabled by rules kept in updates_. The focused row is
 * reported to ModelApplication as the current object. Each child command opens one reused child
 * form, bound to the child list of the focused entity. Column layout and side pane width are kept
 * in the user settings.
 */
#include "editors/entity_form.h"

#include <functional>

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/command_guard.h"
#include "app/form_command.h"
#include "app/identifiers.h"
#include "app/paths.h"
#include "app/user_settings.h"
#include "app/user_dialogs.h"
#include "editors/pane_columns.h"
#include "platform/widgets/form_toolbar.h"

namespace velmora::editors {

using velmora::app::guarded;
using velmora::app::empty_value;
using velmora::app::kind_access;

namespace {
// Makes the three side pane sheets: one selected row at a time and no horizontal scroll bar.
TreeListGrid* new_pane_list(QWidget* parent, const char* name) {
    auto* list = new TreeListGrid(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setFrameShape(QFrame::NoFrame);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The pane's columns are fixed; its header only names them.
    list->header()->setContextMenuPolicy(Qt::NoContextMenu);
    list->header()->setSectionsMovable(false);
    // A pane is a property sheet: one click on a value cell edits it.
    list->set_edit_on_click(true);
    return list;
}

// The text a user knows an entity by: its name, else its identifier.
QString name_of(TObjectType kind, const Entity& entity) {
    const auto& access = kind_access(kind);
    QString name;
    // A kind without a name property, or an empty name, falls back to the identifier.
    if (const int p = access.property_index(form_kind(kind).name_property); p >= 0)
        name = access.properties()[static_cast<std::size_t>(p)].read(entity.get()).toString();
    return name.isEmpty() ? access.identifier_of(entity.get()) : name;
}
}  // namespace

TEntityForm::TEntityForm(TObjectType kind, QWidget* parent)
    : QWidget(parent), kind_(form_kind(kind)), access_(kind_access(kind)), grid_(velmora::app::entity_grid(kind)) {
    setObjectName(QStringLiteral("T") + kind_.name + QStringLiteral("Form"));
    FormCreate();
}

TEntityForm::~TEntityForm() = default;

void TEntityForm::FormCreate() {
    ToolBar = velmora::widgets::new_form_toolbar(this);
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    lblPath = new QLabel(this);
    lblPath->setObjectName(QStringLiteral("lblPath"));
    lblPath->setTextFormat(Qt::RichText);
    lblPath->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    lblPath->setContentsMargins(6, 3, 6, 3);
    // The href is the part's index, written by UpdatePath. path() is rebuilt here, so the index is
    // checked against the parts as they are now.
    connect(lblPath, &QLabel::linkActivated, this, guarded([this](const QString& link) {
                const QList<PathPart> parts = path();
                const qsizetype at = link.toLongLong();
                if (at >= 0 && at < parts.size()) GoBackTo(parts[at]);
            }));
    Splitter = new QSplitter(Qt::Horizontal, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    lstView = new TreeListGrid(Splitter);
    lstView->setObjectName(QStringLiteral("lstView"));
    // Showing the form gives the grid the keyboard focus, so its commands act on this list.
    setFocusProxy(lstView);
    pnlSide = new QWidget(Splitter);
    pnlSide->setObjectName(QStringLiteral("pnlSide"));
    pnlLeft = new QStackedWidget(pnlSide);
    pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
    btnCloseSide = new QToolButton(pnlSide);
    btnCloseSide->setObjectName(QStringLiteral("btnCloseSide"));
    btnCloseSide->setText(QStringLiteral("\u2715"));
    btnCloseSide->setToolTip(tr("关闭侧栏"));
    btnCloseSide->setAutoRaise(true);
    connect(btnCloseSide, &QToolButton::clicked, this, [this] { CloseSidePane(); });
    lblSide = new QLabel(pnlSide);
    lblSide->setObjectName(QStringLiteral("lblSide"));
    auto* side_bar = new QHBoxLayout;
    side_bar->setContentsMargins(6, 0, 0, 0);
    side_bar->addWidget(lblSide, 1);
    side_bar->addWidget(btnCloseSide);
    auto* side = new QVBoxLayout(pnlSide);
    side->setContentsMargins(0, 0, 0, 0);
    side->setSpacing(0);
    side->addLayout(side_bar);
    side->addWidget(pnlLeft, 1);
    // The three sheets share one stack; only the current one is visible, and the edit sheet is
    // shown first.
    lstEdit = new_pane_list(pnlLeft, "lstEdit");
    lstFilter = new_pane_list(pnlLeft, "lstFilter");
    lstSort = new_pane_list(pnlLeft, "lstSort");
    pnlLeft->addWidget(lstFilter);
    pnlLeft->addWidget(lstSort);
    pnlLeft->addWidget(lstEdit);
    pnlLeft->setCurrentWidget(lstEdit);
    // The grid cannot be collapsed, and it takes all extra width when the form is resized.
    Splitter->setCollapsible(0, false);
    Splitter->setStretchFactor(0, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar);
    layout->addWidget(lblPath);
    layout->addWidget(Splitter, 1);

    grid_.CreateColumns(*lstView);
    velmora::app::InstallTextButton(*lstView);
    velmora::app::InstallTextButton(*lstEdit);
    // When this kind's grid has a StateID column, the column is marked as not optional.
    const int state = lstView->column_by_name(velmora::app::column_name(kind_.kind, QStringLiteral("StateID")));
    if (state >= 0) lstView->set_column_optional(state, false);
    CreateLookupColumns();
    // The layout is restored only after the grid and lookup columns exist, so it can reach all of
    // them.
    RestoreGridLayout();
    connect(lstView, &TreeListGrid::column_layout_changed, this, [this] { SaveGridLayout(); });

    // selected_list_ mirrors the grid selection and is the list that CopyToClipboard writes.
    selected_list_ = access_.create_list();

    lstView->setSortingEnabled(false);
    lstView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstView->setRootIsDecorated(false);
    lstView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lstView, &TreeListGrid::focused_row_changed, this, guarded([this](GridRow* row) { FocusedRowChanged(row); }));
    connect(lstView, &TreeListGrid::selection_changed, this, guarded([this] { SelectionChanged(); }));
    connect(lstView, &TreeListGrid::edited, this, guarded([this](GridRow* row, int) { lstViewEdited(row); }));

    // updates_ must exist before create_actions, which registers the enable rules in it.
    updates_ = new velmora::widgets::ActionUpdates(this);
    create_actions();
    build_toolbar_and_menu();
    // pm is made in build_toolbar_and_menu, so this connection must follow that call.
    connect(lstView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pm->popup(lstView->viewport()->mapToGlobal(at)); });

    // AddToolButton inserts before actClose, so refresh and each child command sit between "帮助"
    // and "关闭".
    AddToolButton(actRefresh);
    for (const ChildCommand& command : kind_.children) {
        auto* action = new QAction(command.caption, this);
        action->setObjectName(command.action_name);
        addAction(action);
        // The command is captured by reference, so kind_.children must stay unchanged for as long
        // as the form lives.
        connect(action, &QAction::triggered, this, guarded([this, &command] { ShowChildForm(command); }));
        updates_->add(action, [this] { return has_focused_row(); });
        AddMenuItem(action);
        AddToolButton(action);
    }

    BuildFilterRows();
    BuildSortRows();
    BuildEditRows();
    // The pane rows are built first so that fit_columns can measure them.
    for (TreeListGrid* pane : {lstFilter, lstSort, lstEdit}) pane->fit_columns();
    CreateOverlays();
    connect(lstFilter, &TreeListGrid::editing, this,
            guarded([this](GridRow* row, int column) { lstFilterEditing(row, column); }));
    connect(lstFilter, &TreeListGrid::edited, this, guarded([this](GridRow*, int column) { lstFilterEdited(column); }));
    connect(lstSort, &TreeListGrid::edited, this, guarded([this] { lstSortEdited(); }));
    connect(lstEdit, &TreeListGrid::editing, this,
            guarded([this](GridRow* row, int column) { lstEditEditing(row, column); }));
    connect(lstEdit, &TreeListGrid::edited, this,
            guarded([this](GridRow* row, int column) { lstEditEdited(row, column); }));

    // The side pane starts closed: side_pane_open() tests whether its size is above zero.
    Splitter->setSizes({1, 0});
    // Opening the pane again gives it back the width the user left it at, in this session
    // and the next.
    side_pane_width_ = velmora::app::user_settings()->value(QStringLiteral("editors/sidePaneWidth"), side_pane_width_).toInt();
    // Only a width above zero is kept, so dragging the pane shut does not overwrite the remembered
    // width.
    connect(Splitter, &QSplitter::splitterMoved, this, [this] {
        if (const int width = Splitter->sizes().value(1); width > 0) {
            side_pane_width_ = width;
            velmora::app::user_settings()->setValue(QStringLiteral("editors/sidePaneWidth"), width);
        }
    });
}

void TEntityForm::create_actions() {
    // Bound: enabled while is_bound(). FocusedRow: enabled while the grid has a focused row.
    // Always: no rule is registered.
    enum class Rule { Bound, FocusedRow, Always };
    struct ActionRow {
        QAction* TEntityForm::*member;
        const char* name;
        const char* caption;
        QKeySequence shortcut;
        Rule rule;
        void (TEntityForm::*execute)();
    };
    const ActionRow rows[] = {
        {&TEntityForm::actAdd, "actAdd", QT_TR_NOOP("添加"), QKeySequence(Qt::Key_Insert), Rule::Bound, &TEntityForm::AddEntity},
        {&TEntityForm::actDel, "actDel", QT_TR_NOOP("删除"), QKeySequence(Qt::Key_Delete), Rule::FocusedRow,
         &TEntityForm::DeleteSelected},
        {&TEntityForm::actModify, "actModify", QT_TR_NOOP("编辑"), {}, Rule::FocusedRow, nullptr},
        {&TEntityForm::actRefresh, "actRefresh", QT_TR_NOOP("刷新"), QKeySequence(Qt::Key_F5), Rule::Bound,
         &TEntityForm::RefreshView},
        {&TEntityForm::actCopyOneLevel, "actCopyOneLevel", QT_TR_NOOP("复制"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C),
         Rule::FocusedRow, nullptr},
        {&TEntityForm::actCopyAllLevel, "actCopyAllLevel", QT_TR_NOOP("复制(包括子项)"),
         QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_B), Rule::FocusedRow, nullptr},
        {&TEntityForm::actCopyOneLevelandPaste, "actCopyOneLevelandPaste", QT_TR_NOOP("复制并追加"), {}, Rule::FocusedRow, nullptr},
        {&TEntityForm::actCopyAllLevelandPaste, "actCopyAllLevelandPaste", QT_TR_NOOP("复制并追加(包括子项)"), {}, Rule::FocusedRow,
         nullptr},
        {&TEntityForm::actCut, "actCut", QT_TR_NOOP("剪切"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_X), Rule::FocusedRow, nullptr},
        {&TEntityForm::actPaste, "actPaste", QT_TR_NOOP("粘贴"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V), Rule::Bound, nullptr},
        {&TEntityForm::actImportFromFile, "actImportFromFile", QT_TR_NOOP("导入"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I),
         Rule::Bound, nullptr},
        {&TEntityForm::actExporttoFile, "actExporttoFile", QT_TR_NOOP("导出"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E),
         Rule::FocusedRow, nullptr},
        {&TEntityForm::actFilter, "actFilter", QT_TR_NOOP("过滤"), {}, Rule::Bound, nullptr},
        {&TEntityForm::actSort, "actSort", QT_TR_NOOP("排序"), {}, Rule::Bound, nullptr},
        {&TEntityForm::actClose, "actClose", QT_TR_NOOP("关闭"), {}, Rule::Always, nullptr},
        {&TEntityForm::actHelp, "actHelp", QT_TR_NOOP("帮助"), QKeySequence(Qt::Key_F1), Rule::Always, &TEntityForm::actHelpExecute},
    };
    // A row with a null execute gets its handler from the connects below.
    for (const ActionRow& s : rows) {
        QAction* action =
            velmora::app::add_command(this, s.name, tr(s.caption), s.shortcut, s.execute, Qt::WidgetWithChildrenShortcut);
        // Stores the new action in the member the row names, such as actAdd.
        this->*s.member = action;
        switch (s.rule) {
        case Rule::Bound: updates_->add(action, [this] { return is_bound(); }); break;
        case Rule::FocusedRow: updates_->add(action, [this] { return has_focused_row(); }); break;
        case Rule::Always: break;
        }
    }
    // Opens the edit sheet and fills it from the focused row.
    connect(actModify, &QAction::triggered, this, guarded([this] {
                OpenSidePane(lstEdit);
                LoadEditPane();
            }));
    // The grid follows the panes even when nothing was edited in them.
    connect(actFilter, &QAction::triggered, this, guarded([this] {
                OpenSidePane(lstFilter);
                ApplyFilterPane();
                RefreshView();
            }));
    connect(actSort, &QAction::triggered, this, guarded([this] {
                OpenSidePane(lstSort);
                ApplySortPane();
                RefreshView();
            }));
    const std::pair<QAction*, std::function<void()>> clipboard[] = {
        {actCopyOneLevel, [this] { CopyToClipboard(false); }},
        {actCopyAllLevel, [this] { CopyToClipboard(true); }},
        {actCopyOneLevelandPaste, [this] {
             CopyToClipboard(false);
             PasteFromClipboard();
         }},
        {actCopyAllLevelandPaste, [this] {
             CopyToClipboard(true);
             PasteFromClipboard();
         }},
        {actCut, [this] { CutToClipboard(); }},
        {actPaste, [this] { PasteFromClipboard(); }},
        {actExporttoFile, [this] { ExportToFile(); }},
        {actImportFromFile, [this] { ImportFromFile(); }},
    };
    // Each handler is wrapped in guarded, like the other commands.
    for (const auto& [action, run] : clipboard) connect(action, &QAction::triggered, this, guarded(run));
    // Close only hides the form; it is not deleted.
    connect(actClose, &QAction::triggered, this, &QWidget::hide);
}

void TEntityForm::build_toolbar_and_menu() {
    pm = new QMenu(this);
    pm->setObjectName(QStringLiteral("pm"));
    const std::vector<QAction*> menu = {actAdd, actDel, actModify, nullptr, actCopyOneLevel, actCopyAllLevel,
                                        actCopyOneLevelandPaste, actCopyAllLevelandPaste, actCut, actPaste, nullptr,
                                        actFilter, actSort, nullptr, actImportFromFile, actExporttoFile, nullptr,
                                        actClose, nullptr, actRefresh};
    // A nullptr entry becomes a separator.
    for (QAction* a : menu) {
        if (a)
            pm->addAction(a);
        else
            pm->addSeparator();
    }

    const std::vector<QAction*> links = {actAdd,    actDel,    actModify,         nullptr,         actCopyOneLevel,
                                         actCut,    actPaste,  nullptr,           actFilter,       actSort,
                                         nullptr,   actImportFromFile, actExporttoFile, nullptr};
    for (QAction* a : links) {
        if (a)
            ToolBar->addAction(a);
        else
            ToolBar->addSeparator();
    }
    // "帮助" and "关闭" sit at the right end.
    velmora::widgets::push_to_right_end(*ToolBar);
    ToolBar->addAction(actHelp);
    ToolBar->addAction(actClose);
}

void TEntityForm::AddToolButton(QAction* action) { ToolBar->insertAction(actClose, action); }

void TEntityForm::AddMenuItem(QAction* action) { pm->addAction(action); }

// Finds only actions whose parent is the form itself, by object name.
QAction* TEntityForm::action(const QString& name) const { return findChild<QAction*>(name, Qt::FindDirectChildrenOnly); }

void TEntityForm::update_actions() { updates_->update_now(); }

bool TEntityForm::has_focused_row() const { return lstView->focused_row() != nullptr; }

void TEntityForm::RefreshIfBound() {
    if (is_bound()) RefreshView();
}

// Focuses the row of ModelApplication's current object. If that row is missing, the first row is
// focused; an empty list gets no focused row.
void TEntityForm::RefreshView() {
    lstView->finish_edit();
    grid_.LoadList(ObjectList.get(), *lstView);
    FillLookups();
    GridRow* row = ModelApplication ? FindRowByID(ModelApplication->CurrentID) : nullptr;
    if (!row && lstView->row_count() > 0) row = lstView->row(0);
    if (row) lstView->set_focused_row(row);
    lstView->fit_columns();
    update_actions();
}

// The path is set first, then the grid is reloaded for the new parent.
void TEntityForm::SetParentObject(Entity entity) {
    parent_object_ = std::move(entity);
    UpdatePath();
    RefreshView();
}

// Uncovering the form makes its focused entity the current object again.
void TEntityForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    UpdatePath();
    GridRow* row = lstView->focused_row();
    // A form uncovered only on its way out (its list let go) records nothing.
    if (ModelApplication && is_bound() && row) {
        const Entity& entity = row->object();
        ModelApplication->SetCurrent(entity, access_.object_type_of(entity.get()), access_.identifier_of(entity.get()));
    }
}

// Builds the breadcrumb. A parent form's path ends with its list caption; that part is dropped and
// replaced by the parent entity's name, linked to the parent form. For example, a parent path [L1]
// under entity E gives [E (to the parent form), this list's caption].
QList<TEntityForm::PathPart> TEntityForm::path() const {
    QList<PathPart> parts;
    if (parent_object_) {
        if (parent_form_) {
            parts = parent_form_->path();
            parts.removeLast();
        }
        parts.append({name_of(static_cast<TObjectType>(access_.parent_type()), parent_object_), parent_form_,
                      parent_object_});
    }
    parts.append({kind_.list_caption, nullptr, nullptr});
    return parts;
}

// The last part is bold, a part with a form becomes a link whose href is its index, and any other
// part is plain. All text is HTML-escaped first.
void TEntityForm::UpdatePath() {
    const QList<PathPart> parts = path();
    QStringList shown;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString text = parts[i].text.toHtmlEscaped();
        if (i == parts.size() - 1)
            shown.append(QStringLiteral("<b>") + text + QStringLiteral("</b>"));
        else if (parts[i].form)
            shown.append(QStringLiteral("<a href=\"%1\">%2</a>").arg(i).arg(text));
        else
            shown.append(text);
    }
    lblPath->setText(shown.join(tr(" › ")));
}

// Linear search by entity identity; returns nullptr if the entity has no row.
GridRow* TEntityForm::row_of(const Entity& entity) const {
    for (int i = 0; i < lstView->row_count(); ++i)
        if (lstView->row(i)->object() == entity) return lstView->row(i);
    return nullptr;
}

// A part without a form is not a link target, so it is ignored.
void TEntityForm::GoBackTo(const PathPart& part) {
    TEntityForm* form = part.form;
    if (!form) return;
    lstView->finish_edit();
    if (HostPanel)
        HostPanel->embed(form);
    else
        form->show();
    if (GridRow* row = form->row_of(part.entity)) form->lstView->set_focused_row(row);
    form->setFocus(Qt::OtherFocusReason);
}

// Depth first: each child first unbinds its own children, then is hidden and cut from its list,
// parent and rows.
void TEntityForm::ForgetChildBindings() {
    for (const auto& [kind, child] : child_forms_) {
        child->ForgetChildBindings();
        child->hide();
        child->ModelApplication = ModelApplication;
        child->ObjectList = nullptr;
        child->parent_object_ = nullptr;
        child->parent_form_ = nullptr;
        child->lstView->clear_rows();
    }
}

// Matches only when the current object is of this form's kind. Identifiers are compared without
// regard to case.
GridRow* TEntityForm::FindRowByID(const QString& text) const {
    if (!ModelApplication || ModelApplication->CurrentType != kind_.kind) return nullptr;
    for (int i = 0; i < lstView->row_count(); ++i) {
        GridRow* row = lstView->row(i);
        if (access_.identifier_of(row->object().get()).compare(text, Qt::CaseInsensitive) == 0) return row;
    }
    return nullptr;
}

// The new entity gets a new identifier and, when the kind has a link property and a parent, the
// parent's identifier in that property.
void TEntityForm::AddEntity() {
    lstView->finish_edit();
    Entity entity = access_.add_new(ObjectList.get());
    access_.identifier().write(entity.get(), velmora::app::NewGuidText());
    if (!kind_.link_property.isEmpty() && parent_object_) {
        const auto& parent = kind_access(static_cast<TObjectType>(access_.parent_type()));
        const int link = access_.property_index(kind_.link_property);
        access_.properties()[static_cast<std::size_t>(link)].write(entity.get(), parent.identifier_of(parent_object_.get()));
    }
    GridRow* row = lstView->append_row();
    grid_.LoadNode(entity.get(), row, *lstView);
    ResolveLookupCells(row);
    lstView->set_focused_row(row);
    update_actions();
}

// Nothing happens unless the user answers yes.
void TEntityForm::DeleteSelected() {
    if (!velmora::app::user_dialogs().ask_yes_no(this, tr("你确定删除吗"),
                                                 tr("删除提示")))
        return;
    lstView->finish_edit();
    const QList<GridRow*> rows = lstView->selected_rows();
    // Entities are removed from the last selected row to the first.
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        const Entity& entity = rows[i]->object();
        access_.remove(ObjectList.get(), entity.get());
        // The selection recorded for the main window must not name an entity that is gone.
        if (ModelApplication && ModelApplication->CurrentObject == entity) ModelApplication->ClearCurrent();
    }
    // Editing is switched off while the rows are deleted and switched on again afterwards.
    lstView->set_editing_enabled(false);
    lstView->delete_rows(rows);
    lstView->set_editing_enabled(true);
    update_actions();
}

// Saves the row that was edited, not the one that now has the focus.
void TEntityForm::lstViewEdited(GridRow* row) {
    // The row the edit was made in, which a command may already have moved the focus from.
    if (row && row != lstView->focused_row())
        grid_.SaveNode(row, row->object().get(), *lstView);
    else
        SaveFocusedRow();
    // The pane shows the row again, so that its next commit cannot write back stale values
    // over what was just edited in the grid.
    LoadEditPane();
}

void TEntityForm::SaveFocusedRow() {
    if (GridRow* row = lstView->focused_row()) grid_.SaveNode(row, row->object().get(), *lstView);
}

// Linear lookup; there is at most one form per child kind, and it is reused.
TEntityForm* TEntityForm::child_form(TObjectType child) const {
    for (const auto& [kind, form] : child_forms_)
        if (kind == child) return form;
    return nullptr;
}

// Needs a focused row; without one nothing happens.
void TEntityForm::ShowChildForm(const ChildCommand& command) {
    lstView->finish_edit();
    GridRow* row = lstView->focused_row();
    if (!row) return;
    const Entity entity = row->object();
    TEntityForm* child = child_form(command.child);
    if (!child) {
        child = new TEntityForm(command.child);
        child_forms_.emplace_back(command.child, child);
    }
    // Bound first, so that it is shown with the new parent's rows.
    child->HostPanel = HostPanel;
    child->ObjectList = access_.child_list(entity.get(), command.child);
    child->ModelApplication = ModelApplication;
    child->parent_form_ = this;
    child->SetParentObject(entity);
    if (HostPanel) {
        HostPanel->embed(child);
    } else {
        // Without a host panel the child is a window of its own, freed with this form.
        child->setParent(this, Qt::Window);
        child->show();
        child->setFocus(Qt::OtherFocusReason);
    }
}

// Without ModelApplication or a row, nothing is recorded and the edit sheet is not reloaded.
void TEntityForm::FocusedRowChanged(GridRow* row) {
    if (!ModelApplication || !row) return;
    const Entity& entity = row->object();
    ModelApplication->SetCurrent(entity, access_.object_type_of(entity.get()), access_.identifier_of(entity.get()));
    LoadEditPane();
}

// Clears the list from the back, then adds the rows now selected.
void TEntityForm::SelectionChanged() {
    for (LONG i = access_.count(selected_list_.get()) - 1; i >= 0; --i) access_.delete_at(selected_list_.get(), i);
    for (GridRow* row : lstView->selected_rows()) access_.add(selected_list_.get(), row->object().get());
}

bool TEntityForm::side_pane_open() const { return Splitter->sizes().value(1) > 0; }

QWidget* TEntityForm::front_pane() const { return pnlLeft->currentWidget(); }

// When the pane is closed it opens at the remembered width. For example, a splitter 600 wide with
// width 250 gives total 600, so the sizes are 350 and 250. A splitter 300 wide gives total 500, so
// the sizes are 250 and 250.
void TEntityForm::OpenSidePane(QWidget* pane) {
    if (!side_pane_open()) {
        const int total = std::max(Splitter->width(), side_pane_width_ * 2);
        Splitter->setSizes({total - side_pane_width_, side_pane_width_});
    }
    pnlLeft->setCurrentWidget(pane);
    lblSide->setText(pane == lstFilter ? tr("过滤") : pane == lstSort ? tr("排序") : tr("编辑"));
}

// All the width goes to the grid, which also takes the focus.
void TEntityForm::CloseSidePane() {
    Splitter->setSizes({Splitter->width(), 0});
    lstView->setFocus();
}

// The grid's columns as the user left them for this kind.
void TEntityForm::RestoreGridLayout() {
    auto settings = velmora::app::user_settings();
    settings->beginGroup(QStringLiteral("grids/") + kind_.name);
    velmora::widgets::ColumnLayout layout;
    settings->beginGroup(QStringLiteral("widths"));
    for (const QString& column : settings->childKeys()) layout.widths.insert(column, settings->value(column).toInt());
    settings->endGroup();
    settings->beginGroup(QStringLiteral("shown"));
    for (const QString& column : settings->childKeys()) layout.shown.insert(column, settings->value(column).toBool());
    settings->endGroup();
    lstView->apply_column_layout(layout);
}

void TEntityForm::SaveGridLayout() {
    const velmora::widgets::ColumnLayout layout = lstView->column_layout();
    auto settings = velmora::app::user_settings();
    settings->beginGroup(QStringLiteral("grids/") + kind_.name);
    // Clears the whole group first, so columns that are no longer reported leave nothing behind.
    settings->remove(QString());
    for (auto w = layout.widths.cbegin(); w != layout.widths.cend(); ++w)
        settings->setValue(QStringLiteral("widths/") + w.key(), w.value());
    for (auto v = layout.shown.cbegin(); v != layout.shown.cend(); ++v)
        settings->setValue(QStringLiteral("shown/") + v.key(), v.value());
}

// Each row keeps its property name and type in extra cells; the value cell starts with the empty
// value of that type.
void TEntityForm::BuildEditRows() {
    reset_pane(*lstEdit, kEditColumns);
    for (const PaneRow& r : kind_.rows) {
        GridRow* row = lstEdit->append_row();
        row->set_cell(kEditDisplayName, r.caption);
        row->set_cell(kEditValue, empty_value(r.field_type));
        row->set_cell_type(kEditValue, r.field_type);
        row->set_cell(kEditPropertyName, r.property);
        row->set_cell(kEditPropertyType, r.field_type);
    }
}

// Rows whose property this kind does not have keep their value.
void TEntityForm::LoadEditPane() {
    PlaceOverlays();
    GridRow* focused = lstView->focused_row();
    if (!focused) return;
    for (int i = 0; i < lstEdit->row_count(); ++i) {
        GridRow* row = lstEdit->row(i);
        const int p = access_.property_index(row->cell(kEditPropertyName).toString());
        if (p >= 0)
            row->set_cell(kEditValue, access_.properties()[static_cast<std::size_t>(p)].read(focused->object().get()));
    }
    LoadEditPaneLookups();
}

// Only the value column gets an editor, chosen by the row's field type.
void TEntityForm::lstEditEditing(GridRow* row, int column) {
    if (column != kEditValue || !row) return;
    OpenPaneLookupOfRow(row);
    velmora::app::SetColumnEditor(*lstEdit, column, row->cell(kEditPropertyType).toInt());
}

// Resets the column editor, copies the sheet into the focused grid row, then saves that row to the
// entity.
void TEntityForm::lstEditEdited(GridRow*, int column) {
    if (column != kEditValue) return;
    velmora::app::SetColumnEditor(*lstEdit, column, 0);
    StoreEditPane();
    // The entity takes the pane's values at once, so a reload cannot lose them.
    SaveFocusedRow();
}

// Finds the grid column for each property; properties with no grid column are skipped.
void TEntityForm::StoreEditPane() {
    GridRow* focused = lstView->focused_row();
    if (!focused) return;
    for (int i = 0; i < lstEdit->row_count(); ++i) {
        GridRow* row = lstEdit->row(i);
        const int column =
            lstView->column_by_name(velmora::app::column_name(kind_.kind, row->cell(kEditPropertyName).toString()));
        if (column >= 0) focused->set_cell(column, row->cell(kEditValue));
    }
}

// Opens the help page only if the file exists in the data folder.
void TEntityForm::actHelpExecute() {
    const QString page = QDir(velmora::app::data_dir()).absoluteFilePath(kind_.help_page);
    if (QFileInfo::exists(page)) QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}

}  // namespace velmora::editors
