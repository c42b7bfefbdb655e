#include "reverse/bulk_catalog.h"

#include <algorithm>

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

constexpr std::size_t kTablesPerBatch = 100;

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

std::map<TableKey, std::vector<velmora::odbc::ColumnInfo>> describe_in_batches(velmora::odbc::Connection& c,
                                                                               const std::vector<TableKey>& tables,
                                                                               const std::u16string& quote) {
    std::map<TableKey, std::vector<velmora::odbc::ColumnInfo>> described;
    if (!is_postgres(c)) return described;
    for (std::size_t first = 0; first < tables.size(); first += kTablesPerBatch) {
        const std::size_t end = std::min(tables.size(), first + kTablesPerBatch);
        std::u16string sql;
        for (std::size_t i = first; i < end; ++i) sql += select_nothing_from(tables[i], quote) + u";";
        std::map<TableKey, std::vector<velmora::odbc::ColumnInfo>> batch;
        try {
            auto query = c.statement();
            query.execute(sql);
            for (std::size_t i = first; i < end; ++i) {
                if (i > first && !query.more_results()) throw velmora::odbc::Error("a result is missing", "HY000");
                auto& columns = batch[tables[i]];
                const int count = query.column_count();
                for (int k = 1; k <= count; ++k) columns.push_back(query.describe(k));
            }
        } catch (const velmora::odbc::Error&) {
            continue;  // each of these tables is described alone, which names the one that fails
        }
        described.merge(batch);
    }
    return described;
}

std::optional<std::map<TableKey, std::vector<std::u16string>>> read_all_column_names(velmora::odbc::Connection& c) {
    Positioned ordered;
    try {
        auto catalog = c.statement();
        catalog.columns(u"%", u"%");
        collect(catalog, {2, 3, 4, 17}, ordered);  // SQLColumns' schema, table, column and ordinal position
    } catch (const velmora::odbc::Error&) {
        return std::nullopt;  // a driver that wants one table at a time
    }
    return in_order(ordered);
}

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

CatalogInBulk read_in_bulk(velmora::odbc::Connection& c, const std::vector<CatalogTable>& tables, const std::u16string& quote) {
    CatalogInBulk bulk{read_all_column_names(c), read_all_primary_keys(c), read_all_foreign_keys(c), {}};
    std::vector<TableKey> keys;
    for (const CatalogTable& table : tables) keys.push_back(table.key());
    bulk.described = describe_in_batches(c, keys, quote);
    return bulk;
}

}  // namespace velmora::reverse
