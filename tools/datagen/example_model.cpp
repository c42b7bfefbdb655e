/*
 * Fills a data manager with example content. It always adds field type definitions, plus a type
 * mapping rule and a code template for each of seven target languages. For the Whole variant it
 * also adds an order-management model (five objects with their properties and four foreign keys)
 * and strategy groups that tie each rule and template to that model. Static tables describe the
 * objects, foreign keys and rules. add creates each entity through kind_access with a fresh
 * identifier, and each child records its parent's identifier. Templates are read from files in the
 * given directory; a missing file throws and stops the build.
 */
#include "tools/datagen/example_model.h"

#include <stdexcept>
#include <vector>

#include <QDir>
#include <QFile>

#include "app/identifiers.h"
#include "platform/com/error.h"
#include "platform/vocabulary/field_types.h"

namespace velmora::datagen {

using velmora::app::Entity;
using velmora::app::EntityList;
using velmora::app::kind_access;

namespace {

// One property write: the property's name as kind_access knows it, and the value stored in it.
struct Value {
    const char* property;
    QVariant value;
};

// A new entity at the end of the list with a new identifier and the given values.
Entity add(const EntityList& list, TObjectType kind, std::initializer_list<Value> values) {
    // The entity is appended through the kind's accessor. The new identifier is written first,
    // then each value, by property name, in the order listed.
    const auto& k = kind_access(kind);
    Entity e = k.add_new(list.get());
    k.identifier().write(e.get(), velmora::app::NewGuidText());
    for (const Value& v : values) k.property(QString::fromLatin1(v.property)).write(e.get(), v.value);
    return e;
}

// Reads back the identifier add wrote. Children store it, e.g. as SysObjectID or SysModelID, to
// point at their parent.
QVariant id_of(TObjectType kind, const Entity& e) { return kind_access(kind).identifier_of(e.get()); }

// The manager's top-level list of one kind, chosen at compile time by the getter member pointer; a
// failing getter throws through check.
template <class List, HRESULT (STDMETHODCALLTYPE ITabulonManager::*Get)(List**)>
EntityList top(velmora::app::TModelApplication& app) {
    velmora::com::ComPtr<List> list;
    velmora::com::check((app.DataManager.get()->*Get)(list.out()));
    return EntityList(list.get());
}

QString read_template(const QString& dir, const char* file) {
    QFile f(QDir(dir).absoluteFilePath(QString::fromLatin1(file)));
    // Throws runtime_error naming the full path when the file cannot be opened; the contents are
    // decoded as UTF-8.
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read template " + f.fileName().toStdString());
    return QString::fromUtf8(f.readAll());
}

// Field type codes used by the example.
using velmora::field_type::kBoolean, velmora::field_type::kCurrency, velmora::field_type::kDate,
    velmora::field_type::kDateTime, velmora::field_type::kInteger, velmora::field_type::kMemo;
// The example's text properties use the wide string code; kText below groups it with code 1, so
// both get the language's text type.
constexpr int kString = velmora::field_type::kWideString;

struct PropertyRow {
    const char* name;
    int type;
    int size;
    bool primary;
    // The property's display name in the model.
    const char16_t* shown;
};
struct ObjectRow {
    const char* name;
    const char16_t* shown;
    const char16_t* description;
    // Written to Diagram_Left and Diagram_Top, the object's place on the diagram.
    int left, top;
    std::vector<PropertyRow> properties;
};

// A text column shows as many characters as it holds, as an imported one does.
int display_width(const PropertyRow& p) {
    if (p.type == kString) return p.size;
    return p.size > 0 && p.size < 40 ? p.size : 20;
}

const std::vector<ObjectRow>& objects() {
    static const std::vector<ObjectRow> list = {
        {"Category", u"商品类别", u"A group of products shown together in the catalogue.", 40, 40,
         {{"CategoryId", kInteger, 4, true, u"类别编号"},
          {"Name", kString, 50, false, u"名称"},
          {"Description", kMemo, 0, false, u"说明"}}},
        {"Product", u"商品", u"Something the shop sells.", 300, 40,
         {{"ProductId", kInteger, 4, true, u"商品编号"},
          {"CategoryId", kInteger, 4, false, u"类别编号"},
          {"Name", kString, 100, false, u"名称"},
          {"UnitPrice", kCurrency, 8, false, u"单价"},
          {"Discontinued", kBoolean, 1, false, u"已停售"},
          {"CreatedAt", kDateTime, 8, false, u"创建时间"}}},
        {"Customer", u"客户", u"A person or company that places orders.", 40, 260,
         {{"CustomerId", kInteger, 4, true, u"客户编号"},
          {"Name", kString, 100, false, u"名称"},
          {"Email", kString, 200, false, u"电子邮件"},
          {"Phone", kString, 30, false, u"电话"},
          {"CreatedAt", kDateTime, 8, false, u"创建时间"}}},
        {"Order", u"订单", u"A customer's order.", 300, 260,
         {{"OrderId", kInteger, 4, true, u"订单编号"},
          {"CustomerId", kInteger, 4, false, u"客户编号"},
          {"OrderDate", kDate, 8, false, u"下单日期"},
          {"Status", kString, 20, false, u"状态"},
          {"Total", kCurrency, 8, false, u"合计"}}},
        {"OrderLine", u"订单明细", u"One product on an order, with its quantity and price.", 560, 150,
         {{"OrderId", kInteger, 4, true, u"订单编号"},
          {"LineNo", kInteger, 4, true, u"行号"},
          {"ProductId", kInteger, 4, false, u"商品编号"},
          {"Quantity", kInteger, 4, false, u"数量"},
          {"UnitPrice", kCurrency, 8, false, u"单价"}}},
    };
    return list;
}

// A foreign key from the child object's key property to the parent object's key property, all
// named by text rather than by identifier.
struct ForeignRow {
    const char* child;
    const char* key;
    const char* parent;
    const char* parent_key;
};
const ForeignRow kForeigns[] = {
    {"Product", "CategoryId", "Category", "CategoryId"},
    {"Order", "CustomerId", "Customer", "CustomerId"},
    {"OrderLine", "OrderId", "Order", "OrderId"},
    {"OrderLine", "ProductId", "Product", "ProductId"},
};

// Target type names by field type code, per language.
struct TypeName {
    // A field type code, as stored in PropertyType.
    int code;
    const char* name;
};
struct RuleRow {
    // Each row yields one map rule, one property map named map_name, one type entry per element of
    // types, one template read from template_file, and, for the Whole example, one strategy group
    // named group.
    const char16_t* name;
    const char* map_name;
    const char* comment_start;
    const char* comment_end;
    const char* template_file;
    const char16_t* template_name;
    const char16_t* group;
    const char* path;  // "*" (or "{*|filters}") makes one file per object
    std::vector<TypeName> types;
};

// Field type codes an import gives (see the schema import), by what they hold.
constexpr int kText[] = {1, kString}, kLongText[] = {kMemo, 18, 32, 33, 34}, kBytes[] = {12, 13, 15, 17},
              kSmall[] = {2, 4};

// A language's type names: one per group of codes, then single codes.
std::vector<TypeName> types(const char* text, const char* long_text, const char* bytes, const char* small,
                            std::initializer_list<TypeName> others) {
    // The entries come in this order: each grouped code with the group's name, then the language's
    // single codes. This is also the order in which property types are added.
    std::vector<TypeName> out;
    for (int c : kText) out.push_back({c, text});
    for (int c : kLongText) out.push_back({c, long_text});
    for (int c : kBytes) out.push_back({c, bytes});
    for (int c : kSmall) out.push_back({c, small});
    out.insert(out.end(), others);
    return out;
}

// One row per target language. comment_end is empty in every row, and each language's name also
// serves as the map rule's Name.
const std::vector<RuleRow>& rules() {
    static const std::vector<RuleRow> list = {
        {u"C#", "CSharp", "//", "", "csharp_class.tmpl", u"C# 实体类", u"C# 实体类", "csharp\\{*|pascal}.cs",
         types("string", "string", "byte[]", "short",
               {{23, "string"}, {kInteger, "int"}, {14, "int"}, {25, "long"}, {kBoolean, "bool"}, {6, "double"}, {kCurrency, "decimal"},
                {8, "decimal"}, {37, "decimal"}, {kDate, "DateTime"}, {10, "TimeSpan"}, {kDateTime, "DateTime"},
                {36, "DateTime"}, {35, "Guid"}})},
        {u"Java", "Java", "//", "", "java_class.tmpl", u"Java 实体类", u"Java 实体类", "java\\{*|pascal}.java",
         types("String", "String", "byte[]", "Short",
               {{23, "String"}, {kInteger, "Integer"}, {14, "Integer"}, {25, "Long"}, {kBoolean, "Boolean"}, {6, "Double"},
                {kCurrency, "java.math.BigDecimal"}, {8, "java.math.BigDecimal"}, {37, "java.math.BigDecimal"},
                {kDate, "java.time.LocalDate"}, {10, "java.time.LocalTime"}, {kDateTime, "java.time.LocalDateTime"},
                {36, "java.time.LocalDateTime"}, {35, "java.util.UUID"}})},
        {u"TypeScript", "TypeScript", "//", "", "typescript_interface.tmpl", u"TypeScript 接口", u"TypeScript 接口",
         "typescript\\{*|pascal}.ts",
         types("string", "string", "Uint8Array", "number",
               {{23, "string"}, {kInteger, "number"}, {14, "number"}, {25, "number"}, {kBoolean, "boolean"}, {6, "number"},
                {kCurrency, "number"}, {8, "number"}, {37, "number"}, {kDate, "string"}, {10, "string"},
                {kDateTime, "string"}, {36, "string"}, {35, "string"}})},
        {u"Python", "Python", "#", "", "python_dataclasses.tmpl", u"Python 数据类", u"Python 数据类",
         "python\\models.py",
         types("str", "str", "bytes", "int",
               {{23, "str"}, {kInteger, "int"}, {14, "int"}, {25, "int"}, {kBoolean, "bool"}, {6, "float"}, {kCurrency, "Decimal"},
                {8, "Decimal"}, {37, "Decimal"}, {kDate, "date"}, {10, "time"}, {kDateTime, "datetime"},
                {36, "datetime"}, {35, "str"}})},
        // The DDL templates add the length to "varchar" and "char".
        {u"PostgreSQL", "PostgreSQL", "--", "", "postgresql_ddl.tmpl", u"PostgreSQL 建表脚本",
         u"PostgreSQL 建表脚本", "sql\\schema.sql",
         types("varchar", "text", "bytea", "smallint",
               {{23, "char"}, {kInteger, "integer"}, {14, "serial"}, {25, "bigint"}, {kBoolean, "boolean"},
                {6, "double precision"}, {kCurrency, "numeric(18, 2)"}, {8, "numeric"}, {37, "numeric"},
                {kDate, "date"}, {10, "time"}, {kDateTime, "timestamp"}, {36, "timestamp"}, {35, "uuid"}})},
        {u"MariaDB", "MariaDB", "--", "", "mariadb_ddl.tmpl", u"MariaDB 建表脚本", u"MariaDB 建表脚本",
         "sql\\mariadb.sql",
         types("varchar", "longtext", "longblob", "smallint",
               {{23, "char"}, {kInteger, "int"}, {14, "int"}, {25, "bigint"}, {kBoolean, "boolean"}, {6, "double"},
                {kCurrency, "decimal(18, 2)"}, {8, "decimal(38, 10)"}, {37, "decimal(38, 10)"}, {kDate, "date"},
                {10, "time"}, {kDateTime, "datetime"}, {36, "datetime"}, {35, "uuid"}})},
        {u"SQLite", "SQLite", "--", "", "sqlite_ddl.tmpl", u"SQLite 建表脚本", u"SQLite 建表脚本",
         "sql\\sqlite.sql",
         types("varchar", "text", "blob", "smallint",
               {{23, "char"}, {kInteger, "integer"}, {14, "integer"}, {25, "bigint"}, {kBoolean, "bit"},
                {6, "double"}, {kCurrency, "numeric(18, 2)"}, {8, "numeric"}, {37, "numeric"}, {kDate, "date"},
                {10, "time"}, {kDateTime, "timestamp"}, {36, "timestamp"}, {35, "guid"}})},
    };
    return list;
}

// The type definitions added to every example, written as TypeName and TypeValue pairs.
const std::pair<const char*, int> kTypeDefs[] = {
    {"ftString", 1},    {"ftInteger", 3},  {"ftBoolean", 5},  {"ftFloat", 6},     {"ftCurrency", 7},
    {"ftDate", 9},      {"ftDateTime", 11}, {"ftMemo", 16},   {"ftWideString", 24}, {"ftLargeint", 25},
    {"ftGuid", 35},
};

}  // namespace

namespace {

// How the example's objects and links are drawn: white fill, black lines, navy bold Arial.
void set_drawing_style(const Entity& e, TObjectType kind) {
    const auto& k = kind_access(kind);
    // Values are written as the kind stores them: colours as integers, the font's name as text and
    // bold as a flag.
    const std::pair<const char*, QVariant> values[] = {
        {"Diagram_Brush_Color", 0xFFFFFF}, {"Diagram_Pen_Mode", 4},          {"Diagram_Pen_Width", 1},
        {"Diagram_Font_CharSet", 1},       {"Diagram_Font_Color", 0x800000}, {"Diagram_Font_Size", 10},
        {"Diagram_Font_Height", -13},      {"Diagram_Font_Name", QStringLiteral("Arial")},
        {"Diagram_Font_Style_fsBold", true},
    };
    // Objects and foreign keys receive the same properties, through the accessor of their own
    // kind.
    for (const auto& [property, value] : values)
        k.property(QLatin1String(property)).write(e.get(), value);
}

// The order-management model with its objects and foreign keys; gives the model's identifier.
QVariant add_order_model(velmora::app::TModelApplication& app) {
    // The model is added at the end of the manager's top-level model list.
    const EntityList models = top<ISysModelList, &ITabulonManager::get_SysModelList>(app);
    const Entity model = add(models, dot_SysModel,
                             {{"SysModelName", QStringLiteral("OrderManagement")},
                              {"Descript", QString::fromUtf16(u"订单管理示例模型：客户、订单、订单明细、商品和类别")}});
    const QVariant model_id = id_of(dot_SysModel, model);
    // Objects go into the model's own child list, and each also records the model's identifier in
    // SysModelID.
    const EntityList object_list = kind_access(dot_SysModel).child_list(model.get(), dot_SysObject);
    for (const ObjectRow& o : objects()) {
        // The box height grows with the property count, 40 plus 18 per property: Product's six
        // properties give 40 + 108 = 148.
        const Entity object = add(object_list, dot_SysObject,
                                  {{"SysModelID", model_id},
                                   {"ObjectName", QString::fromLatin1(o.name)},
                                   {"DisplayName", QString::fromUtf16(o.shown)},
                                   {"Descript", QString::fromUtf16(o.description)},
                                   {"Diagram_Left", o.left},
                                   {"Diagram_Top", o.top},
                                   {"Diagram_Width", 180},
                                   {"Diagram_Height", 40 + 18 * static_cast<int>(o.properties.size())},
                                   {"Diagram_Align", 2}});
        set_drawing_style(object, dot_SysObject);
        // Properties go into the object's own child list, each also recording its object's
        // identifier in SysObjectID.
        const EntityList properties = kind_access(dot_SysObject).child_list(object.get(), dot_SysProperty);
        for (const PropertyRow& p : o.properties)
            add(properties, dot_SysProperty,
                {{"SysObjectID", id_of(dot_SysObject, object)},
                 {"PropertyName", QString::fromLatin1(p.name)},
                 {"PropertyType", p.type},
                 {"PropertySize", p.size},
                 {"IsPrimary", p.primary},
                 {"DisplayName", QString::fromUtf16(p.shown)},
                 {"DisplayWidth", display_width(p)}});
    }
    // Foreign keys are children of the model and name the child and parent objects and their key
    // properties as text.
    const EntityList foreigns = kind_access(dot_SysModel).child_list(model.get(), dot_SysForeign);
    for (const ForeignRow& f : kForeigns) {
        const Entity foreign = add(foreigns, dot_SysForeign,
            {{"SysModelID", model_id},
             {"ForeignObject", QString::fromLatin1(f.child)},
             {"ForeignKey", QString::fromLatin1(f.key)},
             {"PrimaryObject", QString::fromLatin1(f.parent)},
             {"PrimaryKey", QString::fromLatin1(f.parent_key)}});
        set_drawing_style(foreign, dot_SysForeign);
    }
    // The identifier is returned so that each strategy can record which model it generates from.
    return model_id;
}

}  // namespace

void build_example(velmora::app::TModelApplication& app, const QString& templates_dir, ExampleContents contents) {
    // Any value other than Whole builds only the type definitions, map rules, property maps and
    // templates: no model, groups or strategies.
    const bool whole = contents == ExampleContents::Whole;
    // Left as an empty QVariant when not whole; it is used only by strategies, which are not built
    // in that case.
    const QVariant model_id = whole ? add_order_model(app) : QVariant();
    const EntityList typedefs = top<ISysTypeDefList, &ITabulonManager::get_SysTypeDefList>(app);
    for (const auto& [name, code] : kTypeDefs)
        add(typedefs, dot_SysTypeDef, {{"TypeName", QString::fromLatin1(name)}, {"TypeValue", code}});

    const EntityList map_rules = top<ISysMapRuleList, &ITabulonManager::get_SysMapRuleList>(app);
    const EntityList templates = top<ISysTemplateList, &ITabulonManager::get_SysTemplateList>(app);
    const EntityList groups = top<ISysStrategyGrpList, &ITabulonManager::get_SysStrategyGrpList>(app);
    // The "全部" group is created before the per-language groups, so it comes first in the group
    // list. It is an empty Entity when not whole.
    const Entity all = whole ? add(groups, dot_SysStrategyGrp,
                                   {{"Name", QString::fromUtf16(u"全部")},
                                    {"Descript", QString::fromUtf16(u"生成全部语言的代码和建表脚本")}})
                             : Entity();
    // Every strategy of every language is also added here, so running this one group generates all
    // languages.
    const EntityList all_strategies =
        whole ? kind_access(dot_SysStrategyGrp).child_list(all.get(), dot_SysStrategy) : EntityList();
    // Each rule is created in full (map rule, property map, type entries, template) before the
    // next, so its identifiers are at hand for its strategies.
    for (const RuleRow& r : rules()) {
        const Entity rule = add(map_rules, dot_SysMapRule,
                                {{"Name", QString::fromUtf16(r.name)},
                                 {"CommentStart", QString::fromLatin1(r.comment_start)},
                                 {"CommentEnd", QString::fromLatin1(r.comment_end)},
                                 {"Descript", QString::fromUtf16(r.name) + QString::fromUtf16(u" 的类型映射")}});
        const EntityList maps = kind_access(dot_SysMapRule).child_list(rule.get(), dot_SysPropertyMap);
        // Each rule has exactly one property map, linked to the rule by SysMapRuleID.
        const Entity map = add(maps, dot_SysPropertyMap,
                               {{"SysMapRuleID", id_of(dot_SysMapRule, rule)}, {"MapName", QString::fromLatin1(r.map_name)}});
        const EntityList types = kind_access(dot_SysPropertyMap).child_list(map.get(), dot_SysPropertyType);
        for (const TypeName& t : r.types)
            add(types, dot_SysPropertyType,
                {{"SysPropertyMapID", id_of(dot_SysPropertyMap, map)},
                 {"PropertyType", t.code},
                 {"MapValue", QString::fromLatin1(t.name)}});
        // read_template may throw here. The entities added so far stay in the manager, since
        // nothing removes them.
        const Entity tmpl = add(templates, dot_SysTemplate,
                                {{"Name", QString::fromUtf16(r.template_name)},
                                 {"Template", read_template(templates_dir, r.template_file)},
                                 {"Descript", QString::fromLatin1(r.template_file)}});
        // Without the model there is nothing for a strategy to point at, so groups and strategies
        // are skipped.
        if (!whole) continue;
        // One group per language, named by the rule's group text.
        const Entity group = add(groups, dot_SysStrategyGrp, {{"Name", QString::fromUtf16(r.group)}});
        // Each rule yields two strategies with the same model, rule, template and path: one in its
        // own language group and one in "全部". Comparing the list with all_strategies decides which
        // group's identifier the strategy stores.
        for (const EntityList& strategies :
             {kind_access(dot_SysStrategyGrp).child_list(group.get(), dot_SysStrategy), all_strategies})
            add(strategies, dot_SysStrategy,
                {{"SysStrategyGrpID", id_of(dot_SysStrategyGrp, strategies == all_strategies ? all : group)},
                 {"SysModelID", model_id},
                 {"SysMapRuleID", id_of(dot_SysMapRule, rule)},
                 {"SysTemplateID", id_of(dot_SysTemplate, tmpl)},
                 {"Path", QString::fromLatin1(r.path)}});
    }
}

}  // namespace velmora::datagen
