// The designer's commands through their actions, keys and dialogs, checked on the model.
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>

#include "app/printers.h"
#include "diagram/diagram_attributes.h"
#include "editors/entity_editors_registry.h"
#include "editors/entity_form.h"
#include "platform/widgets/host_panel.h"
#include "tests/gui/key_script.h"
#include "tests/gui/model_diagram_fixture.h"

namespace velmora::testing {
namespace {

using velmora::graph::GraphObject;

// This machine's printers as a test wants them: the installed names, and a set-up dialog that
// turns the printer into a PDF file (or is cancelled when no file is given).
class ScriptedPrinters final : public velmora::app::Printers {
public:
    ScriptedPrinters() { velmora::app::set_printers(this); }
    ~ScriptedPrinters() override { velmora::app::set_printers(nullptr); }
    QStringList installed() const override { return names; }
    bool set_up(QWidget*, QPrinter& printer) override {
        if (pdf.isEmpty()) return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    }
    QStringList names{QStringLiteral("Office")};
    QString pdf;
};

class DiagramCommandsTest : public ModelDiagramTest {
protected:
    // Customer and Order joined by one foreign key, shown in a host panel as in the program.
    void SetUp() override {
        ModelDiagramTest::SetUp();
        velmora::editors::register_entity_editors();
        foreign("Order", "Customer");
        host.resize(1600, 600);  // wide enough for the whole toolbar
        host.embed(&form);
        host.show();
        QApplication::setActiveWindow(&host);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        open();
        form.setFocus();
    }
    ~DiagramCommandsTest() override { form.setParent(nullptr); }  // the panel must not free the fixture's form

    // The action, its enabled state brought up to date as the idle event loop would.
    QAction* act(const char* name) {
        form.ActionListUpdate();
        return form.action(QLatin1String(name));
    }
    bool enabled(const char* name) {
        form.ActionListUpdate();
        return act(name)->isEnabled();
    }
    void select(std::initializer_list<GraphObject*> chosen) {
        form.SimpleGraph->graph()->clearSelection();
        for (GraphObject* o : chosen) o->setSelected(true);
        form.ActionListUpdate();  // as the event loop does before the next key
    }
    GraphNode* node(const char* name) const { return form.FindNodeByName(QLatin1String(name)); }

    velmora::widgets::HostPanel host;
    ScriptedPrinters printers;
};

TEST_F(DiagramCommandsTest, ActionsFollowTheSelectionAndTheGraph) {
    struct Case {
        const char* selection;
        bool export_print, cut_copy_delete_order, select_all, link, property_edit;
    };
    const Case cases[] = {
        {"none", true, false, true, true, false},    {"one node", true, true, true, true, true},
        {"one link", true, true, true, true, true},  {"node and link", true, true, true, true, false},
        {"all", true, true, false, true, false},
    };
    for (const Case& c : cases) {
        const std::string which = c.selection;
        if (which == "none") select({});
        if (which == "one node") select({nodes()[0]});
        if (which == "one link") select({links()[0]});
        if (which == "node and link") select({nodes()[0], links()[0]});
        if (which == "all") form.EditSelectAllExecute();
        EXPECT_EQ(enabled("FileExport"), c.export_print) << which;
        EXPECT_EQ(enabled("FilePrint"), c.export_print) << which;
        for (const char* name : {"EditCut", "EditCopy", "EditDelete", "EditBringToFront", "EditSendToBack"})
            EXPECT_EQ(enabled(name), c.cut_copy_delete_order) << which << " " << name;
        EXPECT_FALSE(enabled("EditPaste")) << which << ": nothing was copied";
        EXPECT_EQ(enabled("EditSelectAll"), c.select_all) << which;
        EXPECT_EQ(enabled("ObjectsLink"), c.link) << which;
        EXPECT_EQ(enabled("PropertyEdit"), c.property_edit) << which;
        for (const char* always : {"EditProperties", "ObjectsNone", "ObjectsRectangle", "FormatBold", "FormatCenter", "FileExit"})
            EXPECT_TRUE(enabled(always)) << which << " " << always;
    }
    // No printer installed.
    printers.names.clear();
    EXPECT_FALSE(enabled("FilePrint")) << "no printer";
    EXPECT_TRUE(enabled("FileExport"));

    // Modes check their actions; the panels show the modified flag and the zoom.
    keys(QStringLiteral("Ctrl+E"));
    form.ActionListUpdate();
    EXPECT_TRUE(act("ObjectsEllipse")->isChecked());
    EXPECT_FALSE(act("ObjectsNone")->isChecked());
    EXPECT_EQ(form.SimpleGraph->default_node_class, 2);
    keys(QStringLiteral("Ctrl+L"));
    form.ActionListUpdate();
    EXPECT_TRUE(act("ObjectsLink")->isChecked());
    EXPECT_FALSE(act("ObjectsEllipse")->isChecked());
    keys(QStringLiteral("Esc Ctrl+K"));
    form.ActionListUpdate();
    EXPECT_TRUE(act("ObjectsNone")->isChecked());
    EXPECT_TRUE(act("EditLockNodes")->isChecked());
    EXPECT_EQ(form.StatusPanels[4]->text(), QString());
    EXPECT_EQ(form.StatusPanels[5]->text(), QStringLiteral("100%"));
    select({node("Order")});
    keys(QStringLiteral("Ctrl+B"));
    form.ActionListUpdate();
    EXPECT_EQ(form.StatusPanels[4]->text(), QStringLiteral("Modified"));

    // An empty graph.
    const Entity empty = add(models(app), dot_SysModel, QStringLiteral("{E}"), "SysModelName", QStringLiteral("Empty"));
    form.OpenModel(static_cast<ISysModel*>(empty.get()), app);
    form.ActionListUpdate();
    EXPECT_EQ(form.StatusPanels[4]->text(), QString()) << "a load is not a change";
    for (const char* name : {"FileExport", "FilePrint", "EditSelectAll", "ObjectsLink", "EditCopy", "PropertyEdit", "AutoLayout"})
        EXPECT_FALSE(enabled(name)) << "empty graph: " << name;
}

TEST_F(DiagramCommandsTest, ZoomStepsStopAtTheLimits) {
    std::vector<int> out, in;
    while (enabled("ViewZoomOut")) {
        act("ViewZoomOut")->trigger();
        out.push_back(form.SimpleGraph->zoom());
    }
    EXPECT_EQ(out, (std::vector<int>{75, 50, 25, 10}));
    while (enabled("ViewZoomIn")) {
        act("ViewZoomIn")->trigger();
        in.push_back(form.SimpleGraph->zoom());
    }
    ASSERT_EQ(in.size(), 40u);
    EXPECT_EQ(in[0], 35);
    EXPECT_EQ(in[38], 985);
    EXPECT_EQ(in[39], 1000);
    act("ViewFitToWindow")->trigger();
    const QRectF whole = form.SimpleGraph->mapFromScene(QRectF(0, 0, 400, 90)).boundingRect();
    EXPECT_TRUE(form.SimpleGraph->viewport()->rect().contains(whole.toRect())) << form.SimpleGraph->zoom();
    EXPECT_GT(form.SimpleGraph->zoom(), 100) << "two small nodes fill the view";
}

TEST_F(DiagramCommandsTest, CopyCutPasteAndDeleteWorkOnTheModel) {
    // Only a link selected: nothing to copy.
    select({links()[0]});
    keys(QStringLiteral("Ctrl+C"));
    EXPECT_EQ(count(form.ClipboardList(), dot_SysObject), 0);
    EXPECT_FALSE(enabled("EditPaste"));

    // Pasted twice: two new objects named as the copy, with identifiers of their own and no
    // properties, drawn where the original was stored.
    select({node("Order")});
    keys(QStringLiteral("Ctrl+C"));
    ASSERT_EQ(count(form.ClipboardList(), dot_SysObject), 1);
    EXPECT_TRUE(enabled("EditPaste"));
    keys(QStringLiteral("Ctrl+V"));
    form.ActionListUpdate();
    keys(QStringLiteral("Ctrl+V"));
    ASSERT_EQ(count(objects, dot_SysObject), 4);
    const Entity first = kind_access(dot_SysObject).item(objects.get(), 2), second = kind_access(dot_SysObject).item(objects.get(), 3);
    for (const Entity& pasted : {first, second}) {
        EXPECT_EQ(get(pasted, dot_SysObject, "ObjectName").toString(), QStringLiteral("Order"));
        EXPECT_EQ(count(kind_access(dot_SysObject).child_list(pasted.get(), dot_SysProperty), dot_SysProperty), 0);
        EXPECT_NE(kind_access(dot_SysObject).identifier_of(pasted.get()), QStringLiteral("{O-Order}"));
    }
    EXPECT_NE(kind_access(dot_SysObject).identifier_of(first.get()), kind_access(dot_SysObject).identifier_of(second.get()));
    EXPECT_EQ(nodes().back()->bounds(), QRectF(300, 40, 100, 50));

    // The clipboard outlives the model shown: after reopening, a paste still works.
    open();
    EXPECT_TRUE(enabled("EditPaste"));

    // Cut of a node takes its link with it; the paste brings the object back, not the link.
    select({node("Customer")});
    keys(QStringLiteral("Ctrl+X"));
    EXPECT_EQ(count(foreigns, dot_SysForeign), 0);
    EXPECT_EQ(count(objects, dot_SysObject), 3);
    EXPECT_EQ(form.FindNodeByName(QStringLiteral("Customer")), nullptr);
    keys(QStringLiteral("Ctrl+V"));
    EXPECT_EQ(count(objects, dot_SysObject), 4);
    EXPECT_EQ(count(foreigns, dot_SysForeign), 0);
    EXPECT_TRUE(links().empty());
}

TEST_F(DiagramCommandsTest, DeletingANodeWithItsSelectedLinkRemovesEachOnce) {
    object("Invoice", 40, 300);
    foreign("Invoice", "Customer");
    open();
    ASSERT_EQ(links().size(), 2u);
    // The link selected after its node is freed with the node before its own turn comes.
    select({node("Order")});
    links()[0]->setSelected(true);
    ASSERT_EQ(form.SimpleGraph->graph()->selection().size(), 2u);
    keys(QStringLiteral("Del"));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(count(objects, dot_SysObject), 2);
    ASSERT_EQ(count(foreigns, dot_SysForeign), 1);
    EXPECT_EQ(get(kind_access(dot_SysForeign).item(foreigns.get(), 0), dot_SysForeign, "ForeignObject").toString(),
              QStringLiteral("Invoice"));
    EXPECT_EQ(nodes().size(), 2u);
    EXPECT_EQ(links().size(), 1u);
}

TEST_F(DiagramCommandsTest, FormatCommandsWriteTheEntitiesFlags) {
    const Entity link_foreign = velmora::diagram::entity_of(links()[0]);
    const auto flag = [](const Entity& e, TObjectType kind, const char* name) {
        return kind_access(kind).property(QLatin1String(name)).read(e.get()).toInt() != 0;
    };
    // Italic on a link: its italic flag, its bold flag as it was.
    select({links()[0]});
    const bool bold_before = flag(link_foreign, dot_SysForeign, "Diagram_Font_Style_fsBold");
    keys(QStringLiteral("Ctrl+I"));
    EXPECT_TRUE(flag(link_foreign, dot_SysForeign, "Diagram_Font_Style_fsItalic"));
    EXPECT_TRUE(links()[0]->style.font.italic);
    EXPECT_EQ(flag(link_foreign, dot_SysForeign, "Diagram_Font_Style_fsBold"), bold_before);

    // Bold twice on a node: bold, then not bold.
    select({node("Order")});
    const bool was_bold = node("Order")->style.font.bold;
    keys(QStringLiteral("Ctrl+B"));
    EXPECT_EQ(flag(order, dot_SysObject, "Diagram_Font_Style_fsBold"), !was_bold);
    keys(QStringLiteral("Ctrl+B"));
    EXPECT_EQ(flag(order, dot_SysObject, "Diagram_Font_Style_fsBold"), was_bold);
    EXPECT_EQ(node("Order")->style.font.bold, was_bold);

    // Center on a node and a link: the node only.
    set(order, dot_SysObject, "Diagram_Align", 0);
    select({node("Order"), links()[0]});
    act("FormatCenter")->trigger();
    EXPECT_EQ(get(order, dot_SysObject, "Diagram_Align").toInt(), 2);
    EXPECT_EQ(node("Order")->style.alignment, velmora::graph::Alignment::Center);
    act("FormatAlignRight")->trigger();
    EXPECT_EQ(get(order, dot_SysObject, "Diagram_Align").toInt(), 1);

    // The boxes: typed text that is no font or no number changes nothing.
    select({node("Customer")});
    const QString face = get(customer, dot_SysObject, "Diagram_Font_Name").toString();
    const int size = get(customer, dot_SysObject, "Diagram_Font_Size").toInt();
    struct Typed {
        QComboBox* box;
        QString text;
        bool changes;
    };
    const QString real_face = form.cbbFontName->itemText(form.cbbFontName->count() - 1);
    const Typed typed[] = {{form.cbbFontSize, QStringLiteral("big"), false},
                           {form.cbbFontName, QStringLiteral("No Such Font Face"), false},
                           {form.cbbFontSize, QStringLiteral("14"), true},
                           {form.cbbFontName, real_face, true}};
    for (const Typed& t : typed) {
        t.box->setFocus();
        t.box->lineEdit()->selectAll();
        QTest::keyClicks(t.box->lineEdit(), t.text);
        QTest::keyClick(t.box->lineEdit(), Qt::Key_Return);
    }
    EXPECT_EQ(get(customer, dot_SysObject, "Diagram_Font_Size").toInt(), 14) << "was " << size;
    EXPECT_EQ(node("Customer")->style.font.size(), 14);
    EXPECT_EQ(get(customer, dot_SysObject, "Diagram_Font_Name").toString(), real_face) << "was " << face.toStdString();
    EXPECT_EQ(node("Customer")->style.font.name, real_face);

    // Editing keys typed into a box stay there: Delete and Ctrl+A do not reach the drawing.
    form.cbbFontSize->setFocus();
    form.cbbFontSize->lineEdit()->setCursorPosition(0);
    keys(QStringLiteral("Del Ctrl+A"));
    EXPECT_EQ(form.cbbFontSize->currentText(), QStringLiteral("4"));
    EXPECT_EQ(nodes().size(), 2u);
    EXPECT_EQ(form.SimpleGraph->graph()->selection().size(), 1u);
}

TEST(DiagramToolbarTest, FontBoxesStartAsTheDesignerOffersThem) {
    TModelDiagramForm fresh;
    QStringList sizes;
    for (int i = 0; i < fresh.cbbFontSize->count(); ++i) sizes << fresh.cbbFontSize->itemText(i);
    EXPECT_EQ(sizes.join(QLatin1Char(' ')), QStringLiteral("8 10 12 14 18 24 36 48"));
    EXPECT_EQ(fresh.cbbFontSize->currentText(), QStringLiteral("8"));
    EXPECT_GT(fresh.cbbFontName->count(), 0);
    EXPECT_EQ(fresh.cbbFontName->currentIndex(), 0);
    // Insert Ellipse has a second button at the right end, beside FileExit.
    const QList<QAction*> bar = fresh.ToolBar->actions();
    ASSERT_GE(bar.size(), 2);
    EXPECT_EQ(bar.back()->objectName(), QStringLiteral("FileExit"));
    EXPECT_NE(fresh.ToolBar->findChild<QToolButton*>(QStringLiteral("ObjectsEllipseButton")), nullptr);
}

TEST_F(DiagramCommandsTest, OrderLockAndTheEditorsOfTheSelection) {
    // Send to back and bring to front change the drawing order only.
    GraphNode* customer_node = node("Customer");
    select({customer_node});
    act("EditBringToFront")->trigger();
    EXPECT_EQ(form.SimpleGraph->graph()->objects().back(), customer_node);
    act("EditSendToBack")->trigger();
    EXPECT_EQ(form.SimpleGraph->graph()->objects().front(), customer_node);

    // Locked nodes stay where they are.
    keys(QStringLiteral("Ctrl+K"));
    drag(at({60, 60}), at({160, 200}));
    EXPECT_EQ(customer_node->bounds().topLeft(), QPointF(40, 40));
    keys(QStringLiteral("Ctrl+K"));

    // A double click on a node shows its properties in the host panel; on a link, the model's
    // foreign keys with that one focused.
    // A double click as the system delivers it: a click, then the double click.
    QTest::mouseClick(form.SimpleGraph->viewport(), Qt::LeftButton, {}, at({350, 65}));
    QTest::mouseDClick(form.SimpleGraph->viewport(), Qt::LeftButton, {}, at({350, 65}));
    auto* properties = qobject_cast<velmora::editors::TEntityForm*>(form.PropertyEditor());
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(host.top(), properties);
    EXPECT_EQ(get(properties->ParentObject(), dot_SysObject, "ObjectName").toString(), QStringLiteral("Order"));
    EXPECT_EQ(properties->lstView->row_count(), 1);
    properties->hide();
    EXPECT_EQ(host.top(), &form);

    object("Invoice", 40, 300);
    foreign("Invoice", "Customer");
    open();
    GraphLink* invoice_link = links()[1];
    select({invoice_link});
    act("PropertyEdit")->trigger();
    auto* relations = qobject_cast<velmora::editors::TEntityForm*>(form.ForeignEditor());
    ASSERT_NE(relations, nullptr);
    EXPECT_EQ(host.top(), relations);
    EXPECT_EQ(relations->lstView->row_count(), 2);
    ASSERT_NE(relations->lstView->focused_row(), nullptr);
    EXPECT_EQ(relations->lstView->focused_row()->object().get(), velmora::diagram::entity_of(invoice_link).get());

    // The popups point at the commands.
    const auto names = [](QMenu* menu) {
        QStringList found;
        for (QAction* a : menu->actions()) found << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        return found.join(QLatin1Char(' '));
    };
    EXPECT_EQ(names(form.ObjectsPopup),
              QStringLiteral("EditCut EditCopy EditPaste EditDelete - EditBringToFront EditSendToBack - EditProperties"));
    EXPECT_TRUE(names(form.DesignerPopup).startsWith(QStringLiteral("ObjectsRectangle ObjectsRoundRect ObjectsEllipse - ObjectsLink")));

    // FileExit hides the designer; what it covered shows again.
    relations->hide();
    act("FileExit")->trigger();
    EXPECT_FALSE(form.isVisible());
}

// The bounding box of what is not white on the first page, at 72 dots per inch.
QRect drawn_area(const QString& pdf, QSize* page) {
    const QString prefix = pdf + QStringLiteral(".page");
    if (QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                                       QStringLiteral("-singlefile"), pdf, prefix}) != 0)
        return {};
    const QImage image(prefix + QStringLiteral(".png"));
    *page = image.size();
    QRect found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200) found |= QRect(x, y, 1, 1);
    return found;
}

TEST_F(DiagramCommandsTest, PrintFitsTheGraphCentredOnThePage) {
    QTemporaryDir folder;
    // Cancelled set-up: nothing printed.
    act("FilePrint")->trigger();
    printers.pdf = folder.filePath(QStringLiteral("graph.pdf"));
    EXPECT_FALSE(QFile::exists(printers.pdf));
    act("FilePrint")->trigger();
    ASSERT_TRUE(QFile::exists(printers.pdf));
    QSize page;
    const QRect drawn = drawn_area(printers.pdf, &page);
    ASSERT_FALSE(drawn.isEmpty());
    // Customer at (40, 40) and Order at (300, 40), both 100 x 50: a wide graph fills the width
    // between the margins and sits in the middle of the page's height.
    EXPECT_NEAR(drawn.center().y(), page.height() / 2.0, 20) << page.height();
    EXPECT_NEAR(drawn.center().x(), page.width() / 2.0, 20) << page.width();
    EXPECT_GT(drawn.width(), page.width() * 0.8);
    EXPECT_NEAR(static_cast<double>(drawn.width()) / drawn.height(), 360.0 / 50.0, 0.6) << "aspect kept";
}

TEST_F(DiagramCommandsTest, ExportAsksForAPictureFileAndBeforeReplacingOne) {
    QTemporaryDir folder;
    const QString emf = folder.filePath(QStringLiteral("shop.emf")), svg = folder.filePath(QStringLiteral("shop.svg"));
    dialogs.save_files = {emf, svg, svg, QString()};
    act("FileExport")->trigger();
    ASSERT_EQ(dialogs.save_questions.size(), 1);
    EXPECT_EQ(dialogs.save_questions[0], QStringLiteral("Export As Metafile|emf|Shop.emf"));
    EXPECT_TRUE(dialogs.filters.back().startsWith(QStringLiteral("Enhanced Metafiles (*.emf);;")));
    EXPECT_GT(QFileInfo(emf).size(), 500);
    EXPECT_TRUE(dialogs.asked.isEmpty());

    act("FileExport")->trigger();  // a new SVG file
    EXPECT_TRUE(dialogs.save_questions.back().endsWith(QStringLiteral("|") + emf)) << "the last file is proposed";
    QFile written(svg);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("<svg"));
    written.close();

    // Replacing asks; No keeps the file.
    ASSERT_TRUE(written.open(QIODevice::WriteOnly | QIODevice::Truncate));
    written.write("mine");
    written.close();
    dialogs.answers = {false};
    act("FileExport")->trigger();
    EXPECT_EQ(dialogs.asked.size(), 1);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("mine"));
    written.close();
    act("FileExport")->trigger();  // cancelled
    EXPECT_EQ(dialogs.asked.size(), 1);
}

// The nodes of the graph as drawn now overlap nowhere.
void expect_no_overlaps(const std::vector<GraphNode*>& nodes) {
    for (std::size_t i = 0; i < nodes.size(); ++i)
        for (std::size_t j = i + 1; j < nodes.size(); ++j)
            ASSERT_FALSE(nodes[i]->drawn_bounds().intersects(nodes[j]->drawn_bounds()))
                << nodes[i]->text.toStdString() << " and " << nodes[j]->text.toStdString();
}

TEST_F(DiagramCommandsTest, AutoLayoutSeparatesEveryNodeAndKeepsThePlaces) {
    // 200 objects on one spot, 300 foreign keys between them (a fixed pseudo-random choice).
    for (int i = 0; i < 198; ++i) object(qPrintable(QStringLiteral("T%1").arg(i)), 40, 40);
    unsigned seed = 7;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) % 198; };
    for (int i = 0; i < 299; ++i) {
        const unsigned a = next(), b = next();
        if (a != b) foreign(qPrintable(QStringLiteral("T%1").arg(a)), qPrintable(QStringLiteral("T%1").arg(b)));
    }
    for (const bool columns : {false, true}) {
        form.SetShowColumns(columns, false);
        open();
        act("AutoLayout")->trigger();
        EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
        expect_no_overlaps(nodes());
        // Stored in the objects: reopened, the picture is the same.
        std::vector<QRectF> arranged;
        for (GraphNode* n : nodes()) arranged.push_back(n->bounds());
        for (GraphNode* n : nodes()) {
            const Entity o = velmora::diagram::entity_of(n);
            EXPECT_EQ(QRectF(get(o, dot_SysObject, "Diagram_Left").toInt(), get(o, dot_SysObject, "Diagram_Top").toInt(),
                             get(o, dot_SysObject, "Diagram_Width").toInt(), get(o, dot_SysObject, "Diagram_Height").toInt()),
                      n->bounds());
        }
        open();
        std::vector<QRectF> reopened;
        for (GraphNode* n : nodes()) reopened.push_back(n->bounds());
        EXPECT_EQ(reopened, arranged) << "columns " << columns;
    }
    // Two selected nodes are arranged alone; the others stay.
    form.SetShowColumns(false, false);
    open();
    std::vector<QRectF> before;
    for (GraphNode* n : nodes()) before.push_back(n->bounds());
    select({nodes()[0], nodes()[1]});
    act("AutoLayout")->trigger();
    for (std::size_t i = 2; i < nodes().size(); ++i) EXPECT_EQ(nodes()[i]->bounds(), before[i]);
    expect_no_overlaps(nodes());
}

// The example model laid out in either view, saved and opened again: the same picture, and in
// the columns view (larger nodes) still no node over another.
TEST_F(DiagramCommandsTest, TheExampleModelLaidOutIsKeptInItsFile) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("example.vmd"));
    app.LoadFromFile(QStringLiteral(EXAMPLE_MODEL));
    const auto open_example = [this] {
        const EntityList list = velmora::app::top_level_list(app.DataManager.get(), dot_SysModel);
        form.OpenModel(static_cast<ISysModel*>(kind_access(dot_SysModel).item(list.get(), 0).get()), app);
    };
    for (const bool columns : {true, false}) {
        form.SetShowColumns(columns, false);
        open_example();
        ASSERT_GE(nodes().size(), 5u);
        act("AutoLayout")->trigger();
        EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
        expect_no_overlaps(nodes());
        std::vector<QRectF> arranged;
        for (GraphNode* n : nodes()) arranged.push_back(n->bounds());
        app.SaveToFile(file);
        app.LoadFromFile(file);
        open_example();
        std::vector<QRectF> reopened;
        for (GraphNode* n : nodes()) reopened.push_back(n->bounds());
        EXPECT_EQ(reopened, arranged) << "columns " << columns;
        expect_no_overlaps(nodes());
    }
}

}  // namespace
}  // namespace velmora::testing
