// The model diagram against a real data store: what is stored is drawn, and what the user does
// on the drawing with the mouse is done to the model.
#include <functional>

#include <QDir>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTest>
#include <QTimer>

#include "app/identifiers.h"
#include "app/kinds/top_lists.h"
#include "diagram/entity_tag.h"
#include "diagram/model_diagram_form.h"
#include "diagram/property_dialogs.h"
#include "tests/gui/model_diagram_fixture.h"

namespace velmora::testing {
namespace {

// Foreign keys name their objects by text. The drawing matches those names to nodes without regard
// to case and draws at most one link per pair.
TEST_F(ModelDiagramTest, StoredValuesAreDrawnAndLinksFollowTheNamesIgnoringCase) {
    // "customer" in lower case still finds Customer.
    foreign("Order", "customer");
    foreign("Customer", "ORDER");  // the same pair the other way: no second link
    foreign("Order", "Order");     // to itself: none
    foreign("Order", "Missing");   // to an object not drawn: none
    open();
    ASSERT_EQ(nodes().size(), 2u);
    // Customer was added first, so it is node 0. Its stored Diagram_Shape of 2 becomes class index
    // 2.
    EXPECT_EQ(nodes()[0]->class_index(), 2);
    EXPECT_EQ(nodes()[0]->style.fill_color, 255);
    // The bounds come straight from Diagram_Left, Diagram_Top, Diagram_Width and Diagram_Height:
    // 40, 40, 100 and 50.
    EXPECT_EQ(nodes()[0]->bounds(), QRectF(40, 40, 100, 50));
    EXPECT_EQ(velmora::diagram::entity_of(nodes()[0]).get(), customer.get()) << "the converted node keeps its tag";
    ASSERT_EQ(links().size(), 1u);
    // The link is labelled foreign object first, then primary object.
    EXPECT_EQ(links()[0]->text, QStringLiteral("Order->Customer"));
    // Lookup by name ignores case, like the link matching.
    EXPECT_EQ(form.FindNodeByName(QStringLiteral("cUSTOMER")), nodes()[0]);
    EXPECT_EQ(form.StatusPanels[0]->text(), QStringLiteral("Editing"));
    // The hints of the whole program show in the last panel.
    QWidget elsewhere;
    // The tip is sent to a widget outside the form. It still reaches panel 6, so the form listens
    // to status tips from the whole application.
    QStatusTipEvent tip(QStringLiteral("保存模型"));
    QApplication::sendEvent(&elsewhere, &tip);
    EXPECT_EQ(form.StatusPanels[6]->text(), QStringLiteral("保存模型"));
}

TEST_F(ModelDiagramTest, AnInsertedNodeIsANewObjectWithItsKeyUnlessTheNameIsCancelled) {
    open();
    form.SimpleGraph->set_mode(GraphMode::InsertNode);
    EXPECT_EQ(form.StatusPanels[0]->text(), QStringLiteral("Inserting Node"));
    // "Order" exists (the check is case-sensitive: "order" would not), so the name is asked again.
    dialogs.text_answers = {QStringLiteral("Order"), QStringLiteral("Order2")};
    // The rectangle from (100, 300) to (220, 360) lies below both nodes, in empty space, so the
    // drag inserts rather than selects.
    drag(at({100, 300}), at({220, 360}));
    // The first prompt offers NewObject as the default. A name that already exists brings a second
    // prompt that says so.
    EXPECT_EQ(dialogs.text_questions, QStringList({QStringLiteral("Prompt|Input ObjectName|NewObject"),
                                                   QStringLiteral("Prompt|ReInput ObjectName-Object Exists!|NewObject")}));
    ASSERT_EQ(count(objects, dot_SysObject), 3);
    // The new object is appended, after Customer and Order, at index 2.
    const Entity added = kind_access(dot_SysObject).item(objects.get(), 2);
    EXPECT_EQ(get(added, dot_SysObject, "ObjectName").toString(), QStringLiteral("Order2"));
    EXPECT_EQ(get(added, dot_SysObject, "SysModelID").toString(), QStringLiteral("{M}"));
    const EntityList properties = kind_access(dot_SysObject).child_list(added.get(), dot_SysProperty);
    ASSERT_EQ(count(properties, dot_SysProperty), 1);
    const Entity key = kind_access(dot_SysProperty).item(properties.get(), 0);
    EXPECT_EQ(get(key, dot_SysProperty, "PropertyName").toString(), QStringLiteral("Order2ID"));
    // The inserted key gets type 24 and size 4. These differ from the fixture's type 3 key, so
    // they come from the form, not from copying.
    EXPECT_EQ(get(key, dot_SysProperty, "PropertyType").toInt(), 24);
    EXPECT_EQ(get(key, dot_SysProperty, "PropertySize").toInt(), 4);
    EXPECT_TRUE(get(key, dot_SysProperty, "IsPrimary").toBool());
    // The key points back to its object through the object's own identifier.
    EXPECT_EQ(get(key, dot_SysProperty, "SysObjectID").toString(), kind_access(dot_SysObject).identifier_of(added.get()));
    EXPECT_EQ(nodes().back()->text, QStringLiteral("Order2"));
    // The check is exact: "order" beside "Order" is taken at once.
    dialogs.text_questions.clear();
    dialogs.text_answers = {QStringLiteral("order")};
    form.SimpleGraph->set_mode(GraphMode::InsertNode);
    drag(at({100, 420}), at({220, 480}));
    // One question means "order" was not treated as a duplicate of "Order".
    EXPECT_EQ(dialogs.text_questions.size(), 1);
    EXPECT_EQ(count(objects, dot_SysObject), 4);

    // Cancelling the name, first or when asked again, leaves no node and no object.
    for (std::deque<std::optional<QString>> answers :
         {std::deque<std::optional<QString>>{std::nullopt},
          std::deque<std::optional<QString>>{QStringLiteral("Order"), std::nullopt}}) {
        // std::nullopt stands for a cancelled prompt. The second case cancels at the re-ask after
        // a duplicate.
        dialogs.text_answers = answers;
        form.SimpleGraph->set_mode(GraphMode::InsertNode);
        drag(at({400, 300}), at({500, 360}));
        // Still 4: Customer, Order, Order2 and order. A cancelled name adds neither an object nor
        // a node.
        EXPECT_EQ(count(objects, dot_SysObject), 4);
        EXPECT_EQ(nodes().size(), 4u);
    }
}

TEST_F(ModelDiagramTest, ADrawnLinkIsAForeignKeyWithTheKeyClonedIntoTheReferringObject) {
    open();
    form.SimpleGraph->set_mode(GraphMode::LinkNodes);
    // The drag starts at the referring object and ends at the referenced one. That direction makes
    // Order the ForeignObject and Customer the PrimaryObject.
    drag(at(nodes()[1]->bounds().center()), at(nodes()[0]->bounds().center()));  // Order -> Customer
    ASSERT_EQ(count(foreigns, dot_SysForeign), 1);
    const Entity f = kind_access(dot_SysForeign).item(foreigns.get(), 0);
    EXPECT_EQ(get(f, dot_SysForeign, "ForeignObject").toString(), QStringLiteral("Order"));
    EXPECT_EQ(get(f, dot_SysForeign, "PrimaryObject").toString(), QStringLiteral("Customer"));
    // Both key names come from Customer's primary key, CustomerID.
    EXPECT_EQ(get(f, dot_SysForeign, "ForeignKey").toString(), QStringLiteral("CustomerID"));
    EXPECT_EQ(get(f, dot_SysForeign, "PrimaryKey").toString(), QStringLiteral("CustomerID"));
    const EntityList properties = kind_access(dot_SysObject).child_list(order.get(), dot_SysProperty);
    ASSERT_EQ(count(properties, dot_SysProperty), 2);
    // The cloned key is appended after OrderID, at index 1. It is not primary and keeps Customer's
    // key type, 3.
    const Entity clone = kind_access(dot_SysProperty).item(properties.get(), 1);
    EXPECT_EQ(get(clone, dot_SysProperty, "PropertyName").toString(), QStringLiteral("CustomerID"));
    EXPECT_FALSE(get(clone, dot_SysProperty, "IsPrimary").toBool());
    EXPECT_EQ(get(clone, dot_SysProperty, "PropertyType").toInt(), 3);
    ASSERT_EQ(links().size(), 1u);
    EXPECT_EQ(links()[0]->text, QStringLiteral("Order->Customer"));

    // Deleting a node deletes its links, and the model loses the object and its foreign keys.
    form.SimpleGraph->graph()->remove(nodes()[0]);
    EXPECT_EQ(count(objects, dot_SysObject), 1);
    // The foreign key referred to Customer, so it is deleted with it. Only Order remains.
    EXPECT_EQ(count(foreigns, dot_SysForeign), 0);
    EXPECT_TRUE(links().empty());
}

TEST_F(ModelDiagramTest, OneMovedNodeIsStoredTwoMovedTogetherAreNot) {
    open();
    // Pressing at Customer's centre (90, 65) and moving by 40 in each direction gives a stored
    // left and top of 40 + 40 = 80.
    drag(at({90, 65}), at({130, 105}));  // Customer alone, by 40 x 40
    EXPECT_EQ(get(customer, dot_SysObject, "Diagram_Left").toInt(), 80);
    EXPECT_EQ(get(customer, dot_SysObject, "Diagram_Top").toInt(), 80);
    // Panel 1 shows the moved node's position and panel 3 its name.
    EXPECT_EQ(form.StatusPanels[1]->text(), QStringLiteral("(80, 80)"));
    EXPECT_EQ(form.StatusPanels[3]->text(), QStringLiteral("Customer"));

    // With everything selected, dragging Order moves both nodes, but neither position is written.
    // Order stays at 300 and Customer at 80.
    form.SimpleGraph->graph()->select_all();
    drag(at({350, 65}), at({390, 105}));
    EXPECT_EQ(get(order, dot_SysObject, "Diagram_Left").toInt(), 300);
    EXPECT_EQ(get(customer, dot_SysObject, "Diagram_Left").toInt(), 80);
    // The drag does not clear the selection: both objects are still listed.
    EXPECT_EQ(count(form.SelectionList(), dot_SysObject), 2);
}

// Runs body against the modal dialog the action opens, then closes it with the button.
template <class Dialog, class Body>
void with_dialog(Body body, const char* button, std::function<void()> open_it) {
    // Stays false if the queued check never runs, or if its ASSERT fails. An ASSERT inside the
    // lambda only returns from the lambda, so the EXPECT below is what reports it.
    bool seen = false;
    // The check is queued before the dialog opens, because open_it blocks in the modal dialog's
    // own event loop. A zero timeout fires inside that loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        body(*dialog);
        // Clicking the named button closes the dialog, which lets open_it return. template is
        // needed because findChild is called on a dependent type.
        QTest::mouseClick(dialog->template findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
    });
    open_it();
    EXPECT_TRUE(seen);
}

TEST_F(ModelDiagramTest, ThePropertiesDialogFollowsTheSelection) {
    foreign("Order", "Customer");
    open();
    auto* graph = form.SimpleGraph->graph();
    using D = TModelDiagramForm::PropertiesDialog;
    // With nothing selected, the dialog is the one for the designer itself.
    EXPECT_EQ(form.DialogForSelection(), D::Designer);
    nodes()[0]->setSelected(true);
    EXPECT_EQ(form.DialogForSelection(), D::Node);
    links()[0]->setSelected(true);
    // A node and a link together get the general object dialog.
    EXPECT_EQ(form.DialogForSelection(), D::Object);
    nodes()[0]->setSelected(false);
    // A link alone gets the link dialog.
    EXPECT_EQ(form.DialogForSelection(), D::Link);
    graph->clearSelection();

    // The class names are listed in the same order as the shape indexes used elsewhere, for
    // example index 2 is elliptic.
    const char* classes[] = {"TRectangularNode", "TRoundRectangularNode", "TEllipticNode",
                             "TTriangularNode", "TRhomboidalNode",      "TPentagonalNode"};
    QStringList captions;
    for (const char* c : classes) captions.append(velmora::diagram::ShapeCaption(QLatin1String(c)));
    EXPECT_EQ(captions.join(QLatin1Char(',')),
              QStringLiteral("Rectangular,Round Rectangular,Elliptic,Triangular,Rhomboidal,Pentagonal"));
}

TEST_F(ModelDiagramTest, TheNodeDialogStoresWhatItChanges) {
    open();
    // Two nodes: no shape is chosen, so each keeps its own while the colours go to both.
    form.SimpleGraph->graph()->select_all();
    with_dialog<velmora::diagram::TNodeProperties>(
        [](velmora::diagram::TNodeProperties& d) {
            // -1 means no shape button is checked, because the two selected nodes differ (Customer
            // 2, Order 0).
            EXPECT_EQ(d.NodeShape->checkedId(), -1);
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Node Properties"));
            d.BodyColor->set_color(QColor(0, 255, 0));
            d.NodeText->setPlainText(QStringLiteral("Two\nLines"));
        },
        "btnOK", [&] { form.EditProperties(); });
    // No shape was chosen, so Customer stays elliptic (2) and Order rectangular (0).
    EXPECT_EQ(nodes()[0]->class_index(), 2);
    EXPECT_EQ(nodes()[1]->class_index(), 0);
    EXPECT_EQ(get(order, dot_SysObject, "Diagram_Brush_Color").toInt(), 0x00FF00);
    // The node text is stored as the object name, newline included.
    EXPECT_EQ(get(order, dot_SysObject, "ObjectName").toString(), QStringLiteral("Two\nLines"));

    // One node: Elliptic and Apply convert and store at once; OK applies the same again.
    form.SimpleGraph->graph()->clearSelection();
    nodes()[1]->setSelected(true);
    with_dialog<velmora::diagram::TNodeProperties>(
        [](velmora::diagram::TNodeProperties& d) {
            // Order alone is rectangular, which is button 0.
            EXPECT_EQ(d.NodeShape->checkedId(), 0);
            d.NodeShape->button(2)->setChecked(true);
            // Apply converts and stores before OK. The check after the dialog shows that applying
            // again keeps the same result.
            QTest::mouseClick(d.btnApply, Qt::LeftButton);
        },
        "btnOK", [&] { form.EditProperties(); });
    EXPECT_EQ(nodes()[1]->class_index(), 2);
    EXPECT_EQ(get(order, dot_SysObject, "Diagram_Shape").toInt(), 2);
    // Converting the node to another class keeps the tag that ties it to Order.
    EXPECT_EQ(velmora::diagram::entity_of(nodes()[1]).get(), order.get());
}

TEST_F(ModelDiagramTest, LinkAndMixedDialogsKeepWhatTheyDoNotShow) {
    const Entity f = foreign("Order", "Customer");
    set(f, dot_SysForeign, "Diagram_Pen_Style", 3);  // dash-dot: none of the three buttons
    open();
    links()[0]->setSelected(true);
    with_dialog<velmora::diagram::TLinkProperties>(
        [](velmora::diagram::TLinkProperties& d) {
            EXPECT_FALSE(d.StyleSolid->isChecked() || d.StyleDash->isChecked() || d.StyleDot->isChecked());
            EXPECT_FALSE(d.LinkLabel->isEnabled());
            // The stored value has red in the lowest byte. QColor(255, 0, 0) is stored as
            // 0x0000FF, and the fixture's 255 is red.
            d.LineColor->set_color(QColor(255, 0, 0));
        },
        "btnOK", [&] { form.EditProperties(); });
    EXPECT_EQ(get(f, dot_SysForeign, "Diagram_Pen_Style").toInt(), 3);
    EXPECT_EQ(get(f, dot_SysForeign, "Diagram_Pen_Color").toInt(), 0x0000FF);

    // Colours of a mixed selection change the drawing only: gone after the next opening.
    nodes()[0]->setSelected(true);
    with_dialog<velmora::diagram::TObjectProperties>(
        [](velmora::diagram::TObjectProperties& d) { d.FillColor->set_color(QColor(0, 0, 255)); }, "btnOK",
        [&] { form.EditProperties(); });
    // Blue, QColor(0, 0, 255), becomes 0xFF0000 on the node. Reopening shows the stored 255 again,
    // so nothing was written.
    EXPECT_EQ(nodes()[0]->style.fill_color, 0xFF0000);
    open();
    EXPECT_EQ(nodes()[0]->style.fill_color, 255);

    form.SimpleGraph->graph()->clearSelection();
    with_dialog<velmora::diagram::TDesignerProperties>(
        [](velmora::diagram::TDesignerProperties& d) {
            // The grid size is limited to the range 4 to 128.
            EXPECT_EQ(d.GridSize->minimum(), 4);
            EXPECT_EQ(d.GridSize->maximum(), 128);
            d.GridSize->setValue(16);
        },
        "btnOK", [&] { form.EditProperties(); });
    EXPECT_EQ(form.SimpleGraph->grid_size, 16);
}

// The columns view draws every property as a row with its markers and type name, attaches the
// link to its key rows, writes nothing, and is remembered for the next opening.
TEST_F(ModelDiagramTest, TheColumnsViewShowsEveryPropertyAndWritesNothing) {
    // Order gets a second, non-primary property CustomerID of the same type as Customer's key, so
    // the foreign key has a real column on each side.
    const EntityList properties = kind_access(dot_SysObject).child_list(order.get(), dot_SysProperty);
    const Entity customer_id = add(properties, dot_SysProperty, QStringLiteral("{P-OC}"), "PropertyName", QStringLiteral("CustomerID"));
    set(customer_id, dot_SysProperty, "PropertyType", 3);
    // A type definition named ftInteger with value 3 gives type 3 columns that name in the columns
    // view.
    const EntityList typedefs = velmora::app::top_level_list(app.DataManager.get(), dot_SysTypeDef);
    set(add(typedefs, dot_SysTypeDef, QStringLiteral("{T}"), "TypeName", QStringLiteral("ftInteger")), dot_SysTypeDef,
        "TypeValue", 3);
    const Entity f = foreign("Order", "Customer");
    set(f, dot_SysForeign, "ForeignKey", QStringLiteral("CustomerID"));
    set(f, dot_SysForeign, "PrimaryKey", QStringLiteral("CustomerID"));
    open();
    form.SetShowColumns(true);
    const GraphNode* o = nodes()[1];
    // One row per property: OrderID, then CustomerID.
    ASSERT_EQ(o->details.size(), 2u);
    EXPECT_EQ(o->details[0].text + QLatin1Char('|') + o->details[0].marker + QLatin1Char('|') + o->details[0].second,
              QStringLiteral("OrderID|PK|ftInteger"));
    EXPECT_EQ(o->details[1].marker, QStringLiteral("FK"));
    // Customer's key is both primary and the target of the foreign key, so its marker combines
    // both.
    EXPECT_EQ(nodes()[0]->details[0].marker, QStringLiteral("PK FK"));
    ASSERT_EQ(links().size(), 1u);
    // The link leaves Order at row 1 (CustomerID) and enters Customer at row 0 (CustomerID).
    EXPECT_EQ(std::pair(links()[0]->from_row, links()[0]->to_row), std::pair(1, 0));
    EXPECT_EQ(get(order, dot_SysObject, "Diagram_Height").toInt(), 50) << "the fitted size is not stored";

    // The setting outlives the form, so a second form opens in the columns view.
    TModelDiagramForm again;  // the choice is the user's, kept for the next form
    again.OpenModel(static_cast<ISysModel*>(model.get()), app);
    EXPECT_TRUE(again.SimpleGraph->graph()->detail_view());
    // Switched back, so that tests run afterwards do not start in the columns view.
    form.SetShowColumns(false);
}

// What a diagram shows, object by object, for comparing two openings.
QStringList picture(const TModelDiagramForm& form) {
    QStringList lines;
    for (const auto* o : form.SimpleGraph->graph()->objects()) {
        const auto& st = o->style;
        // Every style field goes into the line, so any value that is lost or changed on saving
        // shows up as a difference between the lists.
        QString line = o->text + QStringLiteral(" fill=%1/%2 line=%3/%4/%5/%6 font=%7/%8/%9/%10/%11%12%13%14/%15/%16")
                                     .arg(st.fill_color).arg(static_cast<int>(st.fill_style)).arg(st.line_color)
                                     .arg(st.pen_mode).arg(static_cast<int>(st.pen_style)).arg(st.pen_width)
                                     .arg(st.font.name).arg(st.font.height).arg(st.font.color).arg(st.font.charset)
                                     .arg(st.font.bold).arg(st.font.italic).arg(st.font.underline).arg(st.font.strike_out)
                                     .arg(st.font.pitch).arg(static_cast<int>(st.alignment));
        // Only nodes have a shape and bounds. Links add just their style.
        if (o->is_node()) {
            const auto* n = static_cast<const GraphNode*>(o);
            const QRectF b = n->bounds();
            line += QStringLiteral(" shape=%1 at=%2,%3,%4,%5").arg(n->class_index()).arg(b.x()).arg(b.y()).arg(b.width()).arg(b.height());
        }
        lines.append(line);
    }
    return lines;
}

// Changed on the drawing, saved, opened again: the same picture.
TEST_F(ModelDiagramTest, SavedAndReopenedTheDiagramIsTheSamePicture) {
    foreign("Order", "Customer");
    open();
    nodes()[1]->setSelected(true);
    with_dialog<velmora::diagram::TNodeProperties>(
        [](velmora::diagram::TNodeProperties& d) {
            d.NodeShape->button(4)->setChecked(true);
            d.BodyColor->set_color(QColor(1, 2, 3));
            d.rgAlignment->button(0)->setChecked(true);
            d.font.name = QStringLiteral("DejaVu Serif");
            d.font.set_size(14);
            d.font.italic = true;
            d.font.color = 0x123456;
        },
        "btnOK", [&] { form.EditProperties(); });
    form.SimpleGraph->graph()->clearSelection();
    links()[0]->setSelected(true);
    with_dialog<velmora::diagram::TLinkProperties>(
        [](velmora::diagram::TLinkProperties& d) { d.StyleDot->setChecked(true); }, "btnOK", [&] { form.EditProperties(); });
    form.SimpleGraph->graph()->clearSelection();
    // After clearSelection, Order is dragged alone from its centre (350, 65) by (40, 60), so its
    // new position is stored.
    drag(at({350, 65}), at({390, 125}));
    // Taken before saving, so that it reflects what the user sees on the screen.
    const QStringList shown = picture(form);

    const QString file = QDir(registry_->dir().string().c_str()).filePath(QStringLiteral("diagram.vmd"));
    app.SaveToFile(file);
    velmora::app::TModelApplication reopened;
    // A separate application loads the file, so nothing is shared with the one that saved it.
    reopened.LoadFromFile(file);
    TModelDiagramForm again;
    again.OpenModel(static_cast<ISysModel*>(kind_access(dot_SysModel).item(models(reopened).get(), 0).get()), reopened);
    // The same lines in the same order: shape, colours, font, alignment, line style and position
    // all survive the file.
    EXPECT_EQ(picture(again), shown);
}

// A failing data-store call ends the event: what was done stays, the error is shown once.
TEST_F(ModelDiagramTest, AnErrorOfTheDataStoreEndsTheEventAndIsShownOnce) {
    open();
    ComPtr<IFields> fields;
    // Removing Customer's Diagram_Left field makes storing the next move of Customer fail in the
    // data store.
    ASSERT_EQ(static_cast<ISysObject*>(customer.get())->get_Fields(fields.out()), S_OK);
    ComPtr<IField> left;
    ASSERT_EQ(fields->FieldbyName(Bstr(u"Diagram_Left").get(), left.out()), S_OK);
    ASSERT_EQ(fields->Remove(left.get()), S_OK);
    drag(at({90, 65}), at({130, 105}));
    // The failure is reported once, even though the move touches several fields. The message is
    // printed if the count differs.
    EXPECT_EQ(dialogs.errors.size(), 1) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(dialogs.errors.value(0).startsWith(QString::fromUtf16(u"错误|")));
    // The event ends, but the drawing is left as it is, with both nodes.
    EXPECT_EQ(nodes().size(), 2u);
}

// Selecting shows the first selected object's font in the boxes and applies nothing.
TEST_F(ModelDiagramTest, TheFontBoxesShowTheFirstSelectedObject) {
    set(order, dot_SysObject, "Diagram_Font_Name", QStringLiteral("DejaVu Sans"));
    set(order, dot_SysObject, "Diagram_Font_Size", 12);
    set(order, dot_SysObject, "Diagram_Font_Height", -16);
    set(order, dot_SysObject, "Diagram_Font_Style_fsItalic", true);
    open();
    // Order is selected before Customer, so the boxes show Order's font.
    nodes()[1]->setSelected(true);
    nodes()[0]->setSelected(true);
    EXPECT_EQ(form.cbbFontName->currentText(), QStringLiteral("DejaVu Sans"));
    // The size box shows the stored size, 12, not the height of -16.
    EXPECT_EQ(form.cbbFontSize->currentText(), QStringLiteral("12"));
    EXPECT_TRUE(form.FormatItalic->isChecked());
    // Customer keeps its own font: selecting only fills the boxes.
    EXPECT_NE(nodes()[0]->style.font.name, QStringLiteral("DejaVu Sans")) << "nothing is applied to the selection";
}

}  // namespace
}  // namespace velmora::testing
