// A model of two objects drawn in the diagram form, with the helpers the diagram's tests share.
#pragma once

#include <QTest>

#include "app/identifiers.h"
#include "app/kinds/top_lists.h"
#include "diagram/entity_tag.h"
#include "diagram/model_diagram_form.h"
#include "tests/gui/gui_test.h"

namespace velmora::testing {

using velmora::diagram::TModelDiagramForm;
using velmora::graph::GraphLink;
using velmora::graph::GraphMode;
using velmora::graph::GraphNode;

// Fixture for the diagram tests. It holds one model named Shop that contains Customer and Order,
// and a diagram form. The form's results are checked against both the drawing and the stored
// entities.
class ModelDiagramTest : public GuiTest {
protected:
    // Customer(CustomerID key) and Order(OrderID key) in one model, Customer red and elliptic.
    void SetUp() override {
        EntityTest::SetUp();
        // The model's identifier "{M}" is what the tests later expect to find in the SysModelID of
        // an inserted object.
        model = add(models(app), dot_SysModel, QStringLiteral("{M}"), "SysModelName", QStringLiteral("Shop"));
        // The model's object and foreign-key lists are kept so that tests can add to them and
        // count them after the form has acted.
        objects = kind_access(dot_SysModel).child_list(model.get(), dot_SysObject);
        foreigns = kind_access(dot_SysModel).child_list(model.get(), dot_SysForeign);
        // Customer at (40, 40) and Order at (300, 40) are both 100 by 50, so they do not overlap.
        // Customer's centre is at (90, 65) and Order's at (350, 65), which is where the tests
        // press the mouse.
        customer = object("Customer", 40, 40);
        set(customer, dot_SysObject, "Diagram_Shape", 2);
        set(customer, dot_SysObject, "Diagram_Brush_Color", 255);
        order = object("Order", 300, 40);
        // The form is shown at a fixed size so that the view maps scene points to real viewport
        // pixels and the synthetic mouse events land on the nodes.
        form.resize(800, 600);
        form.show();
    }
    // Adds an object with identifier "{O-<name>}" and fixed geometry. It also adds one primary key
    // property "<name>ID" of type 3. The identifier is derived from the name, so the same name
    // must not be used twice.
    Entity object(const char* name, int left, int top) {
        const Entity o = add(objects, dot_SysObject, QStringLiteral("{O-%1}").arg(QLatin1String(name)), "ObjectName",
                             QLatin1String(name));
        set(o, dot_SysObject, "Diagram_Left", left);
        set(o, dot_SysObject, "Diagram_Top", top);
        set(o, dot_SysObject, "Diagram_Width", 100);
        set(o, dot_SysObject, "Diagram_Height", 50);
        set(o, dot_SysObject, "Diagram_Pen_Mode", 4);
        const EntityList properties = kind_access(dot_SysObject).child_list(o.get(), dot_SysProperty);
        const Entity key = add(properties, dot_SysProperty, QStringLiteral("{P-%1}").arg(QLatin1String(name)), "PropertyName",
                               QLatin1String(name) + QStringLiteral("ID"));
        set(key, dot_SysProperty, "IsPrimary", true);
        set(key, dot_SysProperty, "PropertyType", 3);
        return o;
    }
    // A fresh GUID identifier lets several foreign keys join the same pair of objects. Only the
    // object names are set, not the key columns.
    Entity foreign(const char* from, const char* to) {
        const Entity f = add(foreigns, dot_SysForeign, velmora::app::NewGuidText(), "ForeignObject", QLatin1String(from));
        set(f, dot_SysForeign, "PrimaryObject", QLatin1String(to));
        return f;
    }
    // The drawing is built from the stored values at opening, so tests change stored values first
    // and then call this.
    void open() { form.OpenModel(static_cast<ISysModel*>(model.get()), app); }
    std::vector<GraphNode*> nodes() const { return form.SimpleGraph->graph()->nodes(); }
    std::vector<GraphLink*> links() const { return form.SimpleGraph->graph()->links(); }
    // Converts a scene point to a viewport pixel, which is what QTest mouse functions expect.
    QPoint at(QPointF graph_point) const { return form.SimpleGraph->mapFromScene(graph_point); }
    // A press, a drag and a release of the left button in the graph's view.
    void drag(QPoint from, QPoint to) {
        // Mouse events go to the viewport, because that is the widget that receives input for a
        // graphics view.
        QWidget* surface = form.SimpleGraph->viewport();
        QTest::mousePress(surface, Qt::LeftButton, {}, from);
        // The move between press and release is what makes the graph see a drag rather than a
        // click.
        QTest::mouseMove(surface, to);
        QTest::mouseRelease(surface, Qt::LeftButton, {}, to);
    }
    LONG count(const EntityList& list, TObjectType kind) const { return kind_access(kind).count(list.get()); }

    velmora::app::TModelApplication app;
    Entity model, customer, order;
    EntityList objects, foreigns;
    // Declared after app, so the form is destroyed before the application it was opened on.
    TModelDiagramForm form;
};

}  // namespace velmora::testing
