#include "reverse/bulk_catalog.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "platform/odbc/connection_string.h"

namespace velmora::reverse {

namespace {

bool is_postgres(velmora::odbc::Connection& c) { return c.dbms_name() == u"PostgreSQL"; }

// The primary keys of every table, each column with its place in the key.
constexpr std::u16string_view kPostgresPrimaryKeys =
    u"select n.nspname, c.relname, a.attname, k.ord "
    u"from pg_catalog.pg_constraint con "
    u"join pg_catalog.pg_class c on c.oid = con.conrelid "
    u"join pg_catalog.pg_namespace n on n.oid = c.relnamespace "
    u"cross join lateral unnest(con.conkey) with ordinality as k(attnum, ord) "
    u"join pg_catalog.pg_attribute a on a.attrelid = c.oid and a.attnum = k.attnum "
    u"where con.contype = 'p'";

// The foreign keys of every table, each column pair with its place in the key.
constexpr std::u16string_view kPostgresForeignKeys =
    u"select fn.nspname, fc.relname, fa.attname, pn.nspname, pc.relname, pa.attname, con.conname, k.ord "
    u"from pg_catalog.pg_constraint con "
    u"join pg_catalog.pg_class fc on fc.oid = con.conrelid "
    u"join pg_catalog.pg_namespace fn on fn.oid = fc.relnamespace "
    u"join pg_catalog.pg_class pc on pc.oid = con.confrelid "
    u"join pg_catalog.pg_namespace pn on pn.oid = pc.relnamespace "
    u"cross join lateral unnest(con.conkey, con.confkey) with ordinality as k(fk, pk, ord) "
    u"join pg_catalog.pg_attribute fa on fa.attrelid = fc.oid and fa.attnum = k.fk "
    u"join pg_catalog.pg_attribute pa on pa.attrelid = pc.oid and pa.attnum = k.pk "
    u"where con.contype = 'f'";

// The columns that number themselves: identity columns and those whose default is a sequence's
// next value, which is what PostgreSQL's driver reports as auto-increment.
constexpr std::u16string_view kPostgresAutoIncrement =
    u"select n.nspname, c.relname, a.attname from pg_catalog.pg_attribute a "
    u"join pg_catalog.pg_class c on c.oid = a.attrelid join pg_catalog.pg_namespace n on n.oid = c.relnamespace "
    u"left join pg_catalog.pg_attrdef d on a.atthasdef and d.adrelid = a.attrelid and d.adnum = a.attnum "
    u"where a.attnum > 0 and not a.attisdropped "
    u"and (a.attidentity <> '' or pg_catalog.pg_get_expr(d.adbin, d.adrelid) like 'nextval(%')";

// The tables and views the login may not read: they are described alone, so that the query
// that fails says so as before.
constexpr std::u16string_view kPostgresUnreadable =
    u"select n.nspname, c.relname from pg_catalog.pg_class c "
    u"join pg_catalog.pg_namespace n on n.oid = c.relnamespace "
    u"where c.relkind in ('r', 'v', 'm', 'f', 'p') and not pg_catalog.has_table_privilege(c.oid, 'SELECT')";

using Positioned = std::map<TableKey, std::vector<std::pair<long long, std::u16string>>>;

// Each table's names in the order of their positions.
std::map<TableKey, std::vector<std::u16string>> in_order(Positioned& positioned) {
    std::map<TableKey, std::vector<std::u16string>> out;
    for (auto& [table, items] : positioned) {
        std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        auto& names = out[table];
        for (auto& [position, name] : items) names.push_back(std::move(name));
    }
    return out;
}

// Where a result holds a table's schema, its name, a name of one of its parts and that part's
// position, in this order from left to right (column numbers from 1).
struct PositionedColumns {
    int schema, table, name, position;
};

// Adds each row's name at its position to its table.
void collect(velmora::odbc::Statement& rows, const PositionedColumns& at, Positioned& into) {
    while (rows.fetch()) {
        std::u16string schema = rows.text(at.schema).value_or(u"");
        std::u16string table = rows.text(at.table).value_or(u"");
        std::u16string name = rows.text(at.name).value_or(u"");
        const long long position = rows.integer(at.position).value_or(0);
        into[{std::move(schema), std::move(table)}].emplace_back(position, std::move(name));
    }
}

}  // namespace

ForeignRow read_foreign_row(velmora::odbc::Statement& rows, const ForeignColumns& at) {
    std::pair<int, std::u16string ForeignRow::*> texts[] = {
        {at.primary_schema, &ForeignRow::primary_schema}, {at.primary_table, &ForeignRow::primary_table},
        {at.primary_column, &ForeignRow::primary_column}, {at.foreign_schema, &ForeignRow::foreign_schema},
        {at.foreign_table, &ForeignRow::foreign_table},   {at.foreign_column, &ForeignRow::foreign_column},
        {at.name, &ForeignRow::name}};
    std::sort(std::begin(texts), std::end(texts), [](const auto& a, const auto& b) { return a.first < b.first; });
    ForeignRow row;
    bool sequence_read = false;
    for (const auto& [column, member] : texts) {
        if (!sequence_read && at.sequence < column) {
            row.sequence = rows.integer(at.sequence).value_or(0);
            sequence_read = true;
        }
        row.*member = rows.text(column).value_or(u"");
    }
    if (!sequence_read) row.sequence = rows.integer(at.sequence).value_or(0);
    return row;
}

std::u16string select_nothing_from(const TableKey& table, const std::u16string& quote) {
    // The names go into the query quoted, never as SQL of their own.
    std::u16string from = velmora::odbc::quote_identifier(table.second, quote);
    if (!table.first.empty()) from = velmora::odbc::quote_identifier(table.first, quote) + u"." + from;
    return u"select * from " + from + u" where 1=0";
}

std::optional<std::map<TableKey, std::vector<velmora::odbc::ColumnInfo>>> read_all_columns(velmora::odbc::Connection& c) {
    std::map<TableKey, std::vector<std::pair<long long, velmora::odbc::ColumnInfo>>> positioned;
    try {
        auto catalog = c.statement();
        catalog.columns(u"%", u"%");
        // SQLColumns: schema 2, table 3, column 4, SQL type 5, size 7, decimal digits 9, ordinal
        // position 17, read from left to right as drivers need.
        while (catalog.fetch()) {
            std::u16string schema = catalog.text(2).value_or(u""), table = catalog.text(3).value_or(u"");
            velmora::odbc::ColumnInfo column;
            column.name = catalog.text(4).value_or(u"");
            column.sql_type = static_cast<int>(catalog.integer(5).value_or(0));
            column.size = static_cast<std::uint64_t>(std::max<long long>(catalog.integer(7).value_or(0), 0));
            column.decimal_digits = static_cast<int>(catalog.integer(9).value_or(0));
            const long long position = catalog.integer(17).value_or(0);
            positioned[{std::move(schema), std::move(table)}].emplace_back(position, std::move(column));
        }
    } catch (const velmora::odbc::Error&) {
        return std::nullopt;  // a driver that wants one table at a time
    }
    std::map<TableKey, std::vector<velmora::odbc::ColumnInfo>> out;
    for (auto& [table, columns] : positioned) {
        std::stable_sort(columns.begin(), columns.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        auto& list = out[table];
        for (auto& [position, column] : columns) list.push_back(std::move(column));
    }
    return out;
}

namespace {

// PostgreSQL's columns as described for the import: the catalog's types, with the columns that
// number themselves marked. Describing each table's result instead costs its driver a catalog
// query per table. Empty when the database is another or the marks cannot be read.
std::map<TableKey, std::vector<velmora::odbc::ColumnInfo>> postgres_columns(
    velmora::odbc::Connection& c, const std::optional<std::map<TableKey, std::vector<velmora::odbc::ColumnInfo>>>& columns) {
    if (!columns || !is_postgres(c)) return {};
    std::set<std::tuple<std::u16string, std::u16string, std::u16string>> numbered;
    try {
        auto query = c.statement();
        query.execute(std::u16string(kPostgresAutoIncrement));
        while (query.fetch()) {
            std::u16string schema = query.text(1).value_or(u""), table = query.text(2).value_or(u"");
            numbered.emplace(std::move(schema), std::move(table), query.text(3).value_or(u""));
        }
    } catch (const velmora::odbc::Error&) {
        return {};  // every table is described alone
    }
    auto described = *columns;
    try {
        auto query = c.statement();
        query.execute(std::u16string(kPostgresUnreadable));
        while (query.fetch()) {
            std::u16string schema = query.text(1).value_or(u"");
            described.erase({std::move(schema), query.text(2).value_or(u"")});
        }
    } catch (const velmora::odbc::Error&) {
        return {};
    }
    for (auto& [table, list] : described)
        for (auto& column : list) column.auto_increment = numbered.count({table.first, table.second, column.name}) > 0;
    return described;
}

}  // namespace

std::optional<std::map<TableKey, std::vector<std::u16string>>> read_all_primary_keys(velmora::odbc::Connection& c) {
    if (!is_postgres(c)) return std::nullopt;
    Positioned ordered;
    try {
        auto query = c.statement();
        query.execute(std::u16string(kPostgresPrimaryKeys));
        collect(query, {1, 2, 3, 4}, ordered);
    } catch (const velmora::odbc::Error&) {
        return std::nullopt;
    }
    return in_order(ordered);
}

std::optional<std::map<TableKey, std::vector<ForeignRow>>> read_all_foreign_keys(velmora::odbc::Connection& c) {
    if (!is_postgres(c)) return std::nullopt;
    std::map<TableKey, std::vector<ForeignRow>> keys;
    try {
        auto query = c.statement();
        query.execute(std::u16string(kPostgresForeignKeys));
        while (query.fetch()) {
            ForeignRow row = read_foreign_row(query, {4, 5, 6, 1, 2, 3, 7, 8});
            keys[{row.foreign_schema, row.foreign_table}].push_back(std::move(row));
        }
    } catch (const velmora::odbc::Error&) {
        return std::nullopt;
    }
    for (auto& [table, rows] : keys)
        std::stable_sort(rows.begin(), rows.end(), [](const ForeignRow& a, const ForeignRow& b) {
            return a.name != b.name ? a.name < b.name : a.sequence < b.sequence;
        });
    return keys;
}

CatalogInBulk read_in_bulk(velmora::odbc::Connection& c) {
    const auto columns = read_all_columns(c);
    CatalogInBulk bulk{std::nullopt, read_all_primary_keys(c), read_all_foreign_keys(c), postgres_columns(c, columns)};
    if (columns) {
        bulk.column_names.emplace();
        for (const auto& [table, list] : *columns)
            for (const auto& column : list) (*bulk.column_names)[table].push_back(column.name);
    }
    return bulk;
}

}  // namespace velmora::reverse
