#include "reverse/db_access.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/com/bstr.h"
#include "platform/com/comptr.h"
#include "platform/com/error.h"
#include "platform/com/guid.h"
#include "platform/odbc/connection_string.h"
#include "platform/com/ansi_text.h"
#include "reverse/bulk_catalog.h"
#include "reverse/column_types.h"
#include "reverse/diagram_positions.h"

namespace velmora::reverse {

namespace {

using velmora::com::Bstr;
using velmora::com::check;
using velmora::com::ComPtr;

constexpr std::u16string_view kCrLf = u"\r\n";

std::u16string new_id() { return velmora::com::guid_text(velmora::com::new_guid()); }

template <class Entity>
void put(Entity* entity, HRESULT (STDMETHODCALLTYPE Entity::*setter)(BSTR), const std::u16string& value) {
    Bstr text(value);
    check((entity->*setter)(text.get()));
}

template <class Entity, class Value>
void put(Entity* entity, HRESULT (STDMETHODCALLTYPE Entity::*setter)(Value), Value value) {
    check((entity->*setter)(value));
}

char16_t ascii_lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }
bool same_letter(char16_t a, char16_t b) { return ascii_lower(a) == ascii_lower(b); }

bool equal_ignoring_case(std::u16string_view a, std::u16string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), same_letter);
}

// The databases' own catalogs, which are never imported.
bool is_system_schema(std::u16string_view schema) {
    return schema == u"pg_catalog" || schema == u"information_schema" || schema.starts_with(u"pg_toast") ||
           schema.starts_with(u"pg_temp_") || schema == u"sys" || schema == u"INFORMATION_SCHEMA";
}

// The schema a table's name needs no qualification in: PostgreSQL's, SQL Server's, SQLite's.
bool is_default_schema(std::u16string_view schema) {
    return schema.empty() || schema == u"public" || schema == u"dbo" || equal_ignoring_case(schema, u"main");
}

std::u16string driver_message(const std::exception& e) { return velmora::com::from_utf8(e.what()); }

bool contains_ignoring_case(std::u16string_view text, std::u16string_view part) {
    return std::search(text.begin(), text.end(), part.begin(), part.end(), same_letter) != text.end();
}

// A connection through the SQLite driver names a database file, which the driver would
// create when it is missing and open whatever lies there: the file must exist and be a
// regular file, and the driver is told not to create one. Returns the reason it cannot
// be used, or nothing.
std::optional<std::u16string> prepare_sqlite(std::u16string& connection_string) {
    if (!contains_ignoring_case(velmora::odbc::connection_value(connection_string, u"Driver"), u"sqlite")) return {};
    const std::u16string database = velmora::odbc::connection_value(connection_string, u"Database");
    if (!database.empty()) {
        struct stat st {};
        if (::stat(velmora::com::to_utf8(database).c_str(), &st) != 0)
            return u"数据库文件不存在: " + database;
        if (!S_ISREG(st.st_mode)) return u"不是普通文件: " + database;
    }
    if (velmora::odbc::connection_value(connection_string, u"NoCreat").empty()) connection_string += u";NoCreat=1";
    return {};
}


}  // namespace

TDBAccess::~TDBAccess() { Disconnect(); }

bool TDBAccess::Connect() {
    LastError.clear();
    if (conn_.is_open()) return true;
    auto failed = [this](const std::u16string& why) {
        LastError = std::u16string(u"数据库连接失败") + std::u16string(kCrLf) +
                    velmora::odbc::mask_passwords(ConnectionString) + std::u16string(kCrLf) +
                    velmora::odbc::mask_passwords(why);
        return false;
    };
    std::u16string connection_string = ConnectionString;
    if (const auto unusable = prepare_sqlite(connection_string)) return failed(*unusable);
    try {
        conn_.open(connection_string);
    } catch (const velmora::odbc::Error& e) {
        return failed(driver_message(e));
    }
    return true;
}

bool TDBAccess::ProbeDatabase() {
    // The SQLite driver opens any file; reading its catalog tells a database from the rest.
    // Asked of the connection, so that a data source (DSN) of SQLite is probed too.
    if (conn_.dbms_name() != u"SQLite") return true;
    if (!OpenQuery(u"select count(*) from sqlite_master")) return false;
    qry_.reset();
    return true;
}

std::vector<std::u16string> TDBAccess::CatalogColumnNames(const std::u16string& schema, const std::u16string& table) {
    const std::u16string escape = conn_.search_escape();
    auto catalog = conn_.statement();
    catalog.columns(velmora::odbc::escape_pattern(schema, escape), velmora::odbc::escape_pattern(table, escape));
    std::vector<std::pair<long long, std::u16string>> ordered;
    while (catalog.fetch()) {
        // Drivers need the values of a row read from left to right.
        std::u16string name = catalog.text(4).value_or(u"");
        ordered.emplace_back(catalog.integer(17).value_or(0), std::move(name));
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::u16string> names;
    for (auto& [position, name] : ordered) names.push_back(std::move(name));
    return names;
}

bool TDBAccess::OpenQuery(const std::u16string& sql) {
    if (!Connect()) return false;
    qry_.reset();
    try {
        qry_.emplace(conn_.statement());
        qry_->execute(sql);
    } catch (const velmora::odbc::Error& e) {
        qry_.reset();
        LastError = std::u16string(u"数据检索失败") + std::u16string(kCrLf) + sql + std::u16string(kCrLf) +
                    driver_message(e);
        return false;
    }
    return true;
}

void TDBAccess::Disconnect() {
    qry_.reset();
    conn_.close();
}

std::vector<std::u16string> TDBAccess::KeyColumns(const std::u16string& schema, const std::u16string& table) {
    std::vector<std::u16string> columns;
    {
        auto keys = conn_.statement();
        keys.primary_keys(schema, table);
        std::vector<std::pair<long long, std::u16string>> ordered;
        while (keys.fetch()) {
            std::u16string column = keys.text(4).value_or(u"");
            ordered.emplace_back(keys.integer(5).value_or(0), std::move(column));
        }
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [sequence, column] : ordered) columns.push_back(std::move(column));
    }
    if (!columns.empty()) return columns;
    return UniqueIndexColumns(schema, table);
}

// The columns of the first unique index the database lists for the table.
std::vector<std::u16string> TDBAccess::UniqueIndexColumns(const std::u16string& schema, const std::u16string& table) {
    std::vector<std::u16string> columns;
    auto indexes = conn_.statement();
    indexes.unique_indexes(schema, table);
    std::optional<std::u16string> first;
    while (indexes.fetch()) {
        const auto index = indexes.text(6);
        if (!index) continue;  // the table's statistics row
        if (!first) first = *index;
        if (*index != *first) break;
        if (auto column = indexes.text(9)) columns.push_back(std::move(*column));
    }
    return columns;
}

bool TDBAccess::IsKeyColumn(const std::u16string& table, const std::u16string& column) {
    const auto keys = KeyColumns({}, table);
    return std::find(keys.begin(), keys.end(), column) != keys.end();
}

std::u16string TDBAccess::ObjectNameOf(const std::u16string& schema, const std::u16string& table) {
    return is_default_schema(schema) ? table : schema + u"." + table;
}

void TDBAccess::QueryFailed(const std::u16string& table, const std::exception& e) {
    QueryFailures.push_back(std::u16string(u"数据检索失败") + std::u16string(kCrLf) + table + std::u16string(kCrLf) +
                            driver_message(e));
}

std::vector<CatalogTable> TDBAccess::ListTables() {
    // SQLite keeps its own bookkeeping in tables named "sqlite_..." that its driver lists as
    // user tables; no user table can have such a name, so they are left out like system tables.
    const bool sqlite = conn_.dbms_name() == u"SQLite";
    std::vector<CatalogTable> tables;
    auto catalog = conn_.statement();
    // Without it a MariaDB or MySQL login would list every database it may read.
    catalog.tables(u"TABLE,VIEW", conn_.database_catalog());
    while (catalog.fetch()) {
        // Drivers need the values of a row read from left to right.
        std::u16string schema = catalog.text(2).value_or(u"");
        std::u16string name = catalog.text(3).value_or(u"");
        const std::u16string type = catalog.text(4).value_or(u"");
        if (type != u"TABLE" && type != u"VIEW") continue;
        if (sqlite && name.starts_with(u"sqlite_")) continue;
        if (is_system_schema(schema)) continue;
        if (!Schemas.empty() && std::find(Schemas.begin(), Schemas.end(), schema) == Schemas.end()) continue;
        tables.push_back({std::move(schema), std::move(name), type == u"VIEW"});
    }
    return tables;
}

std::optional<std::vector<velmora::odbc::ColumnInfo>> TDBAccess::DescribeTable(const CatalogTable& table,
                                                                              CatalogInBulk& bulk,
                                                                              const std::u16string& quote,
                                                                              std::vector<std::u16string>& keys) {
    std::vector<velmora::odbc::ColumnInfo> columns;
    if (auto found = bulk.described.find(table.key()); found != bulk.described.end()) {
        columns = std::move(found->second);
    } else {
        if (!OpenQuery(select_nothing_from(table.key(), quote))) {
            QueryFailures.push_back(LastError);
            return std::nullopt;
        }
        const int count = qry_->column_count();
        for (int c = 1; c <= count; ++c) columns.push_back(qry_->describe(c));
        qry_.reset();
    }
    // The names in full as the catalog has them (a result column may be named only in
    // part, "a.b" as "b", or cut short), when it lists the same columns.
    std::vector<std::u16string> names;
    try {
        if (bulk.column_names) {
            if (auto found = bulk.column_names->find(table.key()); found != bulk.column_names->end()) names = found->second;
        } else {
            names = CatalogColumnNames(table.schema, table.name);
        }
        if (!bulk.primary_keys) keys = KeyColumns(table.schema, table.name);
        else if (auto found = bulk.primary_keys->find(table.key()); found != bulk.primary_keys->end()) keys = found->second;
        else keys = UniqueIndexColumns(table.schema, table.name);
    } catch (const velmora::odbc::Error& e) {
        QueryFailed(table.name, e);
    }
    if (names.size() == columns.size())
        for (std::size_t c = 0; c < columns.size(); ++c) columns[c].name = names[c];
    return columns;
}

void TDBAccess::ImportTable(const CatalogTable& table, ISysObjectList* objects, const std::u16string& model_id,
                            CatalogInBulk& bulk, const std::u16string& quote) {
    ComPtr<ISysObject> object;
    check(objects->New(object.out()));
    ++Imported.objects;
    const std::u16string object_id = new_id();
    put(object.get(), &ISysObject::put_SysObjectID, object_id);
    put(object.get(), &ISysObject::put_SysModelID, model_id);
    const std::u16string object_name = ObjectNameOf(table.schema, table.name);
    put(object.get(), &ISysObject::put_ObjectName, object_name);
    put(object.get(), &ISysObject::put_DisplayName, object_name);
    const LONG left = random_below(500);
    const LONG top = random_below(500);
    put(object.get(), &ISysObject::put_Diagram_Left, left);
    put(object.get(), &ISysObject::put_Diagram_Top, top);
    put(object.get(), &ISysObject::put_Diagram_Width, LONG{100});
    put(object.get(), &ISysObject::put_Diagram_Height, LONG{50});
    put(object.get(), &ISysObject::put_Diagram_Brush_Color, LONG{16777215});
    put(object.get(), &ISysObject::put_Diagram_Pen_Mode, LONG{4});

    std::vector<std::u16string> keys;
    const auto columns = DescribeTable(table, bulk, quote, keys);
    if (!columns) return;  // the table comes in without properties
    ComPtr<ISysPropertyList> properties;
    check(object->get_SysPropertyList(properties.out()));
    for (const auto& column : *columns) {
        const ColumnType type = column_type(column);
        if (type.code == 0) continue;
        ComPtr<ISysProperty> property;
        check(properties->New(property.out()));
        ++Imported.properties;
        put(property.get(), &ISysProperty::put_SysPropertyID, new_id());
        put(property.get(), &ISysProperty::put_SysObjectID, object_id);
        const bool key = std::find(keys.begin(), keys.end(), column.name) != keys.end();
        put(property.get(), &ISysProperty::put_IsPrimary, VARIANT_BOOL(key ? VARIANT_TRUE : VARIANT_FALSE));
        put(property.get(), &ISysProperty::put_PropertyName, column.name);
        put(property.get(), &ISysProperty::put_PropertyType, LONG{type.code});
        put(property.get(), &ISysProperty::put_PropertySize, LONG{type.size.property_size});
        put(property.get(), &ISysProperty::put_DisplayWidth, LONG{type.size.display_width});
        put(property.get(), &ISysProperty::put_DisplayName, column.name);
    }
}

std::vector<ForeignRow> TDBAccess::ForeignRowsOf(const CatalogTable& table, const CatalogInBulk& bulk) {
    if (table.is_view) return {};
    if (bulk.foreign_keys) {
        const auto found = bulk.foreign_keys->find(table.key());
        return found == bulk.foreign_keys->end() ? std::vector<ForeignRow>{} : found->second;
    }
    std::vector<ForeignRow> rows;
    try {
        auto keys = conn_.statement();
        keys.foreign_keys_of(table.schema, table.name);
        // SQLForeignKeys: the primary key's schema, table and column in 2 to 4, the foreign
        // key's in 6 to 8, the place in the key in 9 and the key's name in 12.
        while (keys.fetch()) rows.push_back(read_foreign_row(keys, {2, 3, 4, 6, 7, 8, 12, 9}));
    } catch (const velmora::odbc::Error& e) {
        QueryFailed(table.name, e);
        return {};
    }
    // Each key's column pairs together, in key order. Drivers that name no key (SQLite's)
    // already give them so, key by key; sorting those by place would mix two keys.
    if (std::all_of(rows.begin(), rows.end(), [](const ForeignRow& r) { return !r.name.empty(); }))
        std::stable_sort(rows.begin(), rows.end(), [](const ForeignRow& a, const ForeignRow& b) {
            return a.name != b.name ? a.name < b.name : a.sequence < b.sequence;
        });
    return rows;
}

bool TDBAccess::ImportSchema(ISysModel* model) {
    Imported = {};
    if (!Connect() || !ProbeDatabase()) return false;
    Bstr model_id_text;
    check(model->get_SysModelID(model_id_text.out()));
    const std::u16string model_id(model_id_text.view());
    ComPtr<ISysObjectList> objects;
    check(model->get_SysObjectList(objects.out()));
    ComPtr<ISysForeignList> foreigns;
    check(model->get_SysForeignList(foreigns.out()));

    const std::vector<CatalogTable> tables = ListTables();
    const std::u16string quote = conn_.identifier_quote();
    // The catalog of all tables at once where the database gives it, else table by table.
    CatalogInBulk bulk = read_in_bulk(conn_);
    for (const CatalogTable& table : tables) ImportTable(table, objects.get(), model_id, bulk, quote);

    // Foreign keys table by table, each key's column pairs in key order.
    for (const CatalogTable& table : tables)
        for (const ForeignRow& row : ForeignRowsOf(table, bulk)) {
            ComPtr<ISysForeign> foreign;
            check(foreigns->New(foreign.out()));
            ++Imported.foreigns;
            put(foreign.get(), &ISysForeign::put_SysForeignID, new_id());
            put(foreign.get(), &ISysForeign::put_SysModelID, model_id);
            put(foreign.get(), &ISysForeign::put_ForeignObject, ObjectNameOf(row.foreign_schema, row.foreign_table));
            put(foreign.get(), &ISysForeign::put_ForeignKey, row.foreign_column);
            put(foreign.get(), &ISysForeign::put_PrimaryObject, ObjectNameOf(row.primary_schema, row.primary_table));
            put(foreign.get(), &ISysForeign::put_PrimaryKey, row.primary_column);
            put(foreign.get(), &ISysForeign::put_IsLookup, VARIANT_BOOL(VARIANT_FALSE));
            put(foreign.get(), &ISysForeign::put_Diagram_Pen_Mode, LONG{4});
        }
    return true;
}

}  // namespace velmora::reverse
