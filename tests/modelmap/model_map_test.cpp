// The mapping engine as the generation driver uses it: created by class identifier, driven
// through its vtable positions, reading a model and a map rule of the data store.
#include <string>
#include <vector>

#include "components/mapengine/mapengine.h"
#include "platform/com/ansi_text.h"
#include "tests/support/component_test.h"

namespace velmora::testing {
namespace {

// Wraps a UTF-16 view in an owning Bstr. Callers pass text(...).get() straight into a setter, and
// the temporary lives until the end of that full expression, so the BSTR stays valid for the call.
Bstr text(std::u16string_view s) { return Bstr(s); }

class ModelMapTest : public ComponentTest {
protected:
    // Both libraries are registered once for the suite, before any SetUp creates the manager or
    // the engine by class identifier.
    static void SetUpTestSuite() { register_libraries({TABULON_LIBRARY, MAPENGINE_LIBRARY}); }

    // A model with Customer(Id, FullName) and Order(Id, CustomerId), a foreign key
    // Order -> Customer, and a rule with a C# map and a Java map.
    void SetUp() override {
        // The model, its objects, the foreign row and the rule are all made through lists reached
        // from this manager. Later tests reach it again for stored templates and further rules.
        manager_ = make<ITabulonManager>(tabulon::CLSID_TabulonManager);
        ComPtr<ISysModelList> models;
        manager_->get_SysModelList(models.out());
        models->New(model_.out());
        model_->put_SysModelName(text(u"Shop").get());
        ComPtr<ISysObjectList> objects;
        model_->get_SysObjectList(objects.out());
        // Each table is a name with (column, type code) pairs. The codes are the keys the rule's
        // type maps look up below, so FullName's 202 meets the 202 entry of the CSharp map.
        const std::pair<std::u16string, std::vector<std::pair<std::u16string, LONG>>> tables[] = {
            {u"Customer", {{u"Id", 3}, {u"FullName", 202}}},
            {u"Order", {{u"Id", 3}, {u"CustomerId", 3}}},
        };
        for (const auto& [name, columns] : tables) {
            ComPtr<ISysObject> o;
            objects->New(o.out());
            o->put_ObjectName(text(name).get());
            ComPtr<ISysPropertyList> properties;
            o->get_SysPropertyList(properties.out());
            for (const auto& [column, type] : columns) {
                ComPtr<ISysProperty> p;
                properties->New(p.out());
                p->put_PropertyName(text(column).get());
                p->put_PropertyType(type);
                // Only a column named Id is marked primary, which is why each object's primary
                // list in the templates holds just Id.
                p->put_IsPrimary(column == u"Id" ? VARIANT_TRUE : VARIANT_FALSE);
            }
        }
        ComPtr<ISysForeignList> foreigns;
        model_->get_SysForeignList(foreigns.out());
        ComPtr<ISysForeign> f;
        foreigns->New(f.out());
        f->put_ForeignObject(text(u"Order").get());
        f->put_ForeignKey(text(u"CustomerId").get());
        // The primary side is given in lower case and no PrimaryKey is set. The relations test
        // still expects CustomerId->Customer, so object names are matched without regard to case.
        f->put_PrimaryObject(text(u"customer").get());

        ComPtr<ISysMapRuleList> rules;
        manager_->get_SysMapRuleList(rules.out());
        rules->New(rule_.out());
        rule_->put_Name(text(u"csharp").get());
        rule_->put_CommentStart(text(u"//").get());
        ComPtr<ISysPropertyMapList> maps;
        rule_->get_SysPropertyMapList(maps.out());
        // CSharp lists code 3 twice. The Java map has no entry for 202, so mapping FullName
        // through Java yields empty text in the relations test.
        const std::pair<std::u16string, std::vector<std::pair<LONG, std::u16string>>> entries[] = {
            {u"CSharp", {{3, u"int"}, {202, u"string"}, {3, u"long"}}},
            {u"Java", {{3, u"Integer"}}},
        };
        for (const auto& [name, types] : entries) {
            ComPtr<ISysPropertyMap> map;
            maps->New(map.out());
            map->put_MapName(text(name).get());
            ComPtr<ISysPropertyTypeList> list;
            map->get_SysPropertyTypeList(list.out());
            for (const auto& [code, value] : types) {
                ComPtr<ISysPropertyType> t;
                list->New(t.out());
                t->put_PropertyType(code);
                t->put_MapValue(text(value).get());
            }
        }
        // The engine is created last and holds no rule, model or template until a test sets them.
        engine_ = make<IModelMap>(velmora::mapengine::CLSID_ModelMap);
    }

    // Sets rule, model and template on every call, so each run reads their current values. EXPECT
    // rather than ASSERT lets a failed run still return its result, with the engine's error text
    // in the failure message.
    std::u16string run(std::u16string_view template_text) {
        engine_->SetMapRule(rule_.get());
        engine_->SetModel(model_.get());
        engine_->SetTemplateText(text(template_text).get());
        EXPECT_EQ(engine_->RunMapping(), S_OK) << error();
        Bstr result;
        engine_->GetResultText(result.out());
        return result.str();
    }
    // The error text comes back as UTF-16 and is turned into UTF-8 so gtest can print it and
    // compare it with narrow message literals.
    std::string error() {
        Bstr e;
        engine_->GetErrorText(e.out());
        return velmora::com::to_utf8(e.view());
    }

    ComPtr<ITabulonManager> manager_;
    ComPtr<ISysModel> model_;
    ComPtr<ISysMapRule> rule_;
    ComPtr<IModelMap> engine_;
};

// The positions the generation driver calls: 8 SetMapRule, 10 SetModel, 12 SetTemplateText,
// 13 GetResultText, 16 SetEngineOption, 17 RunMapping.
TEST_F(ModelMapTest, DrivenThroughTheVtablePositionsOfThePerObjectRun) {
    using SetPointer = HRESULT (*)(void*, void*);
    using SetText = HRESULT (*)(void*, BSTR);
    using GetText = HRESULT (*)(void*, BSTR*);
    using SetLong = HRESULT (*)(void*, LONG);
    using RunCall = HRESULT (*)(void*);
    // The first word of the COM object points to its function table. Each slot is then called as a
    // free function that takes the object as its first argument.
    void* self = engine_.get();
    void** slots = *static_cast<void***>(self);
    ASSERT_EQ(reinterpret_cast<SetPointer>(slots[8])(self, rule_.get()), S_OK);
    // The [*] marker is replaced by each object's name before every run, so this first setting
    // only gives the engine some template while the model and option are set.
    const std::u16string per_object = u"{% set o = object(\"[*]\") %}{{ comment(o.ObjectName) }}\n"
                                      u"class {{ o.ObjectName | pascal }} {\n"
                                      u"{% for p in o.properties %}\n"
                                      u"    {{ p.type }} {{ p.PropertyName | camel }};\n"
                                      u"{% endfor %}\n"
                                      u"}\n";
    ASSERT_EQ(reinterpret_cast<SetText>(slots[12])(self, text(per_object).get()), S_OK);
    ASSERT_EQ(reinterpret_cast<SetPointer>(slots[10])(self, model_.get()), S_OK);
    ASSERT_EQ(reinterpret_cast<SetLong>(slots[16])(self, 0), S_OK);
    std::u16string all;
    // For each object, the filled template replaces the old one through slot 12, slot 17 runs it,
    // slot 13 reads the text, and the results are concatenated. For example, pascal keeps Customer
    // and camel turns FullName into fullName.
    for (std::u16string name : {u"Customer", u"Order"}) {
        std::u16string t = per_object;
        // per_object must hold "[*]" for this to substitute the name; 3 is the marker's length.
        t.replace(t.find(u"[*]"), 3, name);
        ASSERT_EQ(reinterpret_cast<SetText>(slots[12])(self, text(t).get()), S_OK);
        ASSERT_EQ(reinterpret_cast<RunCall>(slots[17])(self), S_OK) << error();
        Bstr result;
        ASSERT_EQ(reinterpret_cast<GetText>(slots[13])(self, result.out()), S_OK);
        all += result.view();
    }
    // The first entry of the first map wins: code 3 is "int", not "long".
    EXPECT_EQ(all, u"// Customer\nclass Customer {\n    int id;\n    string fullName;\n}\n"
                   u"// Order\nclass Order {\n    int id;\n    int customerId;\n}\n");
}

TEST_F(ModelMapTest, ModelRelationsAndTypeMaps) {
    // Traced against SetUp: the one foreign row gives Customer one referencing row, so length is
    // 1. p.type comes from the CSharp map (int, string), while map('Java') gives Integer for Id
    // and nothing for FullName. The maps report 3 and 1 type entries.
    EXPECT_EQ(run(u"{{ model.SysModelName }}: {% for o in model.objects %}{{ o.ObjectName }}[{{ o.primary | join(',') }}] {% endfor %}"
                  u"| {% for f in object('Order').foreigns %}{{ f.ForeignKey }}->{{ f.primary_object.ObjectName }}{% endfor %}"
                  u" | {{ object('Customer').referenced_by | length }}"
                  u" | {% for p in object('Customer').properties %}{{ p | map('Java') }}/{{ p.type }}/{{ p.object }} {% endfor %}"
                  u"| {% for m in rule.maps %}{{ m.MapName }}:{{ m.types | length }} {% endfor %}"),
              u"Shop: Customer[Id] Order[Id] | CustomerId->Customer | 1 | Integer/int/Customer /string/Customer | CSharp:3 Java:1 ");
}

// Imports record a key over several columns as one foreign row per column pair, in key order;
// keys put the runs of rows back together.
TEST_F(ModelMapTest, KeysGroupTheForeignRowsOfEachKey) {
    // One foreign row as an import stores it: child object and column, parent object and column.
    struct Row {
        std::u16string child, child_column, parent, parent_column;
    };
    struct Case {
        const char* what;
        std::vector<Row> rows;
        std::u16string keys;
    };
    // Rows of one child/parent pair join a key until a column repeats on either side or the
    // parent's primary key is already covered. In the third case X/x and P/p compare equal, so the
    // second row repeats P and starts a new key.
    const Case cases[] = {
        {"one column", {{u"Order", u"CustomerId", u"Customer", u"Id"}}, u"Order(CustomerId)->Customer(Id) "},
        {"two columns in key order",
         {{u"Order", u"A", u"X", u"P"}, {u"Order", u"B", u"X", u"Q"}},
         u"Order(A,B)->X(P,Q) "},
        {"a referenced column again starts a key",
         {{u"Order", u"A", u"X", u"P"}, {u"Order", u"B", u"x", u"p"}},
         u"Order(A)->X(P) Order(B)->x(p) "},
        {"a referencing column again starts a key",
         {{u"Order", u"A", u"X", u"P"}, {u"Order", u"A", u"X", u"Q"}},
         u"Order(A)->X(P) Order(A)->X(Q) "},
        {"the referenced primary key covered starts a key",
         {{u"Order", u"A", u"Customer", u"Id"}, {u"Order", u"B", u"Customer", u"FullName"}},
         u"Order(A)->Customer(Id) Order(B)->Customer(FullName) "},
        {"another pair of objects starts a key",
         {{u"Order", u"A", u"X", u"P"}, {u"Ship", u"B", u"X", u"Q"}, {u"Ship", u"C", u"Y", u"R"}},
         u"Order(A)->X(P) Ship(B)->X(Q) Ship(C)->Y(R) "},
    };
    ComPtr<ISysForeignList> foreigns;
    model_->get_SysForeignList(foreigns.out());
    for (const Case& c : cases) {
        // Clearing also drops the SetUp foreign row, so each case sees only its own rows.
        foreigns->Clear();
        for (const Row& r : c.rows) {
            ComPtr<ISysForeign> f;
            foreigns->New(f.out());
            f->put_ForeignObject(text(r.child).get());
            f->put_ForeignKey(text(r.child_column).get());
            f->put_PrimaryObject(text(r.parent).get());
            f->put_PrimaryKey(text(r.parent_column).get());
        }
        // k.columns are the foreign rows of one key; joined they show their ForeignKey, and
        // map(attribute='PrimaryKey') gives the parent columns.
        EXPECT_EQ(run(u"{% for k in model.keys %}{{ k.ForeignObject }}({{ k.columns | join(',') }})->{{ k.PrimaryObject }}"
                      u"({{ k.columns | map(attribute='PrimaryKey') | join(',') }}) {% endfor %}"),
                  c.keys)
            << c.what;
    }
    // An object's keys are those it refers with; its name splits at the first dot.
    ComPtr<ISysObjectList> objects;
    // After the loop the list still holds the last case's rows, so Order has one key with column
    // A, found under 'order' too.
    model_->get_SysObjectList(objects.out());
    ComPtr<ISysObject> qualified;
    objects->New(qualified.out());
    // The name splits only at its first dot, giving schema sales and table order.2026. A name
    // without a dot has an empty schema, as Order shows.
    qualified->put_ObjectName(text(u"sales.order.2026").get());
    EXPECT_EQ(run(u"{{ object('Order').keys | length }} {{ object('order').keys | join(',') }} "
                  u"[{{ object('Order').schema }}|{{ object('Order').table }}] "
                  u"[{{ object('sales.order.2026').schema }}|{{ object('sales.order.2026').table }}]"),
              u"1 A [|Order] [sales|order.2026]");
}

TEST_F(ModelMapTest, RuleMarkersShapeTheTemplate) {
    // The rule's markers replace the default delimiters: $( ) for expressions and <% %> for
    // statements. Model and Element blocks wrap text that is repeated per object and per property.
    rule_->put_StartTag(text(u"$(").get());
    rule_->put_EndTag(text(u")").get());
    rule_->put_TemplateStartTag(text(u"<%").get());
    rule_->put_TemplateEndTag(text(u"%>").get());
    rule_->put_ModelStart(text(u"<Model>").get());
    rule_->put_ModelEnd(text(u"</Model>").get());
    rule_->put_ElementStart(text(u"<Element>").get());
    rule_->put_ElementEnd(text(u"</Element>").get());
    // Inside an Element block, bare names resolve to the current property; outside it, to the
    // current object. The marker lines and their line breaks drop out of the output, and snake
    // turns FullName into full_name.
    EXPECT_EQ(run(u"<Model>\nCREATE TABLE $(ObjectName | snake) (\n<Element>\n  $(PropertyName | snake)<% if IsPrimary %> KEY<% endif %>\n"
                  u"</Element>\n);\n</Model>\n"),
              u"CREATE TABLE customer (\n  id KEY\n  full_name\n);\nCREATE TABLE order (\n  id KEY\n  customer_id\n);\n");
}

TEST_F(ModelMapTest, TemplateErrorsFailTheRunWithLineAndColumn) {
    // Only the model is set here, so the failure has to come from the template text itself.
    engine_->SetModel(model_.get());
    const std::pair<std::u16string, std::string> cases[] = {
        {u"ok\n{% for o in model.objects %}", "第 2 行，第 1 列: for 块没有结束（应为 endfor）"},
        {u"{{ model.Nothing }}", "第 1 行，第 9 列: 实体没有属性 'Nothing'"},
    };
    for (const auto& [t, message] : cases) {
        engine_->SetTemplateText(text(t).get());
        // A failed run sets three things, checked below: the thread's COM error object, the
        // engine's own error text with the same message, and an empty result.
        EXPECT_TRUE(FAILED(engine_->RunMapping()));
        ComPtr<IErrorInfo> info;
        // GetErrorInfo with the reserved 0 takes the error object that the failed call left on
        // this thread.
        ASSERT_EQ(GetErrorInfo(0, info.out()), S_OK);
        Bstr description;
        info->GetDescription(description.out());
        EXPECT_EQ(velmora::com::to_utf8(description.view()), message);
        EXPECT_EQ(error(), message);
        Bstr result;
        engine_->GetResultText(result.out());
        EXPECT_EQ(result.view(), u"");
    }
    // A good run clears the error.
    EXPECT_EQ(run(u"fine"), u"fine");
    EXPECT_EQ(error(), "");
}

TEST_F(ModelMapTest, SettingTheRuleAndTheModelAgainReadsTheirCurrentValues) {
    EXPECT_EQ(run(u"{{ object('Customer').ObjectName }}"), u"Customer");
    ComPtr<ISysObjectList> objects;
    model_->get_SysObjectList(objects.out());
    ComPtr<ISysObject> first;
    // Item 0 is Customer, the first object SetUp created.
    objects->get_Items(0, first.out());
    first->put_ObjectName(text(u"Client").get());
    rule_->put_StartTag(text(u"<%=").get());
    rule_->put_EndTag(text(u"%>").get());
    rule_->put_CommentStart(text(u"#").get());
    // The same engine, the same rule and model objects set again: the new values both times.
    EXPECT_EQ(run(u"<%= model.objects[0].ObjectName %> <%= comment('x') %>"), u"Client # x");
    first->put_ObjectName(text(u"Buyer").get());
    EXPECT_EQ(run(u"<%= model.objects[0].ObjectName %>"), u"Buyer");

    // Between two settings (the runs of one per-object strategy) what was read is shared.
    first->put_ObjectName(text(u"Later").get());
    // Rule and model are not set again here, so the run uses what the last run read: Buyer, not
    // Later.
    engine_->SetTemplateText(text(u"<%= model.objects[0].ObjectName %>!").get());
    ASSERT_EQ(engine_->RunMapping(), S_OK) << error();
    Bstr result;
    engine_->GetResultText(result.out());
    EXPECT_EQ(result.view(), u"Buyer!");

    // Another rule for the same model: its maps apply at once.
    ComPtr<ISysMapRuleList> rules;
    manager_->get_SysMapRuleList(rules.out());
    ComPtr<ISysMapRule> other;
    rules->New(other.out());
    // The new rule has no maps and no tags, so the default braces work and p.type is undefined,
    // which default turns into none.
    other->put_CommentStart(text(u"--").get());
    engine_->SetMapRule(other.get());
    engine_->SetTemplateText(text(u"{{ comment(model.objects[0].properties[0].type | default('none')) }}").get());
    ASSERT_EQ(engine_->RunMapping(), S_OK) << error();
    engine_->GetResultText(result.out());
    EXPECT_EQ(result.view(), u"-- none");
}

TEST_F(ModelMapTest, TemplatesIncludeAndImportOthersByName) {
    ComPtr<ISysTemplateList> templates;
    manager_->get_SysTemplateList(templates.out());
    const std::pair<std::u16string, std::u16string> stored[] = {
        {u"lib", u"{% macro field(p) %}{{ p.PropertyName }}:{{ p.type }}{% endmacro %}{% set greeting = 'hi' %}ignored"},
        {u"header", u"// {{ model.SysModelName }}"},
        {u"dup", u"A"},
        {u"dup", u"B"},
        {u"self", u"{% include 'self' %}"},
        {u"bad", u"x\n{{ 1 + }}"},
    };
    for (const auto& [name, body] : stored) {
        ComPtr<ISysTemplate> t;
        templates->New(t.out());
        t->put_Name(text(name).get());
        t->put_Template(text(body).get());
    }
    // Without a source, include is an error with its place.
    engine_->SetTemplateText(text(u"{% include 'header' %}").get());
    // Rule and model are set, so the failure comes only from the include having no template
    // source.
    engine_->SetMapRule(rule_.get());
    engine_->SetModel(model_.get());
    EXPECT_NE(engine_->RunMapping(), S_OK);
    EXPECT_NE(error().find("第 1 行"), std::string::npos) << error();

    // The extended interface is queried from the same engine, and querying back yields the same
    // pointer.
    const ComPtr<IModelMap2> engine2 = engine_.as<IModelMap2>();
    ASSERT_TRUE(engine2);
    EXPECT_EQ(engine2.as<IModelMap>().get(), engine_.get()) << "the extended interface answers for the old one";
    // The manager serves as the template source, which looks templates up by the names stored in
    // its list.
    ASSERT_EQ(engine2->SetTemplateSource(manager_.get()), S_OK);
    // include renders header against the current model. import brings in lib's macro and its
    // top-level variable, while lib's body text is not output.
    EXPECT_EQ(run(u"{% include 'header' %}|{% import 'lib' as m %}{{ m.greeting }} {{ m.field(object('Customer').properties[0]) }}"),
              u"// Shop|hi Id:int");
    EXPECT_EQ(run(u"{% include 'dup' %}"), u"A") << "the first of a name";
    // Each failing template is matched by one fragment: the line of a missing include, the missing
    // name, the self-inclusion, and a fault inside an imported template reported with that
    // template's name and line.
    const std::pair<std::u16string_view, const char*> failing[] = {
        {u"\n{% include 'missing' %}", "第 2 行"}, {u"{% include 'missing' %}", "'missing'"},
        {u"{% include 'self' %}", "包含了它自己"}, {u"{% import 'bad' as b %}", "模板 'bad' 中第 2 行"},
    };
    for (const auto& [template_text, expected] : failing) {
        engine_->SetTemplateText(text(template_text).get());
        EXPECT_NE(engine_->RunMapping(), S_OK);
        EXPECT_NE(error().find(expected), std::string::npos) << error();
    }
}

TEST_F(ModelMapTest, SettingsReadBack) {
    ASSERT_EQ(engine_->SetEngineOption(0), S_OK);
    // Starting at -1 shows that GetEngineOption actually wrote the 0.
    LONG option = -1;
    engine_->GetEngineOption(&option);
    EXPECT_EQ(option, 0);
    engine_->SetModel(model_.get());
    engine_->SetMapRule(rule_.get());
    engine_->SetTemplateText(text(u"t").get());
    ComPtr<ISysModel> m;
    ComPtr<ISysMapRule> r;
    Bstr t;
    engine_->GetModel(m.out());
    engine_->GetMapRule(r.out());
    engine_->GetTemplateText(t.out());
    // The getters hand back the very objects that were set, compared by pointer.
    EXPECT_EQ(m.get(), model_.get());
    EXPECT_EQ(r.get(), rule_.get());
    EXPECT_EQ(t.view(), u"t");
}

}  // namespace
}  // namespace velmora::testing
