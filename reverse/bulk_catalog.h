// A database's catalog read in a few calls for every table at once, where the database
// allows it: the columns of all tables through one catalog call, and for PostgreSQL the
// primary and foreign keys and the columns that number themselves through one query each. Every reader answers
// nothing when the database does not give what it asks, and the import then asks table by
// table as before.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/odbc/odbc.h"

namespace velmora::reverse {

// A table by its schema (empty when the database has none) and its name.
using TableKey = std::pair<std::u16string, std::u16string>;

// One column pair of a foreign key, as SQLForeignKeys lists it.
struct ForeignRow {
    std::u16string foreign_schema, foreign_table, foreign_column;
    std::u16string primary_schema, primary_table, primary_column;
    std::u16string name;
    long long sequence = 0;
};

// Where a result holds the parts of a foreign-key row (column numbers from 1).
struct ForeignColumns {
    int primary_schema, primary_table, primary_column, foreign_schema, foreign_table, foreign_column, name, sequence;
};
// The current row of a foreign-key listing, read from left to right as drivers need.
ForeignRow read_foreign_row(velmora::odbc::Statement& rows, const ForeignColumns& at);

// The query whose result describes a table's columns without reading a row.
std::u16string select_nothing_from(const TableKey& table, const std::u16string& quote);
// A table or view the catalog lists.
struct CatalogTable {
    std::u16string schema, name;
    bool is_view = false;
    TableKey key() const { return {schema, name}; }
};

// What was read for all tables at once; an absent part is read table by table. described
// holds the tables whose columns need no query of their own (PostgreSQL's).
struct CatalogInBulk {
    std::optional<std::map<TableKey, std::vector<std::u16string>>> column_names, primary_keys;
    std::optional<std::map<TableKey, std::vector<ForeignRow>>> foreign_keys;
    std::map<TableKey, std::vector<velmora::odbc::ColumnInfo>> described;
};
CatalogInBulk read_in_bulk(velmora::odbc::Connection& c);

// Each table's columns in their order, with the types the catalog gives (not whether they
// number themselves).
std::optional<std::map<TableKey, std::vector<velmora::odbc::ColumnInfo>>> read_all_columns(velmora::odbc::Connection& c);
// Each table's primary-key columns in key order (tables without one are absent).
std::optional<std::map<TableKey, std::vector<std::u16string>>> read_all_primary_keys(velmora::odbc::Connection& c);
// Each referencing table's foreign-key column pairs, by key name, then in key order.
std::optional<std::map<TableKey, std::vector<ForeignRow>>> read_all_foreign_keys(velmora::odbc::Connection& c);

}  // namespace velmora::reverse
