// The model diagram: one SysModel drawn on the graph control and edited through it. Every
// object of the model is a node, every foreign key between two drawn objects a link; what the
// user does on the drawing (insert, link, delete, move, resize) is done to the model at once.
#pragma once

#include <array>
#include <functional>
#include <optional>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>
#include <QWidget>

#include "app/kinds/kind_access.h"
#include "app/model_application.h"
#include "platform/graph/graph_view.h"

namespace velmora::widgets {
class ActionUpdates;
}

namespace velmora::diagram {

using velmora::app::Entity;
using velmora::app::EntityList;

class TModelDiagramForm : public QWidget {
    Q_OBJECT
public:
    explicit TModelDiagramForm(QWidget* parent = nullptr);
    ~TModelDiagramForm() override;

    // Shows the model: keeps it, its object list, the application object and the panel the form
    // sits in now, and draws the model afresh.
    void OpenModel(ISysModel* model, velmora::app::TModelApplication& application);
    // The graph from the model, as stored.
    void LoadDiagram();
    // The first node whose object's name equals name ignoring the case of ASCII letters.
    velmora::graph::GraphNode* FindNodeByName(const QString& name) const;
    // Copies of the objects added to the model, each drawn where its original was stored.
    void PasteObjects(IDispatch* objects);

    // The columns view (each object as a table of its properties) or the label view; the
    // choice is the user's and kept between runs. A view only: it writes nothing to the model.
    bool ShowColumns() const { return show_columns_; }
    void SetShowColumns(bool on, bool remember = true);

    // The property dialog for the selection: the graph's with nothing selected, the nodes' or
    // the links' when only those are selected, the mixed one otherwise; and opening it.
    enum class PropertiesDialog { Designer, Node, Link, Object };
    PropertiesDialog DialogForSelection() const;
    void EditProperties();

    // The commands, each an action named as the command ("EditCopy"); the toolbar and the two
    // popup menus only point at them. Their shortcuts act while the focus is in the form.
    QAction* action(const QString& name) const;
    const std::vector<QAction*>& actions() const { return actions_; }
    QToolBar* ToolBar = nullptr;
    QMenu* DesignerPopup = nullptr;
    QMenu* ObjectsPopup = nullptr;
    // Runs the enable and check rules now (they also run whenever the event loop idles).
    void ActionListUpdate();

    // The commands' effects.
    void EditCopyExecute();
    void EditCutExecute();
    void EditPasteExecute();
    void EditDeleteExecute();
    void EditSelectAllExecute();
    void EditBringToFrontExecute();
    void EditSendToBackExecute();
    void InsertShapeExecute(int shape);
    void FormatStyleExecute(QAction* toggle);
    void FormatAlignExecute(int align);
    void FontNameChanged(const QString& name);
    void FontSizeChanged(const QString& size);
    void PropertyEditExecute();
    void FilePrintExecute();
    void FileExportExecute();
    // Arranges the whole diagram, or the selected nodes when two or more are selected, in one
    // graph update, and stores the new places in the objects.
    void AutoLayoutExecute();
    // The last file a picture of the graph was exported to.
    QString GraphFileName;

    // The objects of the selected nodes, in selection order; the copies a copy command made.
    const EntityList& SelectionList() const { return selection_list_; }
    const EntityList& ClipboardList() const { return clipboard_list_; }

    velmora::graph::GraphView* SimpleGraph = nullptr;
    QComboBox* cbbFontName = nullptr;
    QComboBox* cbbFontSize = nullptr;
    QAction* FormatBold = nullptr;
    QAction* FormatItalic = nullptr;
    QAction* FormatUnderline = nullptr;
    QStatusBar* StatusBar = nullptr;
    // The seven panels: mode, position, size, label, modified, zoom, hint.
    std::array<QLabel*, 7> StatusPanels{};
    // The editors PropertyEdit shows in the host panel, made on first use.
    QWidget* PropertyEditor() const { return property_editor_; }
    QWidget* ForeignEditor() const { return foreign_editor_; }

    ISysModel* DiagramModel() const { return diagram_model_.get(); }
    bool Loading() const { return loading_; }
    QWidget* HostPanel() const { return host_panel_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateActions();
    void CreateToolBar();
    void CreatePopups();
    void CreateUpdateRules();
    // The selected objects from the last to the first, each handled inside one graph update.
    void ForSelectedBackwards(const std::function<void(velmora::graph::GraphObject*)>& handle);
    void StoreFont(velmora::graph::GraphObject* object);

    void SimpleGraphObjectInsert(velmora::graph::GraphObject* object);
    void SimpleGraphObjectRemove(velmora::graph::GraphObject* object);
    void SimpleGraphObjectSelect();
    void SimpleGraphCanMoveResizeNode(velmora::graph::GraphNode* node, const QRectF& bounds, bool* accept);
    void SimpleGraphCommandModeChange(velmora::graph::GraphMode mode);

    void InsertObjectFor(velmora::graph::GraphNode* node);
    void InsertForeignFor(velmora::graph::GraphLink* link);
    // The name for a new object: asked until no object of the model has it; none when the user
    // cancels a question.
    std::optional<QString> AskObjectName();
    bool NameExists(const QString& name) const;
    void UpdateSelectionList();
    void ShowNodePlace(const QRectF& bounds);
    // The font boxes and style buttons as the user set them, applied to a new graph object.
    void ApplyFontBoxes(velmora::graph::GraphObject* object) const;

    velmora::graph::GraphScene* graph_ = nullptr;
    velmora::com::ComPtr<ISysModel> diagram_model_;
    EntityList model_objects_;
    EntityList selection_list_, clipboard_list_;
    bool loading_ = false;
    bool show_columns_ = false;
    QWidget* host_panel_ = nullptr;
    velmora::app::TModelApplication* application_ = nullptr;
    std::vector<QAction*> actions_;
    velmora::widgets::ActionUpdates* update_rules_ = nullptr;
    QWidget* property_editor_ = nullptr;
    QWidget* foreign_editor_ = nullptr;
};

}  // namespace velmora::diagram
