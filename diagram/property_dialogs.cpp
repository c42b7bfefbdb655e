/*
 * Builds the four diagram property dialogs on top of TPropertiesDialog. Each constructor reads its
 * starting values from the view or from the first selected object, puts them into widgets and
 * hands its own layout to finish_layout. apply() then writes the widget values back, and each
 * static Execute makes the dialog and runs it. Nodes are matched by their position in
 * node_classes(): the Shape radio ids, class_index() and the index passed to graph_.convert all
 * use it.
 */
#include "diagram/property_dialogs.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "diagram/diagram_attributes.h"
#include "diagram/entity_tag.h"
#include "platform/graph/node_classes.h"

namespace velmora::diagram {

using velmora::graph::GraphLink;
using velmora::graph::GraphNode;
using velmora::graph::GraphObject;
using velmora::graph::PenStyle;
using velmora::graph::to_color_value;
using velmora::graph::to_qcolor;

namespace {

// Every colour panel of the four dialogs is made here, named and preset. apply() reads this colour
// back unless the user picks another.
ColorPanel* color_panel(QWidget* parent, const char* name, const QColor& color) {
    auto* panel = new ColorPanel(parent);
    panel->setObjectName(QLatin1String(name));
    panel->set_color(color);
    return panel;
}

// A group of labelled colour panels.
QGroupBox* colors_group(QWidget* parent, std::initializer_list<std::pair<const char*, ColorPanel*>> panels) {
    // The rows keep the order of the list passed in, caption beside its panel.
    auto* group = new QGroupBox(QStringLiteral(" Colors "), parent);
    auto* form = new QFormLayout(group);
    for (const auto& [caption, panel] : panels) form->addRow(QLatin1String(caption), panel);
    return group;
}

// The multi-line label editor: lines are not wrapped, both scroll bars are always shown and the
// height is fixed at 80 pixels, however long the text is.
QPlainTextEdit* label_box(QWidget* parent, const char* name, const QString& text) {
    auto* box = new QPlainTextEdit(text, parent);
    box->setObjectName(QLatin1String(name));
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setFixedHeight(80);
    return box;
}

// A named radio button. Exclusivity comes from the QButtonGroup it is added to, not from here.
QRadioButton* radio(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

}  // namespace

// Reads the view, the view's graph and the column flag, not a selection, so this dialog works with
// nothing selected.
TDesignerProperties::TDesignerProperties(velmora::graph::GraphView& view, bool show_columns,
                                         std::function<void(bool)> set_columns, QWidget* parent)
    : TPropertiesDialog(*view.graph(), QStringLiteral("Designer Properties"), 116, parent), view_(view),
      set_columns_(std::move(set_columns)) {
    setObjectName(QStringLiteral("TDesignerProperties"));
    ShowColumns = new QCheckBox(QStringLiteral("Show Columns"), this);
    ShowColumns->setObjectName(QStringLiteral("ShowColumns"));
    ShowColumns->setChecked(show_columns);
    SnapToGrid = new QCheckBox(QStringLiteral("Snap To Grid"), this);
    SnapToGrid->setObjectName(QStringLiteral("SnapToGrid"));
    SnapToGrid->setChecked(view.snap_to_grid);
    ShowGrid = new QCheckBox(QStringLiteral("Show Grid"), this);
    ShowGrid->setObjectName(QStringLiteral("ShowGrid"));
    ShowGrid->setChecked(view.show_grid);
    GridSize = new QSpinBox(this);
    GridSize->setObjectName(QStringLiteral("GridSize"));
    // QSpinBox clamps setValue to this range, so a view grid size outside 4 to 128 shows as the
    // nearest bound and is written back that way on OK.
    GridSize->setRange(4, 128);
    GridSize->setValue(view.grid_size);
    auto* grid = new QGroupBox(QStringLiteral(" Grid "), this);
    auto* grid_layout = new QFormLayout(grid);
    grid_layout->addRow(SnapToGrid);
    grid_layout->addRow(ShowGrid);
    grid_layout->addRow(QStringLiteral("Grid Size:"), GridSize);
    BackgroundColor = color_panel(this, "BackgroundColor", view.background_color());
    // The marker colour lives on the graph, while the background and grid colours belong to the
    // view.
    MarkerColor = color_panel(this, "MarkerColor", graph_.marker_color);
    GridColor = color_panel(this, "GridColor", view.grid_color);
    auto* body = new QVBoxLayout;
    body->addWidget(ShowColumns);
    body->addWidget(grid);
    body->addWidget(colors_group(this, {{"Background:", BackgroundColor}, {"Markers:", MarkerColor}, {"Grid:", GridColor}}));
    // false: this dialog has no font, so there is no "Change Font..." button.
    finish_layout(body, false);
}

// Returns nothing: the result of run() is dropped, and the view changes only through apply() on
// OK.
void TDesignerProperties::Execute(velmora::graph::GraphView& view, bool show_columns,
                                  std::function<void(bool)> set_columns, QWidget* parent) {
    TDesignerProperties dialog(view, show_columns, std::move(set_columns), parent);
    dialog.run();
}

// Writes every field back, whether or not it was changed.
void TDesignerProperties::apply() {
    view_.snap_to_grid = SnapToGrid->isChecked();
    view_.show_grid = ShowGrid->isChecked();
    view_.grid_size = GridSize->value();
    view_.set_background_color(BackgroundColor->color());
    graph_.marker_color = MarkerColor->color();
    view_.grid_color = GridColor->color();
    // Repaints the viewport so that grid and colour changes show at once.
    view_.viewport()->update();
    // The column switch is optional; with no callback the checkbox has no effect.
    if (set_columns_) set_columns_(ShowColumns->isChecked());
}

// The dialog starts from the first selected object. Its text, colours, alignment and font stand
// for the whole selection.
TNodeProperties::TNodeProperties(velmora::graph::GraphScene& graph, QWidget* parent)
    : TPropertiesDialog(graph, QStringLiteral("Node Properties"), 110, parent) {
    setObjectName(QStringLiteral("TNodeProperties"));
    // front() needs at least one selected object, so this dialog must not be opened on an empty
    // selection.
    const GraphObject* first = selection_.front();
    font = first->style.font;
    NodeText = label_box(this, "NodeText", first->text);
    auto* alignment = new QGroupBox(QStringLiteral(" Text Alignment "), this);
    auto* alignment_layout = new QVBoxLayout(alignment);
    rgAlignment = new QButtonGroup(this);
    // The caption order fixes the radio ids 0 to 2, which apply() uses to index its alignments
    // table.
    const char* captions[] = {"Left ALign", "Center", "Right Align"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(QLatin1String(captions[i]), alignment);
        rgAlignment->addButton(b, i);
        alignment_layout->addWidget(b);
    }
    // Radio index 0 left, 1 centre, 2 right; the node keeps left 0, right 1, centre 2.
    const int index[] = {0, 2, 1};
    // For example, a right-aligned node stores 1, index[1] is 2, and so "Right Align" is checked.
    // The % 3 keeps any stored value inside the three-entry table.
    rgAlignment->button(index[static_cast<int>(first->style.alignment) % 3])->setChecked(true);
    auto* shapes = new QGroupBox(QStringLiteral(" Shape "), this);
    auto* shapes_layout = new QVBoxLayout(shapes);
    NodeShape = new QButtonGroup(this);
    int i = 0;
    // One radio button per node class. Its id is the class's position in node_classes(), the same
    // number class_index() returns and convert() takes.
    for (const auto& node_class : velmora::graph::node_classes()) {
        auto* b = new QRadioButton(ShapeCaption(QString::fromLatin1(node_class.name.data(),
                                                                    static_cast<qsizetype>(node_class.name.size()))),
                                   shapes);
        NodeShape->addButton(b, i++);
        shapes_layout->addWidget(b);
    }
    // A shape is chosen only for one node: with several, each keeps its own unless one is chosen.
    if (selection_.size() == 1) NodeShape->button(static_cast<const GraphNode*>(first)->class_index())->setChecked(true);
    // A node's body is its fill colour and its border is its line colour.
    BodyColor = color_panel(this, "BodyColor", to_qcolor(first->style.fill_color));
    NodeBorderColor = color_panel(this, "NodeBorderColor", to_qcolor(first->style.line_color));
    auto* body = new QVBoxLayout;
    body->addWidget(new QLabel(QStringLiteral("Label:"), this));
    body->addWidget(NodeText);
    auto* row = new QHBoxLayout;
    row->addWidget(alignment);
    row->addWidget(shapes);
    row->addWidget(colors_group(this, {{"Body:", BodyColor}, {"Border:", NodeBorderColor}}));
    body->addLayout(row);
    finish_layout(body, true);
}

bool TNodeProperties::Execute(velmora::graph::GraphScene& graph, QWidget* parent) {
    return run_on_selection<TNodeProperties>(graph, parent);
}

// The same text, colours and font go to every selected node, so with several nodes each label is
// replaced by the one text.
void TNodeProperties::apply() {
    const velmora::graph::Alignment alignments[] = {velmora::graph::Alignment::Left, velmora::graph::Alignment::Center,
                                                    velmora::graph::Alignment::Right};
    // The loop takes a reference so that a node replaced by convert() also replaces its entry in
    // selection_.
    for (GraphObject*& object : selection_) {
        // Links in a mixed selection are skipped.
        if (!object->is_node()) continue;
        auto* node = static_cast<GraphNode*>(object);
        // checkedId() is -1 when no radio is checked; in that case each node keeps its own
        // alignment.
        if (rgAlignment->checkedId() >= 0) node->style.alignment = alignments[rgAlignment->checkedId()];
        node->text = NodeText->toPlainText();
        node->style.fill_color = to_color_value(BodyColor->color());
        node->style.line_color = to_color_value(NodeBorderColor->color());
        node->style.font = font;
        // convert() returns the node of the chosen class, and the steps below act on that node,
        // not on the old one.
        if (NodeShape->checkedId() >= 0) node = graph_.convert(node, NodeShape->checkedId());
        object = node;  // the converted node stands in the selection now
        node->update();
        // The label is the object's name: editing it renames the entity.
        if (const Entity entity = entity_of(node)) StoreNodeAttributes(entity.get(), node);
    }
}

// Passes 0 as top, then Execute moves the dialog to the screen centre.
TLinkProperties::TLinkProperties(velmora::graph::GraphScene& graph, QWidget* parent)
    : TPropertiesDialog(graph, QStringLiteral("Link Properties"), 0, parent) {
    setObjectName(QStringLiteral("TLinkProperties"));
    const GraphObject* first = selection_.front();
    font = first->style.font;
    LinkLabel = new QLineEdit(first->text, this);
    LinkLabel->setObjectName(QStringLiteral("LinkLabel"));
    // The label is shown but cannot be edited, so apply() writes each link's text back as the
    // first link's text.
    LinkLabel->setEnabled(false);
    auto* style = new QGroupBox(QStringLiteral(" Style "), this);
    auto* style_layout = new QVBoxLayout(style);
    StyleSolid = radio(style, "StyleSolid", QStringLiteral("Solid"));
    StyleDash = radio(style, "StyleDash", QStringLiteral("Dash"));
    StyleDot = radio(style, "StyleDot", QStringLiteral("Dot"));
    // The group makes the three styles exclusive, but it does not force one to be checked.
    auto* styles = new QButtonGroup(this);
    for (QRadioButton* b : {StyleSolid, StyleDash, StyleDot}) {
        styles->addButton(b);
        style_layout->addWidget(b);
    }
    // Other line styles (dash-dot and the rest) check none, and stay as they are.
    if (first->style.pen_style == PenStyle::Solid) StyleSolid->setChecked(true);
    else if (first->style.pen_style == PenStyle::Dash) StyleDash->setChecked(true);
    else if (first->style.pen_style == PenStyle::Dot) StyleDot->setChecked(true);
    // The arrow colour is the link's fill colour.
    LineColor = color_panel(this, "LineColor", to_qcolor(first->style.line_color));
    LinkArrowColor = color_panel(this, "LinkArrowColor", to_qcolor(first->style.fill_color));
    auto* body = new QVBoxLayout;
    auto* label = new QFormLayout;
    label->addRow(QStringLiteral("Label:"), LinkLabel);
    body->addLayout(label);
    auto* row = new QHBoxLayout;
    row->addWidget(style);
    row->addWidget(colors_group(this, {{"Line:", LineColor}, {"Arrow:", LinkArrowColor}}));
    body->addLayout(row);
    finish_layout(body, true);
}

bool TLinkProperties::Execute(velmora::graph::GraphScene& graph, QWidget* parent) {
    TLinkProperties dialog(graph, parent);
    // Centred on the desktop when shown.
    if (const QScreen* screen = dialog.screen())
        dialog.move(screen->geometry().center() - QPoint(dialog.width() / 2, dialog.height() / 2));
    return dialog.run();
}

// Only links are changed. When no style radio is checked, each link keeps its own pen style.
void TLinkProperties::apply() {
    for (GraphObject* object : selection_) {
        if (object->is_node()) continue;
        auto* link = static_cast<GraphLink*>(object);
        link->text = LinkLabel->text();
        if (StyleSolid->isChecked()) link->style.pen_style = PenStyle::Solid;
        else if (StyleDash->isChecked()) link->style.pen_style = PenStyle::Dash;
        else if (StyleDot->isChecked()) link->style.pen_style = PenStyle::Dot;
        link->style.line_color = to_color_value(LineColor->color());
        link->style.fill_color = to_color_value(LinkArrowColor->color());
        link->style.font = font;
        link->update();
        if (const Entity entity = entity_of(link)) StoreLinkAttributes(entity.get(), link);
    }
}

// Works on any mix of nodes and links, with no check of kind.
TObjectProperties::TObjectProperties(velmora::graph::GraphScene& graph, QWidget* parent)
    : TPropertiesDialog(graph, QStringLiteral("Object Properties"), 116, parent) {
    setObjectName(QStringLiteral("TObjectProperties"));
    const GraphObject* first = selection_.front();
    font = first->style.font;
    ObjectText = label_box(this, "ObjectText", first->text);
    FillColor = color_panel(this, "FillColor", to_qcolor(first->style.fill_color));
    LineColor = color_panel(this, "LineColor", to_qcolor(first->style.line_color));
    auto* body = new QVBoxLayout;
    body->addWidget(new QLabel(QStringLiteral("Label:"), this));
    body->addWidget(ObjectText);
    body->addWidget(colors_group(this, {{"Fill:", FillColor}, {"Line:", LineColor}}));
    finish_layout(body, true);
}

bool TObjectProperties::Execute(velmora::graph::GraphScene& graph, QWidget* parent) {
    return run_on_selection<TObjectProperties>(graph, parent);
}

// Only the drawing changes: the next load of the diagram shows the stored values again.
void TObjectProperties::apply() {
    // Every selected object gets the same text, colours and font, and each is then redrawn.
    for (GraphObject* object : selection_) {
        object->text = ObjectText->toPlainText();
        object->style.fill_color = to_color_value(FillColor->color());
        object->style.line_color = to_color_value(LineColor->color());
        object->style.font = font;
        object->update();
    }
}

}  // namespace velmora::diagram
