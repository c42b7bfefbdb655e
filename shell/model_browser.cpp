/*
 * Builds the model browser's splitter of navigation tree and client panel, and makes one editor
 * form per top-level kind, all hosted by the panel. SetApplication binds every editor to its list
 * in the data manager and rebuilds the tree. Picking a node looks up the editor by the kind in the
 * node's user data and embeds it as the panel's only form. Group nodes hold -1, find no editor and
 * show nothing.
 */
#include "shell/model_browser.h"

#include <QHeaderView>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/command_guard.h"
#include "app/kinds/top_lists.h"
#include "platform/com/error.h"
#include "shell/icons.h"

namespace velmora::shell {

using namespace velmora::app;

using velmora::editors::TEntityForm;


TModelForm::TModelForm(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TModelForm"));
    Splitter = new QSplitter(Qt::Horizontal, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    tvTop = new QTreeWidget(Splitter);
    tvTop->setObjectName(QStringLiteral("tvTop"));
    tvTop->setHeaderHidden(true);
    tvTop->setIndentation(19);
    tvTop->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvTop->setIconSize(QSize(16, 16));
    pnlClient = new velmora::widgets::HostPanel(Splitter);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    pnlClient->setAutoFillBackground(true);
    QPalette white = pnlClient->palette();
    white.setColor(QPalette::Window, Qt::white);
    pnlClient->setPalette(white);
    // Only the client panel (index 1) stretches, so widening the window leaves the tree at its
    // width; 193 and 600 are only the starting widths.
    Splitter->setStretchFactor(1, 1);
    Splitter->setSizes({193, 600});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Splitter);

    // forms_ and kTopLevelKinds run in parallel: forms_[i] edits the list of kind
    // kTopLevelKinds[i], which form_for and BindLists rely on.
    for (std::size_t i = 0; i < forms_.size(); ++i) {
        auto* form = new TEntityForm(kTopLevelKinds[i]);
        pnlClient->adopt(form);
        form->HostPanel = pnlClient;
        forms_[i] = form;
    }
    // Walking the tree with the keys leaves the focus in the tree; a click on a node, or
    // Enter, takes it to the node's list, and brings that list back when it was covered
    // or closed.
    connect(tvTop, &QTreeWidget::currentItemChanged, this, guarded([this](QTreeWidgetItem* node, QTreeWidgetItem*) {
                // While the user walks the tree with the keys, the tree has focus and keeps it; a
                // change made by BuildTree, or by code while focus is elsewhere, hands focus to
                // the editor.
                ShowNodeForm(node, building_tree_ || !tvTop->hasFocus());
            }));
    auto choose = [this](QTreeWidgetItem* node) {
        TEntityForm* form = node ? form_for(node->data(0, Qt::UserRole).toInt()) : nullptr;
        // When the node's editor is already alone on the panel, it is only focused, not reloaded;
        // otherwise, for instance with a child form opened over it, ShowNodeForm reloads it and
        // makes it the only form again.
        if (form && pnlClient->top() == form && pnlClient->stack().size() == 1)
            form->setFocus(Qt::MouseFocusReason);
        else
            ShowNodeForm(node);
    };
    connect(tvTop, &QTreeWidget::itemClicked, this, guarded([choose](QTreeWidgetItem* node, int) { choose(node); }));
    connect(tvTop, &QTreeWidget::itemActivated, this, guarded([choose](QTreeWidgetItem* node, int) { choose(node); }));
}

// Linear search over the top-level kinds; -1 (a group node) and any other kind give null.
TEntityForm* TModelForm::form_for(int kind) const {
    for (std::size_t i = 0; i < forms_.size(); ++i)
        if (kTopLevelKinds[i] == kind) return forms_[i];
    return nullptr;
}

void TModelForm::SetApplication(TModelApplication* application) {
    application_ = application;
    BindLists();
    BuildTree();
}

void TModelForm::BindLists() {
    for (std::size_t i = 0; i < forms_.size(); ++i) {
        TEntityForm* form = forms_[i];
        // Without an application each editor gets an empty list, so no form keeps the previous
        // data manager's list.
        form->ObjectList = application_ ? top_level_list(application_->DataManager.get(), kTopLevelKinds[i]) : EntityList();
        form->ModelApplication = application_;
        form->ForgetChildBindings();
    }
}

void TModelForm::BuildTree() {
    tvTop->clear();
    auto node = [](const QString& caption, int list, int image) {
        auto* item = new QTreeWidgetItem(QStringList(caption));
        item->setData(0, Qt::UserRole, list);
        item->setIcon(0, tree_icon(image));
        return item;
    };
    QTreeWidgetItem* root = node(tr("设计中心"), -1, 1);
    tvTop->addTopLevelItem(root);
    auto list_node = [&node](TObjectType kind) {
        return node(velmora::app::form_kind(kind).list_caption, kind, 0);
    };
    QTreeWidgetItem* models = list_node(dot_SysModel);
    QTreeWidgetItem* resources = node(tr("资源"), -1, 0);
    root->addChildren({models, resources});
    resources->addChildren({list_node(dot_SysTypeDef), list_node(dot_SysMapRule), list_node(dot_SysTemplate)});
    root->addChild(list_node(dot_SysStrategyGrp));
    tvTop->expandAll();
    // The flag is set only for the setCurrentItem below, whose currentItemChanged shows the model
    // editor with focus; the rollback clears it on return.
    const QScopedValueRollback<bool> building(building_tree_, true);
    tvTop->setCurrentItem(models);
}

void TModelForm::ShowNodeForm(QTreeWidgetItem* node, bool focus) {
    if (!node) return;
    const int list = node->data(0, Qt::UserRole).toInt();
    TEntityForm* form = form_for(list);
    // Group nodes, whose data is -1, find no editor and return here.
    if (list == 0 || !form) return;
    form->RefreshIfBound();
    pnlClient->embed_root(form, focus);
}

QTreeWidgetItem* TModelForm::node_for(int list) const {
    // Pre-order walk, so for -1 the root is found before the resource group.
    for (QTreeWidgetItemIterator it(tvTop); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == list) return *it;
    return nullptr;
}

}  // namespace velmora::shell
