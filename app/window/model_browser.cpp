/*
 * Builds the model browser: a tree of sections on the left, and on the right a panel showing one
 * entity form per top-level kind. The forms are made once in the constructor. SetApplication binds
 * them to the application's lists and rebuilds the tree, and choosing a tree node refreshes the
 * matching form and embeds it in the panel.
 */
#include "app/window/model_browser.h"

#include <QHeaderView>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/command_guard.h"
#include "app/kinds/top_lists.h"
#include "platform/com/error.h"
#include "app/window/icons.h"

namespace velmora::app {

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
    // Only the panel takes extra width when the window grows; the tree starts 193 pixels wide.
    Splitter->setStretchFactor(1, 1);
    Splitter->setSizes({193, 600});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Splitter);

    for (std::size_t i = 0; i < forms_.size(); ++i) {
        // Form i serves kTopLevelKinds[i], and form_for relies on that matching order.
        auto* form = new TEntityForm(kTopLevelKinds[i]);
        pnlClient->adopt(form);
        form->HostPanel = pnlClient;
        forms_[i] = form;
    }
    connect(tvTop, &QTreeWidget::currentItemChanged, this,
            guarded([this](QTreeWidgetItem* node, QTreeWidgetItem*) { ShowNodeForm(node); }));
}

TEntityForm* TModelForm::form_for(int kind) const {
    for (std::size_t i = 0; i < forms_.size(); ++i)
        if (kTopLevelKinds[i] == kind) return forms_[i];
    return nullptr;
}

void TModelForm::SetApplication(TModelApplication* application) {
    application_ = application;
    // Lists are bound before the tree is built, because setting the tree's current item fires
    // currentItemChanged, which refreshes and shows a form.
    BindLists();
    BuildTree();
}

void TModelForm::BindLists() {
    for (std::size_t i = 0; i < forms_.size(); ++i) {
        TEntityForm* form = forms_[i];
        // Without an application, each form gets an empty list.
        form->ObjectList = application_ ? top_level_list(application_->DataManager.get(), kTopLevelKinds[i]) : EntityList();
        form->ModelApplication = application_;
        form->ForgetChildBindings();
    }
}

void TModelForm::BuildTree() {
    tvTop->clear();
    auto node = [](const char16_t* caption, int list, int image) {
        auto* item = new QTreeWidgetItem(QStringList(QString::fromUtf16(caption)));
        // The list kind is kept in the user role; the root and the resources group hold -1 instead
        // of a kind.
        item->setData(0, Qt::UserRole, list);
        item->setIcon(0, tree_icon(image));
        return item;
    };
    QTreeWidgetItem* root = node(u"设计中心", -1, 1);
    tvTop->addTopLevelItem(root);
    QTreeWidgetItem* models = node(u"模型", dot_SysModel, 0);
    QTreeWidgetItem* resources = node(u"资源", -1, 0);
    root->addChildren({models, resources});
    resources->addChildren({node(u"类型", dot_SysTypeDef, 0), node(u"规则", dot_SysMapRule, 0), node(u"模版", dot_SysTemplate, 0)});
    root->addChild(node(u"工程", dot_SysStrategyGrp, 0));
    tvTop->expandAll();
    // After clear there is no current item, so selecting the models node fires currentItemChanged
    // and shows its form at once.
    tvTop->setCurrentItem(models);
}

void TModelForm::ShowNodeForm(QTreeWidgetItem* node) {
    if (!node) return;
    const int list = node->data(0, Qt::UserRole).toInt();
    TEntityForm* form = form_for(list);
    // A node without a kind reads as 0 and, like a kind without a form, leaves the panel as it is.
    if (list == 0 || !form) return;
    form->RefreshIfBound();
    pnlClient->embed(form);
}

QTreeWidgetItem* TModelForm::node_for(int list) const {
    // Walks every node depth-first and returns the first whose kind matches, or null.
    for (QTreeWidgetItemIterator it(tvTop); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == list) return *it;
    return nullptr;
}

}  // namespace velmora::app
