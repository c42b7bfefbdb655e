// The database side of reverse engineering: a connection made from a connection string,
// SQL queries on it, and the import of the database's tables, views, columns, keys and
// foreign keys into a model. Failures of the connection and of queries are kept as texts in
// LastError (without passwords); any other failure is an error at its call.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/odbc/odbc.h"
#include "reverse/bulk_catalog.h"
#include "store/tabulon.h"

namespace velmora::reverse {

class TDBAccess {
public:
    TDBAccess() = default;
    virtual ~TDBAccess();
    TDBAccess(const TDBAccess&) = delete;
    TDBAccess& operator=(const TDBAccess&) = delete;

    // Set before the first Connect (the connection-string editor stores its choice here).
    std::u16string ConnectionString;
    // The schemas ImportSchema reads, by their exact names; empty: every schema but the
    // database's own catalogs.
    std::vector<std::u16string> Schemas;
    std::u16string LastError;
    // The LastError text of every query of one table (columns, keys, foreign keys) that
    // failed during ImportSchema, in order; the import goes on without what it would have read.
    std::vector<std::u16string> QueryFailures;
    // What the last ImportSchema added to the model.
    struct ImportCounts {
        int objects = 0;
        int properties = 0;
        int foreigns = 0;
    } Imported;

    bool Connect();
    // After connecting: false with the reason in LastError when what the connection reached
    // is no database (a text file opened by the SQLite driver, say).
    bool ProbeDatabase();
    // Runs the query; its result stays open in the current query.
    bool OpenQuery(const std::u16string& sql);
    void Disconnect();
    // The object name of a table: its name in the database's default schema ("public", "dbo",
    // "main" or none), "schema.table" in any other, so that tables of one name in two schemas
    // stay apart.
    static std::u16string ObjectNameOf(const std::u16string& schema, const std::u16string& table);
    // Appends an object per table and view, a property per column and a foreign per column
    // pair of every foreign key to the model. False, with the model unchanged, when no
    // connection can be made or it reaches no database.
    bool ImportSchema(ISysModel* model);
    // The columns marked as key: the table's primary key, or without one its first unique index.
    std::vector<std::u16string> KeyColumns(const std::u16string& schema, const std::u16string& table);
    bool IsKeyColumn(const std::u16string& table, const std::u16string& column);
    // The table's column names as the catalog lists them, in their order; the table and
    // schema names are matched exactly, never as patterns.
    std::vector<std::u16string> CatalogColumnNames(const std::u16string& schema, const std::u16string& table);

    velmora::odbc::Connection& conn() { return conn_; }
    // The current query (after a successful OpenQuery).
    velmora::odbc::Statement* qry() { return qry_ ? &*qry_ : nullptr; }

private:
    std::vector<std::u16string> UniqueIndexColumns(const std::u16string& schema, const std::u16string& table);
    // The tables and views to import, in the catalog's order.
    std::vector<CatalogTable> ListTables();
    // Appends the table's object with a property per column it can describe.
    void ImportTable(const CatalogTable& table, ISysObjectList* objects, const std::u16string& model_id,
                     CatalogInBulk& bulk, const std::u16string& quote);
    // The table's result columns named as the catalog names them, and its key columns;
    // nothing, with the failure kept, when the table cannot be queried.
    std::optional<std::vector<velmora::odbc::ColumnInfo>> DescribeTable(const CatalogTable& table, CatalogInBulk& bulk,
                                                                        const std::u16string& quote,
                                                                        std::vector<std::u16string>& keys);
    // The column pairs of the table's foreign keys, each key's in key order.
    std::vector<ForeignRow> ForeignRowsOf(const CatalogTable& table, const CatalogInBulk& bulk);
    void QueryFailed(const std::u16string& table, const std::exception& e);

    velmora::odbc::Connection conn_;
    std::optional<velmora::odbc::Statement> qry_;
};

// The data module the reverse-engineering dialog makes for each import.
class TReserveEngineer : public TDBAccess {};

}  // namespace velmora::reverse
