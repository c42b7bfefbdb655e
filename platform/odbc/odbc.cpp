/*
 * Wraps unixODBC's wide-character calls in owning classes. One process-wide environment is made on
 * first use; each Connection owns a connection handle allocated from it, and statement() hands out
 * Statement objects that own statement handles. Any call that does not succeed is turned by check
 * and fail into an Error that joins the handle's diagnostic records and keeps the first SQLSTATE.
 * A statement runs SQL or a catalog function; its result is then read through describe, fetch,
 * text and integer, and it is ended with close_cursor or more_results before the statement runs
 * again.
 */
#include "platform/odbc/odbc.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include "platform/odbc/text.h"

namespace velmora::odbc {

namespace {

// Every reinterpret_cast between char16_t and SQLWCHAR in this file relies on this equal size.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC's wide characters are UTF-16");

SQLWCHAR* wide(const std::u16string& text) {
    // The const_cast only meets ODBC's non-const parameter types; the pointer is valid only while
    // the string lives unchanged.
    return reinterpret_cast<SQLWCHAR*>(const_cast<char16_t*>(text.c_str()));
}
// An empty text as a null argument: catalog functions read that as "not given".
SQLWCHAR* wide_or_null(const std::u16string& text) { return text.empty() ? nullptr : wide(text); }

// SQL_SUCCESS_WITH_INFO counts as success, so warnings alone never throw through check.
bool ok(SQLRETURN r) { return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO; }

// The diagnostics of a failed call as one message after the name of the call, and the first
// record's SQLSTATE.
[[noreturn]] void fail(SQLSMALLINT type, SQLHANDLE handle, const char* what) {
    std::u16string message;
    std::string first_state;
    // Reads diagnostic records from 1 until SQLGetDiagRecW stops succeeding; with a null handle no
    // record is read, and the message names only the call.
    for (SQLSMALLINT record = 1;; ++record) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLWCHAR text[1024] = {};
        SQLSMALLINT length = 0;
        if (!handle || !ok(SQLGetDiagRecW(type, handle, record, state, &native, text, 1024, &length))) break;
        // A SQLSTATE is five characters, and the sixth slot holds the terminator, so exactly five
        // are taken.
        if (first_state.empty()) first_state = utf8(std::u16string(reinterpret_cast<const char16_t*>(state), 5));
        if (!message.empty()) message += u"; ";
        message += reinterpret_cast<const char16_t*>(text);
    }
    // The message is the call's name and a fixed suffix, followed by ': ' and the records joined
    // by '; ' when any were read; the state stays empty when none were.
    throw Error(std::string(what) + " 失败" + (message.empty() ? std::string() : ": " + utf8(message)), first_state);
}

void check(SQLRETURN r, SQLSMALLINT type, SQLHANDLE handle, const char* what) {
    if (!ok(r)) fail(type, handle, what);
}

// The environment every connection shares, made on first use.
SQLHENV environment() {
    // As a function-local static, it is initialised once, even with several threads; if the lambda
    // throws, the next call tries again. ODBC 3 behaviour is set before any connection is
    // allocated from the environment.
    static const SQLHENV env = [] {
        SQLHENV e = SQL_NULL_HENV;
        if (!ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &e))) throw Error("无法分配 ODBC 环境", "HY001");
        check(SQLSetEnvAttr(e, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0), SQL_HANDLE_ENV, e,
              "SQLSetEnvAttr");
        return e;
    }();
    return env;
}

std::u16string info_text(SQLHDBC dbc, SQLUSMALLINT what) {
    SQLWCHAR buffer[256] = {};
    SQLSMALLINT length = 0;
    // For strings, SQLGetInfoW takes the buffer length in bytes, here 512, not in characters.
    check(SQLGetInfoW(dbc, what, buffer, sizeof buffer, &length), SQL_HANDLE_DBC, dbc, "SQLGetInfo");
    return std::u16string(reinterpret_cast<const char16_t*>(buffer));
}

}  // namespace

struct Connection::Handles {
    SQLHDBC dbc = SQL_NULL_HDBC;
};

// environment() may throw; a failure to allocate the handle is read from the environment's
// diagnostics.
Connection::Connection() : handles_(std::make_unique<Handles>()) {
    SQLHENV env = environment();
    check(SQLAllocHandle(SQL_HANDLE_DBC, env, &handles_->dbc), SQL_HANDLE_ENV, env, "SQLAllocHandle");
}

// Disconnects before freeing, since ODBC frees a connection handle only once it is disconnected.
Connection::~Connection() {
    close();
    SQLFreeHandle(SQL_HANDLE_DBC, handles_->dbc);
}

void Connection::open(const std::u16string& connection_string) {
    // A second open while connected does nothing, even with a different string; close() must come
    // first to reconnect.
    if (open_) return;
    SQLWCHAR out[1024] = {};
    SQLSMALLINT out_length = 0;
    // With no window handle and SQL_DRIVER_NOPROMPT, the driver shows no dialog, so missing login
    // details make the call fail. The completed string written to out is not used.
    check(SQLDriverConnectW(handles_->dbc, nullptr, wide(connection_string), SQL_NTS, out, 1024, &out_length,
                            SQL_DRIVER_NOPROMPT),
          SQL_HANDLE_DBC, handles_->dbc, "SQLDriverConnect");
    // open_ is set only after success, so a failed open leaves the connection closed and open()
    // can be tried again.
    open_ = true;
}

void Connection::close() {
    if (!open_) return;
    SQLDisconnect(handles_->dbc);
    open_ = false;
}

std::u16string Connection::identifier_quote() const {
    std::u16string quote = info_text(handles_->dbc, SQL_IDENTIFIER_QUOTE_CHAR);
    // ODBC reports a single blank when identifiers cannot be quoted; this becomes empty, so
    // quote_identifier leaves names as they are.
    return quote == u" " ? std::u16string() : quote;
}

std::u16string Connection::database_catalog() const {
    SQLUINTEGER schema_usage = 0, catalog_usage = 0;
    check(SQLGetInfoW(handles_->dbc, SQL_SCHEMA_USAGE, &schema_usage, sizeof schema_usage, nullptr), SQL_HANDLE_DBC,
          handles_->dbc, "SQLGetInfo");
    check(SQLGetInfoW(handles_->dbc, SQL_CATALOG_USAGE, &catalog_usage, sizeof catalog_usage, nullptr), SQL_HANDLE_DBC,
          handles_->dbc, "SQLGetInfo");
    // A catalog name is returned only when schemas are unused and catalogs are used.
    if (schema_usage != 0 || catalog_usage == 0) return {};
    SQLWCHAR buffer[256] = {};
    SQLINTEGER length = 0;
    check(SQLGetConnectAttrW(handles_->dbc, SQL_ATTR_CURRENT_CATALOG, buffer, sizeof buffer, &length), SQL_HANDLE_DBC,
          handles_->dbc, "SQLGetConnectAttr");
    return std::u16string(reinterpret_cast<const char16_t*>(buffer));
}

std::u16string Connection::dbms_name() const { return info_text(handles_->dbc, SQL_DBMS_NAME); }

std::u16string Connection::search_escape() const { return info_text(handles_->dbc, SQL_SEARCH_PATTERN_ESCAPE); }

Statement Connection::statement() {
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    check(SQLAllocHandle(SQL_HANDLE_STMT, handles_->dbc, &stmt), SQL_HANDLE_DBC, handles_->dbc, "SQLAllocHandle");
    // The Statement owns the new handle and frees it when destroyed; it keeps no reference to this
    // Connection.
    return Statement(stmt);
}

// The moved-from object is left with a null handle, so its destructor frees nothing.
Statement::Statement(Statement&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }

Statement::~Statement() {
    if (handle_) SQLFreeHandle(SQL_HANDLE_STMT, handle_);
}

void Statement::execute(const std::u16string& sql) {
    const SQLRETURN r = SQLExecDirectW(handle_, wide(sql), SQL_NTS);
    // A statement that returns no rows (and no result) is not a failure.
    if (r != SQL_NO_DATA) check(r, SQL_HANDLE_STMT, handle_, "SQLExecDirect");
}

void Statement::tables(const std::u16string& table_types, const std::u16string& catalog) {
    // The schema and the table both use the pattern "%"; table_types is passed as given, such as
    // "TABLE,VIEW". With a catalog, no schema is passed.
    const std::u16string any = u"%", any_schema = u"%";
    if (!catalog.empty()) {
        check(SQLTablesW(handle_, wide(catalog), SQL_NTS, nullptr, 0, wide(any), SQL_NTS, wide(table_types), SQL_NTS),
              SQL_HANDLE_STMT, handle_, "SQLTables");
        return;
    }
    // The schema is given as a pattern too: PostgreSQL's driver reads a table pattern without
    // one as the tables the search path reaches, which leaves out every schema but "public".
    if (SQL_SUCCEEDED(
            SQLTablesW(handle_, nullptr, 0, wide(any_schema), SQL_NTS, wide(any), SQL_NTS, wide(table_types), SQL_NTS)))
        return;
    // A driver of a database without schemas may refuse the pattern: asked again without it.
    SQLFreeStmt(handle_, SQL_CLOSE);
    // Only this retry throws; the first attempt's error is discarded, and its cursor was closed so
    // the handle could be used again.
    check(SQLTablesW(handle_, nullptr, 0, nullptr, 0, wide(any), SQL_NTS, wide(table_types), SQL_NTS), SQL_HANDLE_STMT,
          handle_, "SQLTables");
}

void Statement::primary_keys(const std::u16string& schema, const std::u16string& table) {
    // The catalog is always null, and an empty schema is passed as null, which places no limit on
    // the schema.
    check(SQLPrimaryKeysW(handle_, nullptr, 0, wide_or_null(schema), SQL_NTS, wide(table), SQL_NTS), SQL_HANDLE_STMT,
          handle_, "SQLPrimaryKeys");
}

void Statement::unique_indexes(const std::u16string& schema, const std::u16string& table) {
    // SQL_INDEX_UNIQUE keeps only unique indexes, and SQL_QUICK lets the driver skip computing
    // cardinality and page counts.
    check(SQLStatisticsW(handle_, nullptr, 0, wide_or_null(schema), SQL_NTS, wide(table), SQL_NTS, SQL_INDEX_UNIQUE,
                         SQL_QUICK),
          SQL_HANDLE_STMT, handle_, "SQLStatistics");
}

void Statement::foreign_keys_of(const std::u16string& schema, const std::u16string& table) {
    // The primary-key side is left null, and this table is named as the foreign-key side, so the
    // rows are the keys it declares toward other tables.
    check(SQLForeignKeysW(handle_, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, wide_or_null(schema), SQL_NTS,
                          wide(table), SQL_NTS),
          SQL_HANDLE_STMT, handle_, "SQLForeignKeys");
}

void Statement::columns(const std::u16string& schema_pattern, const std::u16string& table_pattern) {
    // The column name pattern is null, so every column of each matching table is listed.
    check(SQLColumnsW(handle_, nullptr, 0, wide_or_null(schema_pattern), SQL_NTS, wide(table_pattern), SQL_NTS, nullptr, 0),
          SQL_HANDLE_STMT, handle_, "SQLColumns");
}

int Statement::column_count() const {
    SQLSMALLINT count = 0;
    check(SQLNumResultCols(handle_, &count), SQL_HANDLE_STMT, handle_, "SQLNumResultCols");
    return count;
}

ColumnInfo Statement::describe(int column) const {
    SQLWCHAR name[512] = {};
    SQLSMALLINT name_length = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    // Here the name buffer's size, 512, is given in characters.
    check(SQLDescribeColW(handle_, static_cast<SQLUSMALLINT>(column), name, 512, &name_length, &type, &size, &digits,
                          &nullable),
          SQL_HANDLE_STMT, handle_, "SQLDescribeCol");
    ColumnInfo info;
    info.name = reinterpret_cast<const char16_t*>(name);
    info.sql_type = type;
    info.size = size;
    info.decimal_digits = digits;
    // Reads a numeric descriptor field; the string arguments are null because only the number is
    // wanted.
    auto attribute = [&](SQLUSMALLINT field) {
        SQLLEN value = 0;
        check(SQLColAttributeW(handle_, static_cast<SQLUSMALLINT>(column), field, nullptr, 0, nullptr, &value),
              SQL_HANDLE_STMT, handle_, "SQLColAttribute");
        return value;
    };
    // Any value other than SQL_TRUE gives false.
    info.is_unsigned = attribute(SQL_DESC_UNSIGNED) == SQL_TRUE;
    info.auto_increment = attribute(SQL_DESC_AUTO_UNIQUE_VALUE) == SQL_TRUE;
    return info;
}

bool Statement::fetch() {
    const SQLRETURN r = SQLFetch(handle_);
    // SQL_NO_DATA past the last row gives false; other failures throw.
    if (r == SQL_NO_DATA) return false;
    check(r, SQL_HANDLE_STMT, handle_, "SQLFetch");
    return true;
}

std::optional<std::u16string> Statement::text(int column) {
    std::u16string value;
    SQLWCHAR buffer[256];
    // Long values arrive in pieces, each holding at most 255 characters and a terminator.
    // SQL_SUCCESS_WITH_INFO marks a truncated piece with more to come, and SQL_NO_DATA after the
    // last piece also ends the loop.
    for (;;) {
        SQLLEN length = 0;
        const SQLRETURN r =
            SQLGetData(handle_, static_cast<SQLUSMALLINT>(column), SQL_C_WCHAR, buffer, sizeof buffer, &length);
        if (r == SQL_NO_DATA) break;
        check(r, SQL_HANDLE_STMT, handle_, "SQLGetData");
        // A NULL column is reported on the first call, before any text has been added.
        if (length == SQL_NULL_DATA) return std::nullopt;
        value += reinterpret_cast<const char16_t*>(buffer);
        if (r == SQL_SUCCESS) break;  // the rest arrives in further calls only after SQL_SUCCESS_WITH_INFO
    }
    return value;
}

std::optional<long long> Statement::integer(int column) {
    SQLBIGINT value = 0;
    SQLLEN length = 0;
    // The driver converts the column to a signed 64-bit integer; a value it cannot convert throws.
    check(SQLGetData(handle_, static_cast<SQLUSMALLINT>(column), SQL_C_SBIGINT, &value, sizeof value, &length),
          SQL_HANDLE_STMT, handle_, "SQLGetData");
    if (length == SQL_NULL_DATA) return std::nullopt;
    return static_cast<long long>(value);
}

// SQL_CLOSE discards any pending results but keeps the handle, so the statement can run again.
void Statement::close_cursor() { SQLFreeStmt(handle_, SQL_CLOSE); }

bool Statement::more_results() {
    const SQLRETURN r = SQLMoreResults(handle_);
    if (r == SQL_NO_DATA) return false;
    check(r, SQL_HANDLE_STMT, handle_, "SQLMoreResults");
    // When this returns true, the next result is ready to describe and fetch.
    return true;
}

namespace {

// The name pairs a driver-manager listing (SQLDriversW, SQLDataSourcesW) gives, in its order.
template <class List>
std::vector<std::pair<std::u16string, std::u16string>> listing(List list, const char* what) {
    std::vector<std::pair<std::u16string, std::u16string>> entries;
    SQLHENV env = environment();
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        SQLWCHAR first[256] = {}, second[1024] = {};
        SQLSMALLINT first_length = 0, second_length = 0;
        // The driver manager walks its list from SQL_FETCH_FIRST, then SQL_FETCH_NEXT, until
        // SQL_NO_DATA; the two buffers hold 256 and 1024 characters.
        const SQLRETURN r = list(env, direction, first, 256, &first_length, second, 1024, &second_length);
        if (r == SQL_NO_DATA) break;
        check(r, SQL_HANDLE_ENV, env, what);
        entries.emplace_back(reinterpret_cast<const char16_t*>(first), reinterpret_cast<const char16_t*>(second));
        direction = SQL_FETCH_NEXT;
    }
    return entries;
}

}  // namespace

std::vector<std::u16string> installed_drivers() {
    std::vector<std::u16string> drivers;
    // The second field, the driver's attribute list, is dropped.
    for (auto& [name, attributes] : listing(SQLDriversW, "SQLDrivers")) drivers.push_back(std::move(name));
    return drivers;
}

std::vector<DataSource> data_sources() {
    std::vector<DataSource> sources;
    // For data sources, the second field SQLDataSourcesW returns is the source's driver
    // description.
    for (auto& [name, driver] : listing(SQLDataSourcesW, "SQLDataSources"))
        sources.push_back({std::move(name), std::move(driver)});
    return sources;
}

}  // namespace velmora::odbc
