// The designer's commands as one table, the toolbar and the popup menus that point at them,
// and the rules that enable and check them whenever the event loop is about to wait.
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include "app/command_guard.h"
#include "app/printers.h"
#include "diagram/model_diagram_form.h"
#include "platform/graph/node_classes.h"
#include "platform/widgets/form_toolbar.h"
#include "platform/widgets/action_updates.h"
#include "platform/widgets/tile_icon.h"

namespace velmora::diagram {

using velmora::graph::GraphMode;
using velmora::graph::GraphView;

namespace {

using Form = TModelDiagramForm;

// One row per QAction. name becomes the action's objectName, which the toolbar, the popups and the
// update rules use to find it, and run receives the form and the action that fired.
struct CommandRow {
    const char* name;
    const char* caption;
    QKeySequence key;
    const char* hint;
    const char* sign;  // drawn on the toolbar icon; a shape's icon is the shape
    QRgb colour;
    void (*run)(Form& form, QAction& action);
};

// One tile colour for each group of commands, used as the background of the sign icons.
constexpr QRgb kFile = 0x475569, kEdit = 0x2563eb, kOrder = 0x0891b2, kView = 0x16a34a, kShape = 0xdb2777,
               kFormat = 0x7c3aed, kProps = 0xd97706;

// Order matters: rows with a null sign take shape icons in the order they appear (see shape++ in
// CreateActions). The six Objects shape rows must therefore follow the order of node_classes, so
// ObjectsRectangle, the first of them, gets outline 0 and calls InsertShapeExecute(0). The three
// style rows share one run that passes the action itself, and EditLockNodes flips the flag while
// its update rule shows the checked state.
const CommandRow kCommands[] = {
    {"FileExport", "Export...", {}, "Exports the graph as a metafile image", "\u21e9", kFile,
     [](Form& f, QAction&) { f.FileExportExecute(); }},
    {"FilePrint", "Print...", QKeySequence(Qt::CTRL | Qt::Key_P), "Sends the current graph  to the printer", "P", kFile,
     [](Form& f, QAction&) { f.FilePrintExecute(); }},
    {"EditCut", "Cut", QKeySequence(Qt::CTRL | Qt::Key_X), "Cuts the selected items into the clipboard", "\u2702", kEdit,
     [](Form& f, QAction&) { f.EditCutExecute(); }},
    {"EditCopy", "Copy", QKeySequence(Qt::CTRL | Qt::Key_C), "Copies the selected items into the clipboard", "C", kEdit,
     [](Form& f, QAction&) { f.EditCopyExecute(); }},
    {"EditPaste", "Paste", QKeySequence(Qt::CTRL | Qt::Key_V), "Inserts content of the clipboard into the current graph", "V",
     kEdit, [](Form& f, QAction&) { f.EditPasteExecute(); }},
    {"EditDelete", "Delete", QKeySequence(Qt::Key_Delete), "Deletes the selected items", "\u2715", kEdit,
     [](Form& f, QAction&) { f.EditDeleteExecute(); }},
    {"EditSelectAll", "Select All", QKeySequence(Qt::CTRL | Qt::Key_A), "Marks all graph's objects as selected", "A", kOrder,
     [](Form& f, QAction&) { f.EditSelectAllExecute(); }},
    {"EditBringToFront", "Bring To Front", {}, "Puts the selected items in front of the other items", "\u2191", kOrder,
     [](Form& f, QAction&) { f.EditBringToFrontExecute(); }},
    {"EditSendToBack", "Send To Back", {}, "Puts the selected items behind of the other items", "\u2193", kOrder,
     [](Form& f, QAction&) { f.EditSendToBackExecute(); }},
    {"EditLockNodes", "Lock Nodes", QKeySequence(Qt::CTRL | Qt::Key_K),
     "Toggle nodes locked/unlocked to prevent/allow movement and resizing of the nodes", "L", kOrder,
     [](Form& f, QAction&) { f.SimpleGraph->nodes_locked = !f.SimpleGraph->nodes_locked; }},
    {"EditProperties", "General Properties...", {}, "Shows the property dialog for the selected item", "\u2630", kProps,
     [](Form& f, QAction&) { f.EditProperties(); }},
    {"ViewZoomIn", "Zoom In", {}, "Increases the zoom factor.", "+", kView, [](Form& f, QAction&) { f.SimpleGraph->zoom_in(); }},
    {"ViewZoomOut", "Zoom Out", {}, "Decreases the zoom factor.", "\u2212", kView,
     [](Form& f, QAction&) { f.SimpleGraph->zoom_out(); }},
    {"ObjectsLink", "Link Objects", QKeySequence(Qt::CTRL | Qt::Key_L), "Makes a link between two nodes", "\u2192", kShape,
     [](Form& f, QAction&) { f.SimpleGraph->set_mode(GraphMode::LinkNodes); }},
    {"ObjectsNone", "Edit Mode", QKeySequence(Qt::Key_Escape), "Changes the editor mode to edit mode", "\u2196", kShape,
     [](Form& f, QAction&) { f.SimpleGraph->set_mode(GraphMode::Edit); }},
    {"ObjectsRectangle", "Insert Rectangle", QKeySequence(Qt::CTRL | Qt::Key_R), "Inserts a rectangular node into the graph",
     nullptr, kShape, [](Form& f, QAction&) { f.InsertShapeExecute(0); }},
    {"ObjectsRoundRect", "Insert Round Rectangle", QKeySequence(Qt::CTRL | Qt::Key_T),
     "Inserts a round rectangular node into the graph", nullptr, kShape, [](Form& f, QAction&) { f.InsertShapeExecute(1); }},
    {"ObjectsEllipse", "Insert Ellipse", QKeySequence(Qt::CTRL | Qt::Key_E), "Inserts an elliptic node into the graph",
     nullptr, kShape, [](Form& f, QAction&) { f.InsertShapeExecute(2); }},
    {"ObjectsTriangle", "Insert Triangle", {}, "Inserts a triangular node into the graph", nullptr, kShape,
     [](Form& f, QAction&) { f.InsertShapeExecute(3); }},
    {"ObjectsRhomboid", "Insert Rhomboid", {}, "Inserts a rhomboidal node into the graph", nullptr, kShape,
     [](Form& f, QAction&) { f.InsertShapeExecute(4); }},
    {"ObjectsPentagon", "Insert Pentagon", {}, "Inserts a pentagonal node into the graph", nullptr, kShape,
     [](Form& f, QAction&) { f.InsertShapeExecute(5); }},
    {"FormatBold", "Bold", QKeySequence(Qt::CTRL | Qt::Key_B), "Makes the text of the selected items bold", "B", kFormat,
     [](Form& f, QAction& a) { f.FormatStyleExecute(&a); }},
    {"FormatItalic", "Italic", QKeySequence(Qt::CTRL | Qt::Key_I), "Makes the text of the selected items italic", "I",
     kFormat, [](Form& f, QAction& a) { f.FormatStyleExecute(&a); }},
    {"FormatUnderline", "Underline", QKeySequence(Qt::CTRL | Qt::Key_U), "Underlines the text of the selected items", "U",
     kFormat, [](Form& f, QAction& a) { f.FormatStyleExecute(&a); }},
    {"FormatAlignLeft", "AlignLeft", {}, "Aligns the text of the selected nodes to the left", "\u21e4", kFormat,
     [](Form& f, QAction&) { f.FormatAlignExecute(0); }},
    {"FormatCenter", "Center", {}, "Centres the text of the selected nodes", "\u2194", kFormat,
     [](Form& f, QAction&) { f.FormatAlignExecute(2); }},
    {"FormatAlignRight", "Right", {}, "Aligns the text of the selected nodes to the right", "\u21e5", kFormat,
     [](Form& f, QAction&) { f.FormatAlignExecute(1); }},
    {"FileExit", "FileExit", {}, "Closes the diagram", "\u23fb", kFile, [](Form& f, QAction&) { f.hide(); }},
    {"PropertyEdit", "PropertyEdit", {}, "Edits the columns or the relationship of the selected item", "\u270e", kProps,
     [](Form& f, QAction&) { f.PropertyEditExecute(); }},
    {"AutoLayout", "Auto Layout", {},
     "Arranges the whole diagram, or the selected nodes when several are selected, along the foreign keys", "\u2637",
     kView, [](Form& f, QAction&) { f.AutoLayoutExecute(); }},
    {"ViewFitToWindow", "Fit to Window", {}, "Zooms so the whole graph is visible", "\u22a1", kView,
     [](Form& f, QAction&) { f.SimpleGraph->zoom_to_fit(); }},
};

// The toolbar from left to right: "|" starts a group, ">" moves the rest to the right end.
const char* const kToolBar[] = {
    "FilePrint", "FileExport", "|", "EditCut", "EditCopy", "EditPaste", "EditDelete", "|", "EditProperties", "|",
    "ObjectsNone", "|", "ObjectsRectangle", "ObjectsRoundRect", "ObjectsEllipse", "ObjectsTriangle", "ObjectsRhomboid",
    "ObjectsPentagon", "ObjectsLink", "|", "EditSelectAll", "EditBringToFront", "EditSendToBack", "EditLockNodes",
    "AutoLayout", "|", "ViewZoomOut", "ViewZoomIn", "ViewFitToWindow", "|", "cbbFontName", "cbbFontSize", "FormatBold",
    "FormatItalic", "FormatUnderline", "FormatAlignLeft", "FormatCenter", "FormatAlignRight", "|", "PropertyEdit", ">",
    "ObjectsEllipse", "FileExit"};

// The popups; an empty name is a separator.
const char* const kDesignerPopup[] = {"ObjectsRectangle", "ObjectsRoundRect", "ObjectsEllipse", "", "ObjectsLink", "",
                                      "EditPaste", "", "EditSelectAll", "", "AutoLayout", "", "EditProperties"};
// Shown on a right-click over an object; empty strings become separators and the other names must
// match rows of kCommands.
const char* const kObjectsPopup[] = {"EditCut", "EditCopy", "EditPaste", "EditDelete", "", "EditBringToFront",
                                     "EditSendToBack", "", "EditProperties"};

// Draws the outline of node class shape in a 20 by 16 box inside a transparent 24 by 24 pixmap.
// shape is used directly as an index into node_classes().
QIcon shape_icon(int shape, QColor colour) {
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour.darker(140), 1.5));
    p.setBrush(colour.lighter(130));
    p.drawPath(velmora::graph::node_classes()[static_cast<std::size_t>(shape)].outline(QRectF(2, 4, 20, 16)));
    return QIcon(pixmap);
}

}  // namespace

// Every action gets WidgetWithChildrenShortcut, so its key only works while focus is inside this
// form. Actions are kept in actions_ in table order, and all later lookups go through action().
// This must run before CreateToolBar, CreatePopups and CreateUpdateRules.
void TModelDiagramForm::CreateActions() {
    int shape = 0;
    for (const CommandRow& row : kCommands) {
        auto* action = new QAction(QString::fromUtf8(row.caption), this);
        action->setObjectName(QLatin1String(row.name));
        action->setShortcut(row.key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        action->setStatusTip(QString::fromUtf8(row.hint));
        action->setToolTip(QString::fromUtf8(row.caption));
        // shape advances only for rows without a sign, which keeps shape icons in step with the
        // shape rows.
        action->setIcon(row.sign ? velmora::widgets::tile_icon(24, QColor(row.colour), QString::fromUtf8(row.sign))
                                 : shape_icon(shape++, QColor(row.colour)));
        addAction(action);
        // The row's function pointer and the action are captured by value, and the call runs
        // inside velmora::app::guarded.
        connect(action, &QAction::triggered, this, velmora::app::guarded([this, action, run = row.run] { run(*this, *action); }));
        actions_.push_back(action);
    }
    // These lookups come after the loop because action() searches actions_.
    FormatBold = action(QStringLiteral("FormatBold"));
    FormatItalic = action(QStringLiteral("FormatItalic"));
    FormatUnderline = action(QStringLiteral("FormatUnderline"));
    // The six format buttons are toggles that may all be up.
    for (const char* name : {"FormatBold", "FormatItalic", "FormatUnderline", "FormatAlignLeft", "FormatCenter", "FormatAlignRight"})
        action(QLatin1String(name))->setCheckable(true);
}

// Linear search by objectName; returns null for an unknown name, and the first match for a
// duplicate.
QAction* TModelDiagramForm::action(const QString& name) const {
    for (QAction* a : actions_)
        if (a->objectName() == name) return a;
    return nullptr;
}

// Needs the actions and the font combo boxes to exist already. The markers "|" and ">" and the two
// combo box names are handled before any action lookup.
void TModelDiagramForm::CreateToolBar() {
    ToolBar = velmora::widgets::new_form_toolbar(this);
    ToolBar->setIconSize(QSize(24, 24));
    for (const char* item : kToolBar) {
        const QLatin1String name(item);
        if (name == QLatin1String("|")) {
            ToolBar->addSeparator();
        } else if (name == QLatin1String(">")) {
            velmora::widgets::push_to_right_end(*ToolBar);
        } else if (name == QLatin1String("cbbFontName")) {
            ToolBar->addWidget(cbbFontName);
            cbbFontName->show();
        } else if (name == QLatin1String("cbbFontSize")) {
            ToolBar->addWidget(cbbFontSize);
            cbbFontSize->show();
        } else if (QAction* command = action(name); ToolBar->actions().contains(command)) {
            // A second button for the same command (a toolbar holds an action once).
            auto* button = new QToolButton(ToolBar);
            button->setObjectName(name + QStringLiteral("Button"));
            button->setDefaultAction(command);
            button->setAutoRaise(true);
            ToolBar->addWidget(button);
        } else {
            ToolBar->addAction(command);
        }
    }
}

// A right-click on the background opens the designer popup and a right-click on an object opens
// the objects popup. Each handler runs ActionListUpdate first, so the menu shows states that are
// current at that moment.
void TModelDiagramForm::CreatePopups() {
    const auto fill = [this](QMenu* menu, const char* object_name, const auto& items) {
        menu->setObjectName(QLatin1String(object_name));
        for (const char* item : items) {
            if (*item) menu->addAction(action(QLatin1String(item)));
            else menu->addSeparator();
        }
    };
    DesignerPopup = new QMenu(this);
    fill(DesignerPopup, "DesignerPopup", kDesignerPopup);
    ObjectsPopup = new QMenu(this);
    fill(ObjectsPopup, "ObjectsPopup", kObjectsPopup);
    connect(SimpleGraph, &GraphView::background_context_menu, this, [this](QPoint at) {
        ActionListUpdate();
        DesignerPopup->popup(at);
    });
    connect(SimpleGraph, &GraphView::object_context_menu, this, [this](velmora::graph::GraphObject*, QPoint at) {
        ActionListUpdate();
        ObjectsPopup->popup(at);
    });
}

// Each rule is a predicate that ActionUpdates evaluates, setting enabled through add and checked
// through add_checked. The graph lambda reads SimpleGraph->graph() on every call, so the rules
// keep following the view's graph even if that graph is replaced.
void TModelDiagramForm::CreateUpdateRules() {
    auto* rules = new velmora::widgets::ActionUpdates(this);
    const auto graph = [this] { return SimpleGraph->graph(); };
    const auto any_selected = [graph] { return !graph()->selection().empty(); };
    const auto has_objects = [graph] { return !graph()->objects().empty(); };
    rules->add(action(QStringLiteral("FileExport")), has_objects);
    // Printing also needs at least one installed printer.
    rules->add(action(QStringLiteral("FilePrint")),
               [has_objects] { return has_objects() && !velmora::app::printers().installed().isEmpty(); });
    for (const char* name : {"EditCut", "EditCopy", "EditDelete", "EditBringToFront", "EditSendToBack"})
        rules->add(action(QLatin1String(name)), any_selected);
    // Paste is enabled when the clipboard list holds at least one object.
    rules->add(action(QStringLiteral("EditPaste")), [this] {
        return velmora::app::kind_access(dot_SysObject).count(ClipboardList().get()) > 0;
    });
    // Select All is disabled once every object is selected: with three objects and three selected
    // it turns off.
    rules->add(action(QStringLiteral("EditSelectAll")),
               [graph] { return graph()->selection().size() < graph()->objects().size(); });
    rules->add_checked(action(QStringLiteral("EditLockNodes")), [this] { return SimpleGraph->nodes_locked; });
    rules->add_checked(action(QStringLiteral("ObjectsNone")), [this] { return SimpleGraph->mode() == GraphMode::Edit; });
    const char* const shapes[] = {"ObjectsRectangle", "ObjectsRoundRect", "ObjectsEllipse",
                                  "ObjectsTriangle",  "ObjectsRhomboid",  "ObjectsPentagon"};
    // shape is the same index as the table's InsertShapeExecute argument, so a shape button is
    // checked only in insert-node mode with that class as default_node_class.
    for (int shape = 0; shape < 6; ++shape)
        rules->add_checked(action(QLatin1String(shapes[shape])), [this, shape] {
            return SimpleGraph->mode() == GraphMode::InsertNode && SimpleGraph->default_node_class == shape;
        });
    QAction* link = action(QStringLiteral("ObjectsLink"));
    // ObjectsLink has two rules: it is enabled with at least two nodes and checked while in link
    // mode.
    rules->add(link, [graph] { return graph()->nodes().size() >= 2; });
    rules->add_checked(link, [this] { return SimpleGraph->mode() == GraphMode::LinkNodes; });
    // Zoom Out stops at kMinZoom and Zoom In at max_zoom().
    rules->add(action(QStringLiteral("ViewZoomOut")), [this] { return SimpleGraph->zoom() > GraphView::kMinZoom; });
    rules->add(action(QStringLiteral("ViewZoomIn")), [this] { return SimpleGraph->zoom() < SimpleGraph->max_zoom(); });
    // Property editing needs exactly one selected item.
    rules->add(action(QStringLiteral("PropertyEdit")), [graph] { return graph()->selection().size() == 1; });
    rules->add(action(QStringLiteral("AutoLayout")), [graph] { return !graph()->objects().empty(); });
    rules->add(action(QStringLiteral("ViewFitToWindow")), has_objects);
    // Runs on every update pass. Panel 4 shows the modified flag and panel 5 the zoom as a
    // percentage, for example "150%", so StatusPanels needs at least six entries.
    rules->add_pass([this] {
        StatusPanels[4]->setText(SimpleGraph->graph()->modified() ? QStringLiteral("Modified") : QString());
        StatusPanels[5]->setText(QStringLiteral("%1%").arg(SimpleGraph->zoom()));
    });
    // Kept so that ActionListUpdate can force a pass.
    update_rules_ = rules;
}

// Evaluates every rule at once instead of waiting for the next pass; the popups call it before
// showing.
void TModelDiagramForm::ActionListUpdate() { update_rules_->update_now(); }

}  // namespace velmora::diagram
