// The four property dialogs of the diagram: the whole graph, the selected nodes, the selected
// links, and a selection of both. The node and link dialogs store what they change in the
// objects' entities; the other two change only the drawing.
#pragma once

#include <functional>
#include <vector>

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "diagram/properties_dialog.h"
#include "platform/graph/graph_view.h"

namespace velmora::diagram {

class TDesignerProperties : public TPropertiesDialog {
    Q_OBJECT
public:
    // show_columns is the diagram's view; set_columns switches it.
    TDesignerProperties(velmora::graph::GraphView& view, bool show_columns, std::function<void(bool)> set_columns,
                        QWidget* parent = nullptr);
    static void Execute(velmora::graph::GraphView& view, bool show_columns, std::function<void(bool)> set_columns,
                        QWidget* parent = nullptr);

    QCheckBox* ShowColumns;
    QCheckBox* SnapToGrid;
    QCheckBox* ShowGrid;
    QSpinBox* GridSize;
    ColorPanel* BackgroundColor;
    ColorPanel* MarkerColor;
    ColorPanel* GridColor;

protected:
    void apply() override;

private:
    velmora::graph::GraphView& view_;
    std::function<void(bool)> set_columns_;
};

class TNodeProperties : public TPropertiesDialog {
    Q_OBJECT
public:
    TNodeProperties(velmora::graph::GraphScene& graph, QWidget* parent = nullptr);
    static bool Execute(velmora::graph::GraphScene& graph, QWidget* parent = nullptr);

    QPlainTextEdit* NodeText;
    QButtonGroup* rgAlignment;
    QButtonGroup* NodeShape;  // one button per node class, its id the shape index
    ColorPanel* BodyColor;
    ColorPanel* NodeBorderColor;

protected:
    void apply() override;
};

class TLinkProperties : public TPropertiesDialog {
    Q_OBJECT
public:
    TLinkProperties(velmora::graph::GraphScene& graph, QWidget* parent = nullptr);
    static bool Execute(velmora::graph::GraphScene& graph, QWidget* parent = nullptr);

    QLineEdit* LinkLabel;
    QRadioButton* StyleSolid;
    QRadioButton* StyleDash;
    QRadioButton* StyleDot;
    ColorPanel* LineColor;
    ColorPanel* LinkArrowColor;

protected:
    void apply() override;
};

class TObjectProperties : public TPropertiesDialog {
    Q_OBJECT
public:
    TObjectProperties(velmora::graph::GraphScene& graph, QWidget* parent = nullptr);
    static bool Execute(velmora::graph::GraphScene& graph, QWidget* parent = nullptr);

    QPlainTextEdit* ObjectText;
    ColorPanel* FillColor;
    ColorPanel* LineColor;

protected:
    void apply() override;
};

}  // namespace velmora::diagram
