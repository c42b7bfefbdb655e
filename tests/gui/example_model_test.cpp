// The example model shipped with the program: it opens, and every strategy's template
// expands through the mapping engine into the code it is meant to produce.
#include <QFile>

#include "app/com_text.h"
#include "app/identifiers.h"
#include "components/mapengine/mapengine.h"
#include "tests/gui/gui_test.h"

namespace velmora::testing {
namespace {

// Loads the example model once per test and fetches its four top-level lists, which the tests
// search for strategies, models, map rules and templates.
class ExampleModelTest : public GuiTest {
protected:
    // Registers the three component libraries once for the whole suite.
    static void SetUpTestSuite() { register_libraries({TABULON_LIBRARY, STORAGE_LIBRARY, MAPENGINE_LIBRARY}); }

    // Calls one getter of the data manager through a member pointer and wraps the returned list.
    // The HRESULT goes through check before the list is used.
    template <class List, HRESULT (STDMETHODCALLTYPE ITabulonManager::*Get)(List**)>
    static EntityList top(velmora::app::TModelApplication& app) {
        ComPtr<List> list;
        velmora::com::check((app.DataManager.get()->*Get)(list.out()));
        return EntityList(list.get());
    }
    // A linear search comparing each entity's identifier text with id. It returns an empty Entity
    // when nothing matches.
    static Entity find(const EntityList& list, TObjectType kind, const QVariant& id) {
        const auto& k = kind_access(kind);
        for (LONG i = 0; i < k.count(list.get()); ++i)
            if (Entity e = k.item(list.get(), i); k.identifier_of(e.get()) == id.toString()) return e;
        return {};
    }
    // The first entity of the list whose property holds value.
    static Entity named(const EntityList& list, TObjectType kind, const char* property, const QString& value) {
        const auto& k = kind_access(kind);
        for (LONG i = 0; i < k.count(list.get()); ++i)
            if (Entity e = k.item(list.get(), i); get(e, kind, property).toString() == value) return e;
        return {};
    }
    void SetUp() override {
        GuiTest::SetUp();
        // Each test starts from a fresh load of the example model file.
        app.LoadFromFile(QStringLiteral(EXAMPLE_MODEL));
        groups = top<ISysStrategyGrpList, &ITabulonManager::get_SysStrategyGrpList>(app);
        models = top<ISysModelList, &ITabulonManager::get_SysModelList>(app);
        rules = top<ISysMapRuleList, &ITabulonManager::get_SysMapRuleList>(app);
        templates = top<ISysTemplateList, &ITabulonManager::get_SysTemplateList>(app);
    }

    velmora::app::TModelApplication app;
    EntityList groups, models, rules, templates;
};

// Each of the seven strategies in the first group is resolved to its model, rule and template, and
// run through the mapping engine. The joined outputs must contain a set of expected fragments.
TEST_F(ExampleModelTest, EveryStrategyOfTheWholeGroupExpands) {
    ASSERT_EQ(kind_access(dot_SysStrategyGrp).count(groups.get()), 8);
    const Entity all = kind_access(dot_SysStrategyGrp).item(groups.get(), 0);
    ASSERT_EQ(get(all, dot_SysStrategyGrp, "Name").toString(), QString::fromUtf16(u"全部"));
    const EntityList strategies = kind_access(dot_SysStrategyGrp).child_list(all.get(), dot_SysStrategy);
    ASSERT_EQ(kind_access(dot_SysStrategy).count(strategies.get()), 7);

    // One engine serves every strategy. Rule, model and template text are set again before each
    // run.
    auto engine = make<IModelMap>(velmora::mapengine::CLSID_ModelMap);
    QStringList outputs;
    for (LONG s = 0; s < 7; ++s) {
        const Entity strategy = kind_access(dot_SysStrategy).item(strategies.get(), s);
        const Entity model = find(models, dot_SysModel, get(strategy, dot_SysStrategy, "SysModelID"));
        const Entity rule = find(rules, dot_SysMapRule, get(strategy, dot_SysStrategy, "SysMapRuleID"));
        const Entity tmpl = find(templates, dot_SysTemplate, get(strategy, dot_SysStrategy, "SysTemplateID"));
        ASSERT_TRUE(model && rule && tmpl) << s;
        ASSERT_EQ(engine->SetMapRule(static_cast<ISysMapRule*>(rule.get())), S_OK);
        ASSERT_EQ(engine->SetModel(static_cast<ISysModel*>(model.get())), S_OK);
        const QString text = get(tmpl, dot_SysTemplate, "Template").toString();
        // A '*' in the strategy's path makes the template run once per object of the model, with
        // "[*]" replaced by that object's name. Otherwise it runs once.
        const bool per_object = get(strategy, dot_SysStrategy, "Path").toString().contains(QLatin1Char('*'));
        const EntityList objects = kind_access(dot_SysModel).child_list(model.get(), dot_SysObject);
        const LONG runs = per_object ? kind_access(dot_SysObject).count(objects.get()) : 1;
        for (LONG o = 0; o < runs; ++o) {
            QString expanded = text;
            if (per_object)
                expanded.replace(QStringLiteral("[*]"),
                                 get(kind_access(dot_SysObject).item(objects.get(), o), dot_SysObject, "ObjectName").toString());
            ASSERT_EQ(engine->SetTemplateText(velmora::app::to_bstr(expanded).get()), S_OK);
            const HRESULT hr = engine->RunMapping();
            Bstr error, result;
            // The error text is read before the assertion, so a failing run reports which template
            // failed and why.
            engine->GetErrorText(error.out());
            ASSERT_EQ(hr, S_OK) << get(tmpl, dot_SysTemplate, "Name").toString().toStdString() << ": "
                                << velmora::app::to_qstring(error).toStdString();
            engine->GetResultText(result.out());
            outputs.append(velmora::app::to_qstring(result));
        }
    }
    const QString all_text = outputs.join(QStringLiteral("\n=====\n"));
    // Fragments from different strategies' outputs, searched in the joined text, since any output
    // may hold each one.
    for (const char* expected :
         {"public class OrderLine", "public decimal UnitPrice { get; set; }", "public List<OrderLine> OrderLines",
          "private java.math.BigDecimal unitPrice;", "export interface OrderLine {", "import { Order } from \"./Order\";",
          "class OrderLine:", "    unit_price: Decimal", "CREATE TABLE \"OrderLine\" (",
          "\"Name\" varchar(100),", "PRIMARY KEY (\"OrderId\", \"LineNo\")",
          "FOREIGN KEY (\"CustomerId\")\n    REFERENCES \"Customer\" (\"CustomerId\");", "-- Generated by Velmora",
          "CREATE TABLE `OrderLine` (", "FOREIGN KEY (\"ProductId\") REFERENCES \"Product\" (\"ProductId\")\n);"})
        EXPECT_TRUE(all_text.contains(QString::fromLatin1(expected))) << expected;
    // The expected count is three strategies run over five objects each plus four single runs: 19
    // outputs.
    EXPECT_EQ(outputs.size(), 5 + 5 + 5 + 1 + 1 + 1 + 1);
}

// A table without a primary key (an imported view, or a log table) gets no empty key clause,
// which PostgreSQL refuses, and its last column no comma.
TEST_F(ExampleModelTest, TheDdlOfATableWithoutAKeyHasNoKeyClause) {
    // The AuditLog object is added to the first model with two properties and none marked as
    // primary.
    const Entity model = kind_access(dot_SysModel).item(models.get(), 0);
    const EntityList objects = kind_access(dot_SysModel).child_list(model.get(), dot_SysObject);
    const Entity log = add(objects, dot_SysObject, QStringLiteral("{O-LOG}"), "ObjectName", QStringLiteral("AuditLog"));
    const EntityList properties = kind_access(dot_SysObject).child_list(log.get(), dot_SysProperty);
    for (const char* name : {"At", "Note"}) {
        const Entity p = add(properties, dot_SysProperty, velmora::app::NewGuidText(), "PropertyName", QString::fromLatin1(name));
        set(p, dot_SysProperty, "PropertyType", 3);
    }
    // The template and the rule are found by name, and the test stops if either is missing.
    const Entity ddl = named(templates, dot_SysTemplate, "Name", QString::fromUtf16(u"PostgreSQL 建表脚本"));
    const Entity rule = named(rules, dot_SysMapRule, "Name", QStringLiteral("PostgreSQL"));
    ASSERT_TRUE(ddl && rule);
    auto engine = make<IModelMap>(velmora::mapengine::CLSID_ModelMap);
    ASSERT_EQ(engine->SetMapRule(static_cast<ISysMapRule*>(rule.get())), S_OK);
    ASSERT_EQ(engine->SetModel(static_cast<ISysModel*>(model.get())), S_OK);
    ASSERT_EQ(engine->SetTemplateText(velmora::app::to_bstr(get(ddl, dot_SysTemplate, "Template").toString()).get()), S_OK);
    ASSERT_EQ(engine->RunMapping(), S_OK);
    Bstr result;
    engine->GetResultText(result.out());
    const QString sql = velmora::app::to_qstring(result);
    // The exact text shows no comma after the last column and the table closed at once, with no
    // key clause.
    EXPECT_TRUE(sql.contains(QStringLiteral("CREATE TABLE \"AuditLog\" (\n    \"At\" integer,\n    \"Note\" integer\n);")))
        << sql.toStdString();
    EXPECT_FALSE(sql.contains(QStringLiteral("PRIMARY KEY ()")));
    // Tables that do have keys still get their key clause from the same run.
    EXPECT_TRUE(sql.contains(QStringLiteral("PRIMARY KEY (\"OrderId\", \"LineNo\")")));
}

}  // namespace
}  // namespace velmora::testing
