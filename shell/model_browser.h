// The model browser: a fixed navigation tree of the data manager's five top-level lists
// on the left, and on the right the client panel that shows the chosen list's editor
// form, the child forms the editors open, and the forms the main window puts there.
#pragma once

#include <array>

#include <QWidget>

#include "editors/entity_form.h"

class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

namespace velmora::shell {

using velmora::app::TModelApplication;

class TModelForm : public QWidget {
    Q_OBJECT
public:
    explicit TModelForm(QWidget* parent = nullptr);

    // Stores the application object, gives every editor its list and rebuilds the tree,
    // which selects "模型" and so shows the model editor.
    void SetApplication(TModelApplication* application);
    void BindLists();
    void BuildTree();
    // Reloads the editor of the node's list and shows it as the only form of the client
    // panel; with focus, the editor takes the keyboard focus.
    void ShowNodeForm(QTreeWidgetItem* node, bool focus = true);

    // The editor of a top-level list, by kind (SysMapRule, SysModel, SysStrategyGrp,
    // SysTemplate, SysTypeDef), or null.
    velmora::editors::TEntityForm* form_for(int kind) const;
    // The tree node whose data is list (a kind, or -1 for the first group node).
    QTreeWidgetItem* node_for(int list) const;

    QTreeWidget* tvTop = nullptr;
    QSplitter* Splitter = nullptr;
    velmora::widgets::HostPanel* pnlClient = nullptr;

private:
    std::array<velmora::editors::TEntityForm*, tabulon::kTopListCount> forms_{};
    TModelApplication* application_ = nullptr;
    // Set while the tree is rebuilt: the editor it shows takes the focus.
    bool building_tree_ = false;
};

}  // namespace velmora::shell
