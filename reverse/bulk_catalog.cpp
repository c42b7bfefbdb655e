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

}  // namespace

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
        while (catalog.fetch()) {
            // Drivers need the values of a row read from left to right.
            std::u16string schema = catalog.text(2).value_or(u"");
            std::u16string table = catalog.text(3).value_or(u"");
            std::u16string column = catalog.text(4).value_or(u"");
            const long long position = catalog.integer(17).value_or(0);
            ordered[{std::move(schema), std::move(table)}].emplace_back(position, std::move(column));
        }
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
        while (query.fetch()) {
            std::u16string schema = query.text(1).value_or(u"");
            std::u16string table = query.text(2).value_or(u"");
            std::u16string column = query.text(3).value_or(u"");
            const long long position = query.integer(4).value_or(0);
            ordered[{std::move(schema), std::move(table)}].emplace_back(position, std::move(column));
        }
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
            ForeignRow row;
            row.foreign_schema = query.text(1).value_or(u"");
            row.foreign_table = query.text(2).value_or(u"");
            row.foreign_column = query.text(3).value_or(u"");
            row.primary_schema = query.text(4).value_or(u"");
            row.primary_table = query.text(5).value_or(u"");
            row.primary_column = query.text(6).value_or(u"");
            row.name = query.text(7).value_or(u"");
            row.sequence = query.integer(8).value_or(0);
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

}  // namespace velmora::reverse
