// The schema import against real databases: SQLite through its ODBC driver and, when the
// test run has one, a PostgreSQL server.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "platform/com/error.h"
#include "reverse/db_access.h"
#include "reverse/diagram_positions.h"
#include "store/list_items.h"
#include "tests/reverse/test_databases.h"
#include "tests/support/component_test.h"

namespace velmora::testing {
namespace {

using velmora::com::check;
using velmora::reverse::TReserveEngineer;

// One imported column as read back from the model: its type code, size, display width and whether
// it belongs to the key.
struct Property {
    std::u16string name;
    LONG type, size, width;
    bool primary;
};

// One imported table or view, with its diagram box, colours and its properties in model order.
struct Object {
    std::u16string name, display_name, model_id;
    LONG left, top, width, height, brush, pen;
    std::vector<Property> properties;
};

// A foreign-key link as stored in the model. The defaulted == lets whole lists be compared.
struct Foreign {
    std::u16string foreign_object, foreign_key, primary_object, primary_key, model_id;
    bool lookup;
    LONG pen;
    bool operator==(const Foreign&) const = default;
};

// Calls a COM getter through a member pointer and passes the status to check, so the tests do not
// test each HRESULT by hand.
template <class Entity, class Value>
Value read(Entity* e, HRESULT (STDMETHODCALLTYPE Entity::*getter)(Value*)) {
    Value v{};
    check((e->*getter)(&v));
    return v;
}

// The same for BSTR getters. The text is copied out of the Bstr before it goes out of scope.
template <class Entity>
std::u16string text(Entity* e, HRESULT (STDMETHODCALLTYPE Entity::*getter)(BSTR*)) {
    Bstr b;
    check((e->*getter)(b.out()));
    return std::u16string(b.view());
}

// Walks the model's object list in list order and reads each object's fields, then its property
// list. Every property must name its own object and show its name as its display name.
std::vector<Object> objects_of(ISysModel* model) {
    ComPtr<ISysObjectList> list;
    check(model->get_SysObjectList(list.out()));
    std::vector<Object> objects;
    tabulon::for_each_item<ISysObject>(list.get(), [&](ISysObject* o) {
        // The initializer order must follow the field order of Object.
        Object object{text(o, &ISysObject::get_ObjectName), text(o, &ISysObject::get_DisplayName),
                      text(o, &ISysObject::get_SysModelID), read(o, &ISysObject::get_Diagram_Left),
                      read(o, &ISysObject::get_Diagram_Top), read(o, &ISysObject::get_Diagram_Width),
                      read(o, &ISysObject::get_Diagram_Height), read(o, &ISysObject::get_Diagram_Brush_Color),
                      read(o, &ISysObject::get_Diagram_Pen_Mode), {}};
        const std::u16string id = text(o, &ISysObject::get_SysObjectID);
        ComPtr<ISysPropertyList> properties;
        check(o->get_SysPropertyList(properties.out()));
        tabulon::for_each_item<ISysProperty>(properties.get(), [&](ISysProperty* p) {
            EXPECT_EQ(text(p, &ISysProperty::get_SysObjectID), id);
            EXPECT_EQ(text(p, &ISysProperty::get_DisplayName), text(p, &ISysProperty::get_PropertyName));
            object.properties.push_back({text(p, &ISysProperty::get_PropertyName),
                                         read(p, &ISysProperty::get_PropertyType),
                                         read(p, &ISysProperty::get_PropertySize),
                                         read(p, &ISysProperty::get_DisplayWidth),
                                         read(p, &ISysProperty::get_IsPrimary) != VARIANT_FALSE});
        });
        objects.push_back(std::move(object));
    });
    return objects;
}

std::vector<Foreign> foreigns_of(ISysModel* model) {
    ComPtr<ISysForeignList> list;
    check(model->get_SysForeignList(list.out()));
    std::vector<Foreign> foreigns;
    // Reads the links in list order, so the expected lists below are order-sensitive.
    tabulon::for_each_item<ISysForeign>(list.get(), [&](ISysForeign* f) {
        foreigns.push_back({text(f, &ISysForeign::get_ForeignObject), text(f, &ISysForeign::get_ForeignKey),
                            text(f, &ISysForeign::get_PrimaryObject), text(f, &ISysForeign::get_PrimaryKey),
                            text(f, &ISysForeign::get_SysModelID),
                            read(f, &ISysForeign::get_IsLookup) != VARIANT_FALSE,
                            read(f, &ISysForeign::get_Diagram_Pen_Mode)});
    });
    return foreigns;
}

// Returns the first object with that name, or null. After a second import only the first copy is
// found.
const Object* find(const std::vector<Object>& objects, std::u16string_view name) {
    const auto it = std::find_if(objects.begin(), objects.end(), [&](const Object& o) { return o.name == name; });
    return it == objects.end() ? nullptr : &*it;
}

// Keeps property order, so tests compare the column order as well as the names.
std::vector<std::u16string> names(const std::vector<Property>& properties, bool primary_only = false) {
    std::vector<std::u16string> out;
    for (const auto& p : properties)
        if (!primary_only || p.primary) out.push_back(p.name);
    return out;
}

using Names = std::vector<std::u16string>;

// Parameterised by database. "postgresql" uses a server if one is configured, and anything else an
// SQLite file.
class ImportSchemaTest : public ComponentTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Registers the type library once, before any test creates the manager.
    static void SetUpTestSuite() { register_libraries({TABULON_LIBRARY}); }

    void SetUp() override {
        if (std::string(GetParam()) == "postgresql") {
            auto postgres = PostgresDatabase::create();
            // Without a configured server the test is skipped and database_ stays empty.
            if (!postgres) GTEST_SKIP() << "no PostgreSQL server given in VELMORA_TEST_POSTGRES";
            postgres_ = postgres.get();
            database_ = std::move(postgres);
        } else {
            database_ = std::make_unique<SqliteDatabase>();
        }
        // Each test starts from the fixture schema and a new model with a fixed id, which every
        // imported object and link must carry.
        database_->create_schema();
        manager_ = make<ITabulonManager>(tabulon::CLSID_TabulonManager);
        ComPtr<ISysModelList> models;
        check(manager_->get_SysModelList(models.out()));
        check(models->New(model_.out()));
        model_id_ = u"{6F1C2A51-0D1E-4C53-9E43-2B1A0F3C7A10}";
        check(model_->put_SysModelID(Bstr(model_id_).get()));
    }

    // Runs one import on a new engineer. LastError is copied out when asked for, whether or not
    // the import succeeded.
    bool import(const std::u16string& connection, std::u16string* error = nullptr) {
        TReserveEngineer engineer;
        engineer.ConnectionString = connection;
        const bool imported = engineer.ImportSchema(model_.get());
        if (error) *error = engineer.LastError;
        return imported;
    }

    std::unique_ptr<TestDatabase> database_;
    // Non-null only in the PostgreSQL run. Tests use it to choose database-specific inputs and
    // expectations.
    PostgresDatabase* postgres_ = nullptr;
    ComPtr<ITabulonManager> manager_;
    ComPtr<ISysModel> model_;
    std::u16string model_id_;
};

TEST_P(ImportSchemaTest, TablesViewsColumnsAndForeignKeysAreAppended) {
    // Fixes the position generator's seed so the first table's position is predictable.
    velmora::reverse::set_random_seed(0);
    ASSERT_TRUE(import(database_->connection()));
    const auto objects = objects_of(model_.get());

    const std::map<std::u16string, Names> kColumns = {
        {u"Customer", {u"ID", u"Name", u"Code"}},
        {u"Invoice", {u"ID", u"CustomerID", u"Created", u"Paid"}},
        {u"Order", {u"ID", u"Note"}},
        {u"Order Line", {u"OrderID", u"Line"}},
        {u"Shipment", {u"ID", u"OrderID", u"Line"}},
        {u"Coded", {u"Code", u"ID"}},
        {u"Unkeyed", {u"Code", u"Other"}},
        {u"Bare", {u"X"}},
        {u"x\"; drop table \"Bare\"; --", {u"V"}},
        {u"Big Invoices", {u"ID", u"CustomerID", u"Created", u"Paid"}},
    };
    // The count is exact, so no object beyond these ten names may come in.
    ASSERT_EQ(objects.size(), kColumns.size());
    for (const auto& [table, columns] : kColumns) {
        const Object* o = find(objects, table);
        ASSERT_NE(o, nullptr) << velmora::com::to_utf8(table);
        EXPECT_EQ(names(o->properties), columns) << velmora::com::to_utf8(table);
        EXPECT_EQ(o->display_name, table);
        EXPECT_EQ(o->model_id, model_id_);
        // Positions are random in 0..499. Size, brush and pen are fixed.
        EXPECT_TRUE(o->left >= 0 && o->left < 500 && o->top >= 0 && o->top < 500);
        EXPECT_EQ(std::vector<LONG>({o->width, o->height, o->brush, o->pen}),
                  std::vector<LONG>({100, 50, 16777215, 4}));
    }
    // The generator starts where it was set: left, then top, for the first table listed.
    EXPECT_EQ(std::pair(objects.front().left, objects.front().top), std::pair(LONG{0}, LONG{15}));

    // Shipment's two-column key to Order Line gives one link per column.
    const std::vector<Foreign> expected = {
        {u"Invoice", u"CustomerID", u"Customer", u"ID", model_id_, false, 4},
        {u"Shipment", u"OrderID", u"Order Line", u"OrderID", model_id_, false, 4},
        {u"Shipment", u"Line", u"Order Line", u"Line", model_id_, false, 4},
    };
    EXPECT_EQ(foreigns_of(model_.get()), expected);
}

// A table's key columns come from its primary key if it has one, otherwise from a unique index. A
// table with neither has none.
TEST_P(ImportSchemaTest, KeyColumnsComeFromThePrimaryKeyBeforeAnyUniqueIndex) {
    ASSERT_TRUE(import(database_->connection()));
    const auto objects = objects_of(model_.get());
    const std::pair<std::u16string, Names> kKeys[] = {
        {u"Customer", {u"ID"}},   {u"Order Line", {u"OrderID", u"Line"}},
        {u"Coded", {u"ID"}},      {u"Unkeyed", {u"Code"}},
        {u"Bare", {}},            {u"Shipment", {}},
    };
    for (const auto& [table, keys] : kKeys) {
        const Object* o = find(objects, table);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(names(o->properties, true), keys) << velmora::com::to_utf8(table);
    }
}

TEST_P(ImportSchemaTest, ColumnTypesGetTheirCodesSizesAndWidths) {
    ASSERT_TRUE(import(database_->connection()));
    const auto objects = objects_of(model_.get());
    // The expected types differ by database, because drivers report the same SQL types
    // differently.
    for (const ExpectedColumn& c : database_->expected_types()) {
        const Object* o = find(objects, c.table);
        ASSERT_NE(o, nullptr);
        const auto p = std::find_if(o->properties.begin(), o->properties.end(),
                                    [&](const Property& candidate) { return candidate.name == c.column; });
        ASSERT_NE(p, o->properties.end());
        EXPECT_EQ(std::vector<LONG>({p->type, p->size, p->width}),
                  std::vector<LONG>({c.code, c.property_size, c.display_width}))
            << velmora::com::to_utf8(c.table + u"." + c.column);
    }
}

// A second import appends: 20 objects and 6 links, with each copy at a new random position.
TEST_P(ImportSchemaTest, ASecondImportAppendsEverythingAgainAtOtherPositions) {
    ASSERT_TRUE(import(database_->connection()));
    ASSERT_TRUE(import(database_->connection()));
    const auto objects = objects_of(model_.get());
    ASSERT_EQ(objects.size(), 20u);
    EXPECT_EQ(foreigns_of(model_.get()).size(), 6u);
    int moved = 0;
    // Both imports list tables in the same order, so object i and object i+10 are the same table.
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(objects[i].name, objects[i + 10].name);
        if (std::pair(objects[i].left, objects[i].top) != std::pair(objects[i + 10].left, objects[i + 10].top)) ++moved;
    }
    EXPECT_EQ(moved, 10);
}

// A failed connection must leave the model empty. The error must start with its fixed line, show
// the password key masked and never contain the password.
TEST_P(ImportSchemaTest, AFailedConnectionLeavesTheModelUnchangedAndNamesNoPassword) {
    const std::u16string connection =
        postgres_ ? postgres_->wrong_password()
                  : u"Driver=SQLite3;Database=/nonexistent-folder/test.db;Pwd=sqlite-secret";
    const std::u16string password = postgres_ ? u"not-the-password" : u"sqlite-secret";
    std::u16string error;
    EXPECT_FALSE(import(connection, &error));
    EXPECT_TRUE(objects_of(model_.get()).empty());
    EXPECT_TRUE(foreigns_of(model_.get()).empty());
    EXPECT_TRUE(error.starts_with(u"数据库连接失败\r\n")) << velmora::com::to_utf8(error);
    EXPECT_NE(error.find(u"Pwd=***"), std::u16string::npos) << velmora::com::to_utf8(error);
    EXPECT_EQ(error.find(password), std::u16string::npos) << velmora::com::to_utf8(error);
    if (postgres_) {
        // The server's real password must not appear either.
        EXPECT_EQ(error.find(postgres_->password()), std::u16string::npos);
    }
}

TEST_P(ImportSchemaTest, ATableWhoseColumnsCannotBeReadIsImportedWithoutPropertiesAndTheImportGoesOn) {
    // Connects as a reader that cannot read Bare. Bare still comes in, with no properties, and the
    // other tables keep theirs.
    if (!postgres_) GTEST_SKIP() << "SQLite has no access rights";
    TReserveEngineer engineer;
    engineer.ConnectionString = postgres_->reader();
    ASSERT_TRUE(engineer.ImportSchema(model_.get()));
    const auto objects = objects_of(model_.get());
    EXPECT_EQ(objects.size(), 10u);
    ASSERT_NE(find(objects, u"Bare"), nullptr);
    EXPECT_TRUE(find(objects, u"Bare")->properties.empty());
    EXPECT_EQ(find(objects, u"Customer")->properties.size(), 3u);
    ASSERT_EQ(engineer.QueryFailures.size(), 1u);
    // The failure starts with a fixed line followed by the probing statement. That statement
    // selects no rows and quotes both schema and table.
    EXPECT_TRUE(engineer.QueryFailures[0].starts_with(u"数据检索失败\r\nselect * from \"public\".\"Bare\" where 1=0\r\n"))
        << velmora::com::to_utf8(engineer.QueryFailures[0]);
}

// Table names with catalog pattern characters, a dot in a column name and, on SQLite, a
// 600-character column name must each come through exactly.
TEST_P(ImportSchemaTest, NamesComeInWholeAndMatchOnlyThemselves) {
    const std::u16string long_name(600, u'c');
    std::vector<std::u16string> statements = {u"create table \"%\" (\"P\" integer)",
                                              u"create table \"a_b\" (\"AB\" integer)",
                                              u"create table \"axb\" (\"X1\" integer, \"X2\" integer)",
                                              u"create table \"dots\" (\"a.b\" integer)"};
    // PostgreSQL keeps no more than 63 bytes of a name.
    if (!postgres_) statements.push_back(u"create table \"long\" (\"" + long_name + u"\" integer)");
    database_->run(statements);
    TReserveEngineer engineer;
    engineer.ConnectionString = database_->connection();
    ASSERT_TRUE(engineer.ImportSchema(model_.get())) << velmora::com::to_utf8(engineer.LastError);
    // SQLite's driver reads "%" as "any table" where it wants one name: what it refuses for
    // that table is kept with the table's name, and the import goes on.
    for (const auto& failure : engineer.QueryFailures)
        EXPECT_NE(failure.find(u"\r\n%\r\n"), std::u16string::npos) << velmora::com::to_utf8(failure);
    const auto objects = objects_of(model_.get());
    // a_b must not pick up axb's columns, as it would if "_" matched any character.
    const std::pair<std::u16string, Names> expected[] = {
        {u"%", {u"P"}}, {u"a_b", {u"AB"}}, {u"axb", {u"X1", u"X2"}}, {u"dots", {u"a.b"}}};
    for (const auto& [table, columns] : expected) {
        SCOPED_TRACE(velmora::com::to_utf8(table));
        const Object* object = find(objects, table);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(names(object->properties), columns);
    }
    if (!postgres_) {
        EXPECT_EQ(names(find(objects, u"long")->properties), Names{long_name});
    }
}

// Tables of every schema come in, those outside the default schema named "schema.table",
// with the foreign keys between them; the database's own catalogs stay out, and a list of
// schemas limits the import to them.
TEST_P(ImportSchemaTest, EverySchemaComesInWithQualifiedNames) {
    // The "Human Resources" table is named like the default schema's Customer, so qualified names
    // must keep the two apart.
    if (!postgres_) GTEST_SKIP() << "SQLite has one schema";
    database_->run({u"create schema sales", u"create schema \"Human Resources\"",
                    u"create table sales.\"Order\" (id integer primary key, customer integer references \"Customer\"(\"ID\"))",
                    u"create table sales.line (\"order\" integer, n integer, primary key (\"order\", n), "
                    u"foreign key (\"order\") references sales.\"Order\"(id))",
                    u"create table \"Human Resources\".\"Customer\" (x integer)",
                    u"create view \"Human Resources\".staff as select * from \"Human Resources\".\"Customer\""});
    TReserveEngineer engineer;
    engineer.ConnectionString = database_->connection();
    ASSERT_TRUE(engineer.ImportSchema(model_.get())) << velmora::com::to_utf8(engineer.LastError);
    auto objects = objects_of(model_.get());
    for (const auto* name : {u"Customer", u"sales.Order", u"sales.line", u"Human Resources.Customer", u"Human Resources.staff"})
        EXPECT_NE(find(objects, name), nullptr) << velmora::com::to_utf8(name);
    // The two-column primary key keeps its declared order.
    EXPECT_EQ(names(find(objects, u"sales.line")->properties, true), (Names{u"order", u"n"}));
    // The system catalogs must not be imported.
    for (const auto& o : objects)
        EXPECT_FALSE(o.name.starts_with(u"pg_") || o.name.starts_with(u"information_schema"))
            << velmora::com::to_utf8(o.name);
    const auto foreigns = foreigns_of(model_.get());
    for (const Foreign& f : {Foreign{u"sales.Order", u"customer", u"Customer", u"ID", model_id_, false, 4},
                             Foreign{u"sales.line", u"order", u"sales.Order", u"id", model_id_, false, 4}})
        EXPECT_NE(std::find(foreigns.begin(), foreigns.end(), f), foreigns.end())
            << velmora::com::to_utf8(f.foreign_object + u" -> " + f.primary_object);

    // Only the schemas named.
    ComPtr<ISysObjectList> list;
    check(model_->get_SysObjectList(list.out()));
    // The list is emptied so that the limited import's result stands on its own.
    check(list->Clear());
    TReserveEngineer limited;
    limited.ConnectionString = database_->connection();
    // Schemas restricts the import, and the default schema's tables are left out as well.
    limited.Schemas = {u"Human Resources"};
    ASSERT_TRUE(limited.ImportSchema(model_.get())) << velmora::com::to_utf8(limited.LastError);
    objects = objects_of(model_.get());
    Names imported;
    for (const auto& o : objects) imported.push_back(o.name);
    std::sort(imported.begin(), imported.end());
    EXPECT_EQ(imported, (Names{u"Human Resources.Customer", u"Human Resources.staff"}));
}

TEST_P(ImportSchemaTest, WhatIsNoDatabaseFailsWithAReasonAndLeavesTheModel) {
    if (postgres_) GTEST_SKIP() << "files opened as databases are SQLite's";
    // mkdtemp replaces the XXXXXX and creates the folder, so parallel or repeated runs don't
    // collide.
    char folder_name[] = "/tmp/velmora-notdb-XXXXXX";
    ASSERT_NE(::mkdtemp(folder_name), nullptr);
    const std::filesystem::path folder = folder_name;
    auto file = [&](const char* name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return (folder / name).string();
    };
    std::string random(4096, '\0');
    // Fixed bytes, so the case behaves the same on every run.
    for (std::size_t i = 0; i < random.size(); ++i) random[i] = static_cast<char>((i * 7919 + 13) % 251);
    // A text file, arbitrary bytes and a file holding only header bytes followed by zeros all fail
    // at the first query. A device file and a missing file each get their own message.
    const std::pair<std::string, std::u16string> cases[] = {
        {file("text.db", "this is not a database\n"), u"数据检索失败"},
        {file("random.db", random), u"数据检索失败"},
        {file("header.db", std::string("SQLite format 3\0", 16) + std::string(84, '\0')), u"数据检索失败"},
        {"/dev/zero", u"不是普通文件: /dev/zero"},
        {(folder / "missing.db").string(), u"数据库文件不存在"},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path);
        std::u16string error;
        EXPECT_FALSE(import(u"Driver=SQLite3;Database=" + velmora::com::from_utf8(path), &error));
        EXPECT_NE(error.find(reason), std::u16string::npos) << velmora::com::to_utf8(error);
        EXPECT_TRUE(objects_of(model_.get()).empty());
    }
    // The driver must not create a missing file as a new empty database.
    EXPECT_FALSE(std::filesystem::exists(folder / "missing.db")) << "no database file is made";
    std::filesystem::remove_all(folder);
}

// The name generator turns each parameter into the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Databases, ImportSchemaTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& instance) { return std::string(instance.param); });

}  // namespace
}  // namespace velmora::testing
