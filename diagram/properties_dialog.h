// What the four diagram property dialogs share: a fixed size, OK / Cancel / Apply, colour panels
// that open the colour dialog, the font chosen with "Change Font...", their place at the right
// edge of the screen, and changes applied inside one update of the graph.
#pragma once

#include <vector>

#include <QDialog>
#include <QPushButton>

#include "platform/graph/graph_scene.h"
#include "platform/graph/graph_style.h"

namespace velmora::diagram {

using Selection = std::vector<velmora::graph::GraphObject*>;

// A small coloured panel; a click opens the colour dialog preset with its colour.
class ColorPanel : public QPushButton {
    Q_OBJECT
public:
    explicit ColorPanel(QWidget* parent = nullptr);
    QColor color() const { return color_; }
    void set_color(const QColor& color);

private:
    void choose();
    QColor color_;
};

class TPropertiesDialog : public QDialog {
    Q_OBJECT
public:
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnApply = nullptr;
    QPushButton* btnChangeFont = nullptr;  // only in the dialogs that have a font

    // The font the changes apply: the first selected object's, with face, size and the four
    // styles from the font dialog once one was chosen.
    velmora::graph::GraphFont font;

    // Applies the dialog's values inside one graph update; also run by "Apply".
    void ApplyChanges();

protected:
    TPropertiesDialog(velmora::graph::GraphScene& graph, const QString& caption, int top, QWidget* parent);
    // Lays out the dialog's own part above the buttons, fixes the size and places the dialog.
    void finish_layout(QLayout* body, bool with_font);
    virtual void apply() = 0;
    // Shows the dialog modally and applies its values on OK.
    bool run();
    // Execute of the dialogs on the selection: one made, filled, shown and applied on OK.
    template <class Dialog>
    static bool run_on_selection(velmora::graph::GraphScene& graph, QWidget* parent) {
        Dialog dialog(graph, parent);
        return dialog.run();
    }

    velmora::graph::GraphScene& graph_;
    // The selected objects when the dialog opened, in selection order (none for the graph's).
    Selection selection_;

private:
    void btnChangeFontClick();
    int top_;
};

// A shape's caption from its node class name: the first character dropped, a space before each
// later capital that follows something, and the first " Node" removed.
QString ShapeCaption(const QString& class_name);

}  // namespace velmora::diagram
