/*
 * Builds the diagram form, draws one model's objects and foreign keys on a graph scene, and keeps
 * the status panels and font boxes in step with it. The constructor makes the scene, view, font
 * boxes, actions and panels, and connects the scene's signals to the form's handlers. OpenModel
 * keeps the model and its object list and then calls LoadDiagram, which rebuilds everything from
 * them. LoadDiagram and PasteObjects run under LoadingScope, so Loading() is true and the scene
 * stays inside one update while nodes and links are added. Graph objects reach their model
 * entities only through their tags, and foreign keys find their end nodes by case-folded object
 * name.
 */
#include "diagram/model_diagram_form.h"

#include <algorithm>

#include <QApplication>
#include <QFontDatabase>
#include <QHash>
#include <QLineEdit>
#include <QStatusTipEvent>
#include <QVBoxLayout>

#include "app/command_guard.h"
#include "app/identifiers.h"
#include "diagram/column_view.h"
#include "diagram/diagram_attributes.h"
#include "diagram/entity_tag.h"
#include "diagram/property_dialogs.h"
#include "platform/com/error.h"

namespace velmora::diagram {

using velmora::app::kind_access;
using velmora::com::check;
using velmora::graph::GraphLink;
using velmora::graph::GraphMode;
using velmora::graph::GraphNode;
using velmora::graph::GraphObject;

namespace {

// Fixed pixel widths of the seven status panels, in StatusPanels order, so StatusPanels must keep
// exactly seven entries.
constexpr int kPanelWidths[7] = {100, 60, 60, 180, 80, 50, 500};

// The text for status panel 0; the empty string covers a value outside the four listed modes.
QString mode_text(GraphMode mode) {
    switch (mode) {
    case GraphMode::ViewOnly: return QStringLiteral("View Only");
    case GraphMode::Edit: return QStringLiteral("Editing");
    case GraphMode::InsertNode: return QStringLiteral("Inserting Node");
    case GraphMode::LinkNodes: return QStringLiteral("Linking Nodes");
    }
    return {};
}

// Object names on the drawing match ignoring the case of ASCII letters only.
QString ascii_folded(QString name) {
    // Only A to Z are lowered, so "Orders" and "ORDERS" match while "É" and "é" stay different
    // names.
    for (QChar& c : name)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z') c = QChar(static_cast<char16_t>(c.unicode() - 'A' + 'a'));
    return name;
}


// Reads the named property through the kind's accessor; callers convert the QVariant themselves.
QVariant value(const Entity& entity, TObjectType kind, const char* property) {
    return kind_access(kind).property(QLatin1String(property)).read(entity.get());
}

// Loading is on, and the graph in one update, until the scope ends however it ends.
class LoadingScope {
public:
    // The flag is held by reference, so it is the form's own loading_ that changes. Copying is
    // deleted so that no second destructor ends the update twice.
    LoadingScope(bool& loading, velmora::graph::GraphScene& graph) : loading_(loading), graph_(graph) {
        loading_ = true;
        graph_.begin_update();
    }
    ~LoadingScope() {
        graph_.end_update();
        loading_ = false;
    }
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

private:
    bool& loading_;
    velmora::graph::GraphScene& graph_;
};

}  // namespace

TModelDiagramForm::TModelDiagramForm(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ModelDiagramForm"));
    graph_ = new velmora::graph::GraphScene(this);
    SimpleGraph = new velmora::graph::GraphView(graph_, this);
    SimpleGraph->setObjectName(QStringLiteral("SimpleGraph"));
    SimpleGraph->set_background_color(Qt::white);
    SimpleGraph->grid_color = Qt::black;
    SimpleGraph->set_max_zoom(1000);

    cbbFontName = new QComboBox(this);
    cbbFontName->setObjectName(QStringLiteral("cbbFontName"));
    cbbFontName->addItems(QFontDatabase::families());
    cbbFontName->setCurrentIndex(0);
    cbbFontName->setMinimumContentsLength(12);
    cbbFontName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Editable without insertion: a typed family is applied, but it is never added to the list.
    cbbFontName->setEditable(true);
    cbbFontName->setInsertPolicy(QComboBox::NoInsert);
    cbbFontSize = new QComboBox(this);
    cbbFontSize->setObjectName(QStringLiteral("cbbFontSize"));
    cbbFontSize->setEditable(true);
    cbbFontSize->setInsertPolicy(QComboBox::NoInsert);
    for (int size : {8, 10, 12, 14, 18, 24, 36, 48}) cbbFontSize->addItem(QString::number(size));
    cbbFontSize->setCurrentText(QStringLiteral("8"));
    // Only what the user chooses or confirms with Enter is applied; a selection change that
    // shows the first object's font blocks these signals.
    connect(cbbFontName, &QComboBox::activated, this,
            velmora::app::guarded([this](int index) { FontNameChanged(cbbFontName->itemText(index)); }));
    // Typed text counts only when the user presses Enter; editing alone applies nothing.
    connect(cbbFontName->lineEdit(), &QLineEdit::returnPressed, this,
            velmora::app::guarded([this] { FontNameChanged(cbbFontName->currentText()); }));
    connect(cbbFontSize, &QComboBox::activated, this,
            velmora::app::guarded([this](int index) { FontSizeChanged(cbbFontSize->itemText(index)); }));
    connect(cbbFontSize->lineEdit(), &QLineEdit::returnPressed, this,
            velmora::app::guarded([this] { FontSizeChanged(cbbFontSize->currentText()); }));
    // The actions must exist first, because the toolbar and the popups only point at them.
    CreateActions();
    CreateToolBar();
    CreatePopups();

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    // Panels 1, 2 and 5 (position, size and zoom) are centred; the others keep the default
    // alignment.
    for (std::size_t i = 0; i < StatusPanels.size(); ++i) {
        auto* panel = new QLabel(StatusBar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFixedWidth(kPanelWidths[i]);
        if (i == 1 || i == 2 || i == 5) panel->setAlignment(Qt::AlignCenter);
        StatusBar->addWidget(panel);
        StatusPanels[i] = panel;
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar);
    // Stretch 1 gives the drawing all spare height, leaving the toolbar and status bar at their
    // natural height.
    layout->addWidget(SimpleGraph, 1);
    layout->addWidget(StatusBar);
    // Shown in the client panel, the form passes the keyboard focus on to the drawing.
    setFocusProxy(SimpleGraph);

    selection_list_ = kind_access(dot_SysObject).create_list();
    clipboard_list_ = kind_access(dot_SysObject).create_list();

    connect(graph_, &velmora::graph::GraphScene::object_inserted, this, &TModelDiagramForm::SimpleGraphObjectInsert);
    connect(graph_, &velmora::graph::GraphScene::object_removed, this, &TModelDiagramForm::SimpleGraphObjectRemove);
    connect(graph_, &velmora::graph::GraphScene::graph_selection_changed, this, &TModelDiagramForm::SimpleGraphObjectSelect);
    connect(graph_, &velmora::graph::GraphScene::node_moving, this, &TModelDiagramForm::SimpleGraphCanMoveResizeNode);
    connect(SimpleGraph, &velmora::graph::GraphView::mode_changed, this, &TModelDiagramForm::SimpleGraphCommandModeChange);
    connect(SimpleGraph, &velmora::graph::GraphView::background_double_clicked, this,
            velmora::app::guarded([this] { EditProperties(); }));
    connect(SimpleGraph, &velmora::graph::GraphView::object_double_clicked, this,
            velmora::app::guarded([this] { PropertyEditExecute(); }));
    // The update rules come after CreateActions, since they enable and check those actions.
    CreateUpdateRules();
    // Panel 0 shows the starting mode now instead of staying empty until the first mode_changed.
    SimpleGraphCommandModeChange(SimpleGraph->mode());
    show_columns_ = show_columns_setting();
    // Every hint of the program shows in the last panel.
    qApp->installEventFilter(this);
}

TModelDiagramForm::~TModelDiagramForm() {
    // Without this, the application would go on calling the filter of a destroyed form.
    qApp->removeEventFilter(this);
    // The graph goes before the lists its tags refer into; its clearing raises no events.
    graph_->clear_graph();
}

bool TModelDiagramForm::eventFilter(QObject* watched, QEvent* event) {
    // Panel 6 takes every status tip in the program; the base filter's result still lets the event
    // reach its target.
    if (event->type() == QEvent::StatusTip) StatusPanels[6]->setText(static_cast<QStatusTipEvent*>(event)->tip());
    return QWidget::eventFilter(watched, event);
}

void TModelDiagramForm::OpenModel(ISysModel* model, velmora::app::TModelApplication& application) {
    diagram_model_ = velmora::com::ComPtr<ISysModel>(model);
    model_objects_ = kind_access(dot_SysModel).child_list(model, dot_SysObject);
    application_ = &application;
    // The panel the form sits in at open time; later reparenting does not update it.
    host_panel_ = parentWidget();
    LoadDiagram();
}

void TModelDiagramForm::LoadDiagram() {
    LoadingScope loading(loading_, *graph_);
    // Cleared before the model check, so with no model the graph is left empty.
    graph_->clear_graph();
    if (!diagram_model_) return;
    const auto& objects = kind_access(dot_SysObject);
    for (LONG i = 0, n = objects.count(model_objects_.get()); i < n; ++i) {
        const Entity object = objects.item(model_objects_.get(), i);
        // Each object starts as a 100 by 50 node at the origin; its stored attributes are applied
        // next.
        GraphNode* node = graph_->add_node(SimpleGraph->default_node_class, QRectF(0, 0, 100, 50));
        set_entity(node, object);
        ApplyObjectAttributes(object.get(), node, *graph_);
    }
    // The nodes by name as FindNodeByName finds them, looked up once per foreign key.
    QHash<QString, GraphNode*> by_name;
    // A name-to-node table built once, so each foreign key costs two hash lookups instead of two
    // scans of all nodes. If "Orders" and "ORDERS" both exist, both fold to "orders" and the
    // earlier node keeps the key, which is the node FindNodeByName would return.
    for (GraphNode* node : graph_->nodes())
        if (const Entity object = entity_of(node)) {
            const QString key = ascii_folded(value(object, dot_SysObject, "ObjectName").toString());
            if (!by_name.contains(key)) by_name.insert(key, node);  // the first of a name, in graph order
        }
    // An unknown name gives nullptr.
    const auto node_named = [&by_name](const QString& name) { return by_name.value(ascii_folded(name), nullptr); };
    const auto& foreigns = kind_access(dot_SysForeign);
    const EntityList list = kind_access(dot_SysModel).child_list(diagram_model_.get(), dot_SysForeign);
    for (LONG i = 0, n = foreigns.count(list.get()); i < n; ++i) {
        const Entity foreign = foreigns.item(list.get(), i);
        GraphNode* from = node_named(value(foreign, dot_SysForeign, "ForeignObject").toString());
        GraphNode* to = node_named(value(foreign, dot_SysForeign, "PrimaryObject").toString());
        // A foreign key with either end not drawn gets no link.
        if (!from || !to) continue;
        GraphLink* link = graph_->add_link(from, to);
        if (!link) continue;  // to itself, or a second link between the two nodes
        set_entity(link, foreign);
        // The label joins the two node texts, for example "Orders->Customers".
        link->text = from->text + QStringLiteral("->") + to->text;
        ApplyForeignAttributes(foreign.get(), link);
    }
    // Column rows are filled only in the columns view; without an application, fill_column_rows
    // gets a null data manager.
    if (show_columns_) fill_column_rows(*graph_, application_ ? application_->DataManager.get() : nullptr);
    graph_->set_detail_view(show_columns_);
    // The freshly built graph is marked unmodified, so loading alone never counts as an edit.
    graph_->set_modified(false);
    SimpleGraph->fit_scene_rect();
}

// A linear scan that folds the name again for each node; LoadDiagram uses its own table so it can
// avoid this.
GraphNode* TModelDiagramForm::FindNodeByName(const QString& name) const {
    for (GraphNode* node : graph_->nodes())
        if (const Entity object = entity_of(node);
            object && ascii_folded(value(object, dot_SysObject, "ObjectName").toString()) == ascii_folded(name))
            return node;
    return nullptr;
}

void TModelDiagramForm::PasteObjects(IDispatch* objects) {
    LoadingScope loading(loading_, *graph_);
    const auto& kind = kind_access(dot_SysObject);
    for (LONG i = 0, n = kind.count(objects); i < n; ++i) {
        const Entity original = kind.item(objects, i);
        const Entity copy = kind.create_entity();
        kind.clone_to(original.get(), copy.get(), false);
        // The copy gets a new identifier, so it never shares the identifier of its original.
        kind.identifier().write(copy.get(), velmora::app::NewGuidText());
        // The copy joins the model's object list before its node is drawn, so the node's tag
        // refers to an object that is already in the model.
        kind.add(model_objects_.get(), copy.get());
        GraphNode* node = graph_->add_node(SimpleGraph->default_node_class, QRectF(0, 0, 100, 50));
        set_entity(node, copy);
        ApplyObjectAttributes(copy.get(), node, *graph_);
    }
    SimpleGraph->fit_scene_rect();
}

void TModelDiagramForm::SetShowColumns(bool on, bool remember) {
    show_columns_ = on;
    if (remember) set_show_columns_setting(on);
    // Rows are filled only when turning the columns view on; turning it off only switches the
    // view.
    if (on) fill_column_rows(*graph_, application_ ? application_->DataManager.get() : nullptr);
    graph_->set_detail_view(on);
}

// Counts the nodes in the selection. For example, two nodes and one link give 2, which is neither
// 3 nor 0, so the mixed Object dialog is chosen.
TModelDiagramForm::PropertiesDialog TModelDiagramForm::DialogForSelection() const {
    const auto& selected = graph_->selection();
    if (selected.empty()) return PropertiesDialog::Designer;
    const auto nodes = std::count_if(selected.begin(), selected.end(), [](const GraphObject* o) { return o->is_node(); });
    if (nodes == static_cast<std::ptrdiff_t>(selected.size())) return PropertiesDialog::Node;
    if (nodes == 0) return PropertiesDialog::Link;
    return PropertiesDialog::Object;
}

void TModelDiagramForm::EditProperties() {
    switch (DialogForSelection()) {
    case PropertiesDialog::Designer:
        // The designer dialog switches the view through SetShowColumns, whose default
        // remember=true keeps the choice between runs.
        TDesignerProperties::Execute(*SimpleGraph, show_columns_, [this](bool on) { SetShowColumns(on); }, this);
        break;
    case PropertiesDialog::Node: TNodeProperties::Execute(*graph_, this); break;
    case PropertiesDialog::Link: TLinkProperties::Execute(*graph_, this); break;
    case PropertiesDialog::Object: TObjectProperties::Execute(*graph_, this); break;
    }
}

void TModelDiagramForm::ApplyFontBoxes(GraphObject* object) const {
    auto& font = object->style.font;
    // The graph's own font for new objects: Arial, 13 pixels, bold, navy.
    font.name = QStringLiteral("Arial");
    font.set_height(-13);
    font.bold = true;
    font.color = 0x00800000;
    bool is_number = false;
    // A size box like "12" sets size 12; empty or non-numeric text leaves the 13-pixel height in
    // place.
    const int size = cbbFontSize->currentText().toInt(&is_number);
    if (is_number) font.set_size(size);
    if (!cbbFontName->currentText().isEmpty()) font.name = cbbFontName->currentText();
    // The bold flag always ends up as the toolbar button's state.
    font.bold = FormatBold->isChecked();
    font.italic = FormatItalic->isChecked();
    font.underline = FormatUnderline->isChecked();
}

void TModelDiagramForm::SimpleGraphCommandModeChange(GraphMode mode) { StatusPanels[0]->setText(mode_text(mode)); }

// Rounds to whole units: bounds left 10.6, top 3.2, 100.4 by 50 show as "(11, 3)" and "100 x 50".
void TModelDiagramForm::ShowNodePlace(const QRectF& b) {
    StatusPanels[1]->setText(QStringLiteral("(%1, %2)").arg(qRound(b.left())).arg(qRound(b.top())));
    StatusPanels[2]->setText(QStringLiteral("%1 x %2").arg(qRound(b.width())).arg(qRound(b.height())));
}

}  // namespace velmora::diagram
