// Databases through ODBC (unixODBC's wide-character API) behind a small owning layer:
// a connection opened from a connection string, statements that run SQL text or the
// catalog functions, described result columns and fetched values. A failing call becomes
// an odbc::Error carrying the driver's diagnostics. The ODBC headers stay inside this layer.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora::odbc {

class Error : public std::runtime_error {
public:
    Error(const std::string& message, std::string state) : std::runtime_error(message), state_(std::move(state)) {}
    // The SQLSTATE of the first diagnostic record ("08001" when no connection could be made).
    const std::string& state() const { return state_; }

private:
    std::string state_;
};

// ODBC SQL data type codes the program reads (the values of sql.h, sqlext.h and sqlucode.h).
namespace sql_type {
inline constexpr int kChar = 1, kNumeric = 2, kDecimal = 3, kInteger = 4, kSmallint = 5, kFloat = 6, kReal = 7,
                     kDouble = 8, kDatetime = 9, kVarchar = 12, kTypeDate = 91, kTypeTime = 92, kTypeTimestamp = 93,
                     kLongVarchar = -1, kBinary = -2, kVarBinary = -3, kLongVarBinary = -4, kBigint = -5, kTinyint = -6,
                     kBit = -7, kWChar = -8, kWVarchar = -9, kWLongVarchar = -10, kGuid = -11;
}

// A result column as the driver describes it.
struct ColumnInfo {
    std::u16string name;
    int sql_type = 0;
    std::uint64_t size = 0;  // characters for character types, digits for numbers
    int decimal_digits = 0;  // the scale of exact numbers
    bool is_unsigned = false;
    bool auto_increment = false;
};

class Statement;

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Connects without prompting; the string carries the driver or data source and the login.
    void open(const std::u16string& connection_string);
    bool is_open() const { return open_; }
    void close();

    // The character the database quotes identifiers with; empty when it has none.
    std::u16string identifier_quote() const;
    std::u16string dbms_name() const;
    // Where the database is a catalog and has no schemas (MariaDB, MySQL): the catalog
    // connected to, whose tables are the database's; else empty.
    std::u16string database_catalog() const;
    // The character that makes "%" and "_" plain in a catalog search pattern; empty when none.
    std::u16string search_escape() const;

    Statement statement();

private:
    friend class Statement;
    struct Handles;
    std::unique_ptr<Handles> handles_;
    bool open_ = false;
};

class Statement {
public:
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& operator=(Statement&&) = delete;

    void execute(const std::u16string& sql);
    // Catalog functions; an empty schema means "none given". tables() lists every schema's
    // tables, or those of catalog when one is given.
    void tables(const std::u16string& table_types, const std::u16string& catalog = {});
    void primary_keys(const std::u16string& schema, const std::u16string& table);
    void unique_indexes(const std::u16string& schema, const std::u16string& table);
    // The foreign keys declared in the table (the table holds the referencing columns).
    void foreign_keys_of(const std::u16string& schema, const std::u16string& table);
    // The columns of the tables matching the search patterns (see escape_pattern).
    void columns(const std::u16string& schema_pattern, const std::u16string& table_pattern);

    int column_count() const;
    ColumnInfo describe(int column) const;  // columns count from 1
    bool fetch();
    std::optional<std::u16string> text(int column);
    std::optional<long long> integer(int column);
    // Ends the current result so the statement can run again.
    void close_cursor();
    // Moves on to the next result of SQL text holding several statements; false when there
    // is none.
    bool more_results();

private:
    friend class Connection;
    explicit Statement(void* handle) : handle_(handle) {}
    void* handle_;
};

// The drivers installed (odbcinst.ini) and the data sources defined (odbc.ini), by name.
std::vector<std::u16string> installed_drivers();
struct DataSource {
    std::u16string name;
    std::u16string driver;
};
std::vector<DataSource> data_sources();

}  // namespace velmora::odbc
