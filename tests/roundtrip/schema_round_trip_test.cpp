// A schema moved through the program: imported from a real database into the example's model,
// written out by the example's DDL strategy, applied to a fresh database, and compared with the
// original; the example's code strategies compile for the imported model.
#include <algorithm>
#include <iterator>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <QString>

#include "app/model_application.h"
#include "codegen/generation_run.h"
#include "platform/com/ansi_text.h"
#include "platform/com/error.h"
#include "reverse/db_access.h"
#include "store/list_items.h"
#include "tests/reverse/test_databases.h"
#include "tests/support/component_test.h"
#include "tests/support/file_text.h"
#include "tests/support/run_program.h"

namespace velmora::testing {
namespace {

using velmora::com::check;
using velmora::com::to_utf8;
using Lines = std::vector<std::string>;

// The program's full path on $PATH, or empty.
std::string find_program(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    // The loop runs while start is at most the string's length, so an empty last entry is still
    // tried. For "/a:/b:" it tries "/a", then "/b", then an empty folder, which makes the
    // candidate the bare name, relative to the working folder; start then passes the end and the
    // loop stops.
    for (std::size_t start = 0; start <= dirs.size();) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::filesystem::path candidate = std::filesystem::path(dirs.substr(start, end - start)) / name;
        // Only a file the process may execute counts, and the first hit in $PATH order wins.
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return {};
}

// A uniquely named folder under the system's temporary folder that lives as long as the object and
// is removed with all its contents when the object goes.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-roundtrip-XXXXXX").string();
        // mkdtemp rewrites the six X's in the buffer it is given, which is why the pattern is a
        // mutable std::string passed through data().
        path_ = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Every row of a query, its columns joined by " | ", sorted.
Lines rows_of(const std::u16string& connection, const std::u16string& query) {
    // Each call opens and closes its own connection, so any connection string works and nothing
    // stays open between queries.
    velmora::odbc::Connection c;
    c.open(connection);
    auto rows = c.statement();
    rows.execute(query);
    Lines out;
    const int columns = rows.column_count();
    while (rows.fetch()) {
        std::string line;
        // Columns are numbered from 1, and a null value is written as "<null>": a row (7, NULL)
        // becomes "7 | <null>".
        for (int i = 1; i <= columns; ++i) line += (i > 1 ? " | " : "") + to_utf8(rows.text(i).value_or(u"<null>"));
        out.push_back(line);
    }
    // Sorting makes the result independent of the order the server returns rows in, and gives
    // only_in the sorted input std::set_difference needs.
    std::sort(out.begin(), out.end());
    return out;
}

// The lines of a that b lacks, one per line, for failure messages.
std::string only_in(const Lines& a, const Lines& b) {
    Lines missing;
    // Both sides must be sorted; duplicates count by multiplicity, so a line twice in a and once
    // in b is reported once.
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(missing));
    std::string out;
    for (const std::string& line : missing) out += "\n  " + line;
    return out;
}

// Expects two sorted descriptions to be equal, naming the lines that differ.
#define EXPECT_SAME_LINES(copy, original)                                                                  \
    do {                                                                                                   \
        const Lines copy_lines = (copy), original_lines = (original);                                      \
        EXPECT_EQ(copy_lines, original_lines) << "only in the copy:" << only_in(copy_lines, original_lines) \
                                              << "\nonly in the original:" << only_in(original_lines, copy_lines); \
    } while (false)

// The columns of a row of rows_of.
Lines fields(const std::string& row) {
    Lines part;
    for (std::size_t start = 0;;) {
        const std::size_t end = row.find(" | ", start);
        // Splits on the separator rows_of writes: "a | b | c" gives "a" (start 0, end 1), then "b"
        // (start 4, end 5), then "c" (start 8, no separator left).
        part.push_back(row.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return part;
        start = end + 3;
    }
}

// Lines as model_lines writes them without types: each table with its columns in order.
void add_tables(const std::map<std::string, Lines>& columns, const std::set<std::string>& keys, Lines& out) {
    // The map gives tables in name order; each column list keeps the order it was filled in, which
    // the callers make the ordinal order by sorting rows whose position field is zero-padded.
    for (const auto& [table, names] : columns) {
        std::string marked;
        // A column is a key when "table.column" is in keys: table "customer" with keys
        // {"customer.id"} and columns id, name gives "customer ( id:key name )", the same shape
        // model_lines writes when types are left out.
        for (const std::string& column : names) marked += " " + column + (keys.count(table + "." + column) ? ":key" : "");
        out.push_back(table + " (" + marked + " )");
    }
}

// The name the import gives a table.
std::string object_name(const std::string& schema, const std::string& table) {
    // The public schema, and an empty schema, leave the bare table name; any other schema is
    // prefixed: ("sales", "customer") gives "sales.customer", ("public", "log") gives "log".
    return schema == "public" || schema.empty() ? table : schema + "." + table;
}

// What a model holds, one line per object, column and foreign row, sorted: objects with their
// columns in order, each column's type code and key flag, and the foreign rows.
Lines model_lines(ISysModel* model, bool with_types = true) {
    Lines out;
    ComPtr<ISysObjectList> objects;
    check(model->get_SysObjectList(objects.out()));
    // Objects and their properties are read in list order, so each object's line lists its columns
    // in the model's order even after the final sort.
    tabulon::for_each_item<ISysObject>(objects.get(), [&](ISysObject* o) {
        Bstr name;
        check(o->get_ObjectName(name.out()));
        std::string columns;
        ComPtr<ISysPropertyList> properties;
        check(o->get_SysPropertyList(properties.out()));
        tabulon::for_each_item<ISysProperty>(properties.get(), [&](ISysProperty* p) {
            Bstr column;
            LONG type = 0;
            VARIANT_BOOL primary = VARIANT_FALSE;
            check(p->get_PropertyName(column.out()));
            check(p->get_PropertyType(&type));
            check(p->get_IsPrimary(&primary));
            columns += " " + to_utf8(column.view());
            // Without types the lines match what add_tables builds from a server's own listing,
            // which knows no model type codes.
            if (with_types) columns += ":" + std::to_string(type);
            // The key flag comes after the type code, giving " id:<type>:key" with types and "
            // id:key" without.
            if (primary != VARIANT_FALSE) columns += ":key";
        });
        out.push_back(to_utf8(name.view()) + " (" + columns + " )");
    });
    ComPtr<ISysForeignList> foreigns;
    check(model->get_SysForeignList(foreigns.out()));
    tabulon::for_each_item<ISysForeign>(foreigns.get(), [&](ISysForeign* f) {
        Bstr a, b, c, d;
        check(f->get_ForeignObject(a.out()));
        check(f->get_ForeignKey(b.out()));
        check(f->get_PrimaryObject(c.out()));
        check(f->get_PrimaryKey(d.out()));
        // Each foreign row is one line, so the comparison with postgres_information, which writes
        // one line per column pair, expects a composite key to arrive as one row per pair.
        out.push_back("foreign " + to_utf8(a.view()) + "." + to_utf8(b.view()) + " -> " + to_utf8(c.view()) + "." +
                      to_utf8(d.view()));
    });
    // Sorting makes two models equal whatever the order of their object and foreign lists.
    std::sort(out.begin(), out.end());
    return out;
}

class SchemaRoundTripTest : public ComponentTest {
protected:
    // Registered once before the suite's first test, since every test loads the example through
    // these libraries.
    static void SetUpTestSuite() { register_libraries({TABULON_LIBRARY, STORAGE_LIBRARY, MAPENGINE_LIBRARY}); }

    // The example with its model emptied, ready to take an import.
    void SetUp() override {
        // Each test starts from a freshly loaded example, so one test's import or generation
        // leaves nothing for the next.
        app_.LoadFromFile(QStringLiteral(EXAMPLE_MODEL));
        model_ = empty_example_model();
    }

    ComPtr<ISysModel> empty_example_model() {
        ComPtr<ISysModelList> models;
        check(app_.DataManager->get_SysModelList(models.out()));
        ComPtr<ISysModel> model;
        // The first model of the example is the one that takes the import.
        check(models->get_Items(0, model.out()));
        ComPtr<ISysObjectList> objects;
        check(model->get_SysObjectList(objects.out()));
        // Only objects and foreign rows are cleared; the strategy groups and the rest of the
        // example stay, so generate can still use them. Tests call this again before a second
        // import into the same model_.
        check(objects->Clear());
        ComPtr<ISysForeignList> foreigns;
        check(model->get_SysForeignList(foreigns.out()));
        check(foreigns->Clear());
        return model;
    }

    void import(const std::u16string& connection) {
        velmora::reverse::TReserveEngineer engineer;
        engineer.ConnectionString = connection;
        // An ASSERT in a helper returning void ends only the helper, which is why callers check
        // HasFatalFailure afterwards.
        ASSERT_TRUE(engineer.ImportSchema(model_.get())) << to_utf8(engineer.LastError);
        // The message, and so front(), is only evaluated when the assertion fails, that is when
        // the list is not empty.
        ASSERT_TRUE(engineer.QueryFailures.empty()) << to_utf8(engineer.QueryFailures.front());
    }

    // Runs the example's strategy group of that name into folder.
    void generate(const std::u16string& group_name, const std::filesystem::path& folder) {
        ComPtr<ISysStrategyGrpList> groups;
        check(app_.DataManager->get_SysStrategyGrpList(groups.out()));
        ComPtr<ISysStrategyGrp> group;
        tabulon::for_each_item<ISysStrategyGrp>(groups.get(), [&](ISysStrategyGrp* g) {
            Bstr name;
            check(g->get_Name(name.out()));
            // Groups are matched by exact name; if several share a name, the last one in the list
            // is kept.
            if (name.view() == group_name) group = ComPtr<ISysStrategyGrp>(g);
        });
        ASSERT_TRUE(group) << to_utf8(group_name);
        std::string log;
        const auto outcome = velmora::codegen::run_generation(
            app_.DataManager.get(), group.get(), velmora::com::from_utf8(folder.string()),
            [&](std::u16string_view line) { log += to_utf8(line) + "\n"; });
        ASSERT_EQ(outcome, velmora::codegen::RunOutcome::Completed) << log;
        // A completed run alone does not pass: a log line containing the kLogFailed text also
        // fails the test.
        ASSERT_EQ(log.find(to_utf8(velmora::codegen::kLogFailed)), std::string::npos) << log;
    }

    // Every file of the example's code strategies for the model compiles or imports.
    void expect_generated_code_compiles() {
        // Output goes to a folder of its own that is removed when this method returns.
        TempFolder out;
        // The group named by this literal is expected to write the csharp, java, typescript and
        // python folders read below.
        generate(u"全部", out.path());
        // Options come before the file names added below; program is looked up on $PATH.
        struct Compiler {
            const char* program;
            const char* folder;
            const char* extension;
            std::vector<std::string> options;
        };
        // javac needs an output folder for its classes; placing it inside out keeps it under the
        // folder's removal.
        const std::string classes = (out.path() / "classes").string();
        const Compiler compilers[] = {
            {"mcs", "csharp", ".cs", {"-target:library", "-out:" + (out.path() / "model.dll").string()}},
            {"javac", "java", ".java", {"-d", classes}},
            {"tsc", "typescript", ".ts", {"--strict", "--noEmit"}},
        };
        for (const Compiler& c : compilers) {
            const std::string program = find_program(c.program);
            if (program.empty()) {
                // A missing compiler is a non-fatal failure, so the remaining languages are still
                // checked.
                ADD_FAILURE() << c.program << " is not installed (scripts/install-deps.sh installs it)";
                continue;
            }
            std::vector<std::string> args = c.options;
            // Only files directly in that folder with that extension are passed; subfolders are
            // not searched.
            for (const auto& entry : std::filesystem::directory_iterator(out.path() / c.folder))
                if (entry.path().extension() == c.extension) args.push_back(entry.path().string());
            // At least one source file must have been found, otherwise the compiler would run on
            // nothing and prove nothing.
            ASSERT_GT(args.size(), c.options.size()) << c.folder;
            const ProgramRun run = run_program(program, args);
            EXPECT_EQ(run.status, 0) << c.program << ":\n" << run.out << run.err;
        }
        // With -c, the folder after the code becomes sys.argv[1]; putting it first on sys.path
        // makes "import models" load the generated package.
        const ProgramRun python = run_program(
            find_program("python3"),
            {"-c", "import sys; sys.path.insert(0, sys.argv[1]); import models", (out.path() / "python").string()});
        EXPECT_EQ(python.status, 0) << python.err;
    }

    velmora::app::TModelApplication app_;
    ComPtr<ISysModel> model_;
};

// The hard cases: two schemas besides public with a table name used twice, tables without
// keys, composite primary and foreign keys, two foreign keys between one pair of tables, a
// table referring to itself, views, names that need quoting or are keywords, and the common
// column types.
const std::u16string kPostgresSchema[] = {
    u"create schema sales",
    u"create schema \"Stock \"\"Room\"\"\"",
    u"create table customer (id serial primary key, name varchar(80) not null, email text, created timestamp, "
    u"active boolean, balance numeric(12,2), ratio double precision, born date, wake time, visits bigint, "
    u"rank smallint, token uuid, photo bytea, code char(4), \"class\" integer, \"2nd phone\" varchar(20), "
    u"\"select\" text, referrer integer references customer(id))",
    u"create table sales.customer (id integer primary key, region varchar(20))",
    u"create table sales.\"Order\" (order_no integer, year integer, customer_id integer references customer(id), "
    u"local_customer integer references sales.customer(id), primary key (order_no, year))",
    u"create table sales.order_line (order_no integer, year integer, line integer, amount numeric(10,2), "
    u"primary key (order_no, year, line), foreign key (order_no, year) references sales.\"Order\"(order_no, year))",
    u"create table sales.transfer (id integer primary key, from_customer integer references customer(id), "
    u"to_customer integer references customer(id))",
    u"create table sales.swap (id integer primary key, a_no integer, a_year integer, b_no integer, b_year integer, "
    u"foreign key (a_no, a_year) references sales.\"Order\"(order_no, year), "
    u"foreign key (b_no, b_year) references sales.\"Order\"(order_no, year))",
    u"create table \"Stock \"\"Room\"\"\".\"Item Table\" (\"Item No\" integer primary key, \"Label \"\"x\"\"\" varchar(30), "
    u"\"sales.customer\" integer references sales.customer(id))",
    u"create table log (at timestamp, log text)",
    u"create view sales.big_orders as select order_no, year from sales.\"Order\" where year > 2000",
};

// Columns with their types, primary keys and foreign keys of every schema but the system's.
const std::u16string kPostgresCatalog[] = {
    u"select n.nspname, c.relname, a.attname, format_type(a.atttypid, a.atttypmod) from pg_catalog.pg_attribute a "
    u"join pg_catalog.pg_class c on c.oid = a.attrelid join pg_catalog.pg_namespace n on n.oid = c.relnamespace "
    u"where c.relkind in ('r', 'v') and a.attnum > 0 and not a.attisdropped "
    u"and n.nspname not in ('pg_catalog', 'information_schema') and n.nspname not like 'pg_toast%'",
    u"select n.nspname, c.relname, string_agg(a.attname, ',' order by k.ord) from pg_catalog.pg_constraint con "
    u"join pg_catalog.pg_class c on c.oid = con.conrelid join pg_catalog.pg_namespace n on n.oid = c.relnamespace "
    u"cross join lateral unnest(con.conkey) with ordinality as k(attnum, ord) "
    u"join pg_catalog.pg_attribute a on a.attrelid = c.oid and a.attnum = k.attnum "
    u"where con.contype = 'p' group by con.oid, n.nspname, c.relname",
    u"select fn.nspname, fc.relname, string_agg(fa.attname, ',' order by k.ord), pn.nspname, pc.relname, "
    u"string_agg(pa.attname, ',' order by k.ord) from pg_catalog.pg_constraint con "
    u"join pg_catalog.pg_class fc on fc.oid = con.conrelid join pg_catalog.pg_namespace fn on fn.oid = fc.relnamespace "
    u"join pg_catalog.pg_class pc on pc.oid = con.confrelid join pg_catalog.pg_namespace pn on pn.oid = pc.relnamespace "
    u"cross join lateral unnest(con.conkey, con.confkey) with ordinality as k(fk, pk, ord) "
    u"join pg_catalog.pg_attribute fa on fa.attrelid = fc.oid and fa.attnum = k.fk "
    u"join pg_catalog.pg_attribute pa on pa.attrelid = pc.oid and pa.attnum = k.pk "
    u"where con.contype = 'f' group by con.oid, fn.nspname, fc.relname, pn.nspname, pc.relname",
};

// The catalog as a model can carry it: a model keeps no scale of a number, and the driver
// reports fixed-length texts as texts of that length.
Lines postgres_catalog(const std::u16string& connection) {
    // The three catalog queries give column types, primary keys and foreign keys; their rows are
    // pooled and normalised together.
    Lines all;
    for (const auto& query : kPostgresCatalog) {
        Lines part = rows_of(connection, query);
        all.insert(all.end(), part.begin(), part.end());
    }
    for (std::string& line : all) {
        // rfind finds the type, the last field; at + 9 is the end of "| numeric", so "... |
        // balance | numeric(12,2)" becomes "... | balance | numeric", dropping precision and
        // scale.
        if (const auto at = line.rfind("| numeric("); at != std::string::npos) line.resize(at + 9);
        // at + 11 is the end of "| character", so "| character(4)" becomes "| character
        // varying(4)", as the copy built from the model spells it.
        if (const auto at = line.rfind("| character("); at != std::string::npos) line.insert(at + 11, " varying");
    }
    // Edited lines can change their order, so the pool is sorted again.
    std::sort(all.begin(), all.end());
    return all;
}

// Each imported table, column, primary-key column and foreign-key column pair, as the
// server's information_schema lists them.
Lines postgres_information(const std::u16string& connection) {
    Lines out;
    std::map<std::string, Lines> columns;
    std::set<std::string> keys;
    // Padding the ordinal position to four digits makes text order agree with column order: "0002"
    // sorts before "0010", where "2" would sort after "10".
    for (const std::string& row : rows_of(connection,
             u"select table_schema, table_name, lpad(ordinal_position::text, 4, '0'), column_name "
             u"from information_schema.columns where table_schema not in ('pg_catalog', 'information_schema')")) {
        const Lines f = fields(row);
        // The position field is used only for ordering; view columns are listed here too, so views
        // appear as objects with columns.
        columns[object_name(f[0], f[1])].push_back(f[3]);
    }
    // Primary-key columns come from key_column_usage rows of constraints whose type is PRIMARY
    // KEY.
    for (const std::string& row : rows_of(connection,
             u"select k.table_schema, k.table_name, k.column_name from information_schema.table_constraints t "
             u"join information_schema.key_column_usage k on k.constraint_schema = t.constraint_schema "
             u"and k.constraint_name = t.constraint_name where t.constraint_type = 'PRIMARY KEY'")) {
        const Lines f = fields(row);
        keys.insert(object_name(f[0], f[1]) + "." + f[2]);
    }
    add_tables(columns, keys, out);
    // Pairing by position_in_unique_constraint and ordinal_position turns a composite key into one
    // line per column pair: sales.swap (a_no, a_year) gives a_no -> order_no and a_year -> year.
    for (const std::string& row : rows_of(connection,
             u"select fk.table_schema, fk.table_name, fk.column_name, pk.table_schema, pk.table_name, pk.column_name "
             u"from information_schema.referential_constraints r "
             u"join information_schema.key_column_usage fk on fk.constraint_schema = r.constraint_schema "
             u"and fk.constraint_name = r.constraint_name "
             u"join information_schema.key_column_usage pk on pk.constraint_schema = r.unique_constraint_schema "
             u"and pk.constraint_name = r.unique_constraint_name "
             u"and pk.ordinal_position = fk.position_in_unique_constraint")) {
        const Lines part = fields(row);
        out.push_back("foreign " + object_name(part[0], part[1]) + "." + part[2] + " -> " + object_name(part[3], part[4]) +
                      "." + part[5]);
    }
    // Foreign lines and table lines are sorted together, as model_lines does.
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(SchemaRoundTripTest, PostgresSchemasComeBackWhole) {
    auto source = PostgresDatabase::create();
    // Without the server variable the test is skipped, not failed.
    if (!source) GTEST_SKIP() << "no PostgreSQL server given in VELMORA_TEST_POSTGRES";
    source->run(std::vector<std::u16string>(std::begin(kPostgresSchema), std::end(kPostgresSchema)));
    import(source->connection());
    // import's assertions end only import, so a failed import is caught here before the model is
    // read.
    ASSERT_FALSE(HasFatalFailure());
    // Kept with type codes for the final comparison after the copy is read back.
    const Lines imported = model_lines(model_.get());
    // The import must hold every table, column, key flag and foreign pair the server's
    // information_schema lists.
    EXPECT_SAME_LINES(model_lines(model_.get(), false), postgres_information(source->connection()));

    TempFolder out;
    generate(u"PostgreSQL 建表脚本", out.path());
    ASSERT_FALSE(HasFatalFailure());
    // The DDL group writes one script, sql/schema.sql.
    const std::string script = read_text(out.path() / "sql" / "schema.sql");
    // The variable was already found set for source, so a second fresh database is created here.
    auto copy = PostgresDatabase::create();
    try {
        // Every statement of the script, each result looked at so that none fails unseen.
        velmora::odbc::Connection c;
        c.open(copy->connection());
        auto statements = c.statement();
        // The whole script goes to the server in one execute; more_results then steps through each
        // statement's result.
        statements.execute(velmora::com::from_utf8(script));
        while (statements.more_results()) {
        }
    } catch (const velmora::odbc::Error& e) {
        // Any driver error fails the test and shows the script that caused it.
        FAIL() << e.what() << "\n" << script;
    }
    // Both catalogs go through the same normalisation, so only differences a model could carry
    // remain.
    EXPECT_SAME_LINES(postgres_catalog(copy->connection()), postgres_catalog(source->connection()));

    // Read back, the copy gives the same model, types included.
    model_ = empty_example_model();
    import(copy->connection());
    // Imported back from the copy, the model must match the first import including type codes.
    EXPECT_SAME_LINES(model_lines(model_.get()), imported);

    // Code strategies run over the imported model, not the example's original one.
    expect_generated_code_compiles();
}

// MariaDB has no schemas inside a database: a schema-qualified name stays one name there.
TEST_F(SchemaRoundTripTest, PostgresSchemasMoveToMariaDb) {
    auto source = PostgresDatabase::create();
    if (!source) GTEST_SKIP() << "no PostgreSQL server given in VELMORA_TEST_POSTGRES";
    auto copy = MariaDatabase::create();
    // The test needs both servers; either one missing skips it.
    if (!copy) GTEST_SKIP() << "no MariaDB server given in VELMORA_TEST_MARIADB";
    const std::string client = find_program("mariadb");
    // The script is applied with the client program, so its absence is a fatal failure rather than
    // a skip.
    ASSERT_FALSE(client.empty()) << "the mariadb client is not installed (scripts/install-deps.sh installs it)";
    source->run(std::vector<std::u16string>(std::begin(kPostgresSchema), std::end(kPostgresSchema)));
    import(source->connection());
    ASSERT_FALSE(HasFatalFailure());
    // Types are left out here: only objects, columns, key flags and foreign pairs are compared
    // after the move.
    const Lines imported = model_lines(model_.get(), false);

    TempFolder out;
    generate(u"MariaDB 建表脚本", out.path());
    ASSERT_FALSE(HasFatalFailure());
    const std::filesystem::path script = out.path() / "sql" / "mariadb.sql";
    // The password goes through the environment, not the process list.
    ::setenv("MYSQL_PWD", to_utf8(copy->value(u"Pwd")).c_str(), 1);
    // Host, port and user come from the MariaDB connection string's Server, Port and Uid values;
    // --execute runs the client's source command on the generated script inside the fresh
    // database.
    const ProgramRun applied =
        run_program(client, {"--protocol=tcp", "--host=" + to_utf8(copy->value(u"Server")),
                             "--port=" + to_utf8(copy->value(u"Port")), "--user=" + to_utf8(copy->value(u"Uid")),
                             "--database=" + to_utf8(copy->name()), "--execute=source " + script.string()});
    ::unsetenv("MYSQL_PWD");
    // A non-zero status shows the client's errors together with the script.
    ASSERT_EQ(applied.status, 0) << applied.err << "\n" << read_text(script);

    model_ = empty_example_model();
    import(copy->connection());
    // Read back from MariaDB, the model must keep the same objects, columns, keys and foreign
    // pairs.
    EXPECT_SAME_LINES(model_lines(model_.get(), false), imported);
}

// The same hard cases in one SQLite file, schema-qualified names being names with a dot.
const std::u16string kSqliteSchema[] = {
    u"create table customer (id integer primary key autoincrement, name varchar(80) not null, email text, "
    u"created timestamp, active bit, balance numeric(12,2), ratio double, born date, wake time, visits bigint, "
    u"rank smallint, photo blob, code char(4), \"class\" integer, \"2nd phone\" varchar(20), \"select\" text, "
    u"referrer integer references customer(id))",
    u"create table \"sales.customer\" (id integer primary key, region varchar(20))",
    u"create table \"sales.Order\" (order_no integer, year integer, customer_id integer references customer(id), "
    u"local_customer integer references \"sales.customer\"(id), primary key (order_no, year))",
    u"create table \"sales.order_line\" (order_no integer, year integer, line integer, amount numeric(10,2), "
    u"primary key (order_no, year, line), foreign key (order_no, year) references \"sales.Order\"(order_no, year))",
    u"create table \"sales.transfer\" (id integer primary key, from_customer integer references customer(id), "
    u"to_customer integer references customer(id))",
    u"create table \"sales.swap\" (id integer primary key, a_no integer, a_year integer, b_no integer, b_year integer, "
    u"foreign key (a_no, a_year) references \"sales.Order\"(order_no, year), "
    u"foreign key (b_no, b_year) references \"sales.Order\"(order_no, year))",
    u"create table \"Stock \"\"Room\"\".Item Table\" (\"Item No\" integer primary key, \"Label \"\"x\"\"\" varchar(30), "
    u"\"sales.customer\" integer references \"sales.customer\"(id))",
    u"create table log (at timestamp, log text)",
    u"create view \"sales.big_orders\" as select order_no, year from \"sales.Order\" where year > 2000",
};

// Tables and views with their columns in order and places in the primary key, and each
// foreign key with its columns on both sides.
Lines sqlite_catalog(const std::u16string& connection) {
    Lines all = rows_of(connection,
                        u"select m.name, p.cid, p.name, p.pk from sqlite_master m, pragma_table_info(m.name) p "
                        u"where m.type in ('table', 'view') and m.name not like 'sqlite%'");
    // Grouping by the key's id puts all columns of one foreign key on one row, their names joined
    // by commas.
    Lines keys = rows_of(connection,
                         u"select m.name, group_concat(f.\"from\"), f.\"table\", group_concat(f.\"to\") "
                         u"from sqlite_master m, pragma_foreign_key_list(m.name) f where m.type = 'table' "
                         u"group by m.name, f.id");
    // Column rows and key rows are pooled and sorted as one list.
    all.insert(all.end(), keys.begin(), keys.end());
    std::sort(all.begin(), all.end());
    return all;
}

// Each table, column, primary-key column and foreign-key column pair as SQLite lists them.
Lines sqlite_information(const std::u16string& connection) {
    Lines out;
    std::map<std::string, Lines> columns;
    std::set<std::string> keys;
    // Zero-padding the 0-based cid keeps columns in order: cid 7 gives "0007", cid 12 gives
    // "00012" cut to its last four, "0012".
    for (const std::string& row : rows_of(connection,
             u"select m.name, substr('000' || p.cid, -4), p.name, p.pk from sqlite_master m, pragma_table_info(m.name) p "
             u"where m.type in ('table', 'view') and m.name not like 'sqlite%'")) {
        const Lines f = fields(row);
        columns[f[0]].push_back(f[2]);
        // Any non-zero pk value is a place in the primary key, so the column is marked as a key.
        if (f[3] != "0") keys.insert(f[0] + "." + f[2]);
    }
    add_tables(columns, keys, out);
    // Unlike sqlite_catalog, this lists one row per column pair, to match the model's foreign
    // rows.
    for (const std::string& row : rows_of(connection,
             u"select m.name, f.\"from\", f.\"table\", f.\"to\" from sqlite_master m, pragma_foreign_key_list(m.name) f "
             u"where m.type = 'table'")) {
        const Lines f = fields(row);
        out.push_back("foreign " + f[0] + "." + f[1] + " -> " + f[2] + "." + f[3]);
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(SchemaRoundTripTest, SqliteFilesComeBackWhole) {
    const std::string sqlite = find_program("sqlite3");
    // The sqlite3 program applies the script, so its absence is a fatal failure.
    ASSERT_FALSE(sqlite.empty()) << "sqlite3 is not installed (scripts/install-deps.sh installs it)";
    // The source file lives in a temporary folder removed with the object.
    SqliteDatabase source;
    source.run(std::vector<std::u16string>(std::begin(kSqliteSchema), std::end(kSqliteSchema)));
    import(source.connection());
    ASSERT_FALSE(HasFatalFailure());
    const Lines imported = model_lines(model_.get());
    EXPECT_SAME_LINES(model_lines(model_.get(), false), sqlite_information(source.connection()));

    TempFolder out;
    generate(u"SQLite 建表脚本", out.path());
    ASSERT_FALSE(HasFatalFailure());
    const std::filesystem::path script = out.path() / "sql" / "sqlite.sql";
    // A second file in a folder of its own, empty until the script runs.
    SqliteDatabase copy;
    // -bail stops at the first failing statement, and .read runs the script; its path is quoted so
    // that spaces in it survive.
    const ProgramRun applied = run_program(sqlite, {"-bail", copy.file().string(), ".read '" + script.string() + "'"});
    ASSERT_EQ(applied.status, 0) << applied.err << "\n" << read_text(script);
    // SQLite catalogs are compared as they are, with no normalisation.
    EXPECT_SAME_LINES(sqlite_catalog(copy.connection()), sqlite_catalog(source.connection()));

    model_ = empty_example_model();
    import(copy.connection());
    // The copy read back must give the same model, type codes included.
    EXPECT_SAME_LINES(model_lines(model_.get()), imported);

    // Runs the example's code strategies on the model imported from the SQLite copy.
    expect_generated_code_compiles();
}

}  // namespace
}  // namespace velmora::testing
