// Real databases for the import tests: a SQLite file made in a temporary folder, or a fresh
// database on the PostgreSQL server named by $VELMORA_TEST_POSTGRES or the MariaDB server
// named by $VELMORA_TEST_MARIADB (ODBC connection strings; scripts/test.sh starts such
// servers). SQLite and PostgreSQL get the same schema.
#pragma once

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/com/ansi_text.h"
#include "platform/odbc/connection_string.h"
#include "platform/odbc/odbc.h"

namespace velmora::testing {

// What one column of the schema becomes on that database.
struct ExpectedColumn {
    std::u16string table, column;
    int code, property_size, display_width;
};

class TestDatabase {
public:
    virtual ~TestDatabase() = default;
    virtual std::u16string connection() const = 0;
    // Spellings that differ between the databases.
    virtual std::u16string auto_key() const = 0;
    virtual std::u16string boolean() const = 0;
    virtual std::vector<ExpectedColumn> expected_types() const = 0;

    void run(const std::vector<std::u16string>& statements) const {
        velmora::odbc::Connection c;
        c.open(connection());
        for (const auto& sql : statements) c.statement().execute(sql);
    }

    // Customer and Invoice with a foreign key, names that need quoting, a composite foreign
    // key, a unique index listed before a primary key, tables without keys, and a view.
    void create_schema() const {
        run({u"create table \"Customer\" (\"ID\" " + auto_key() +
                 u", \"Name\" varchar(50) not null, \"Code\" char(8))",
             u"create table \"Invoice\" (\"ID\" integer primary key, \"CustomerID\" integer references "
             u"\"Customer\"(\"ID\"), \"Created\" timestamp, \"Paid\" " + boolean() + u")",
             u"create table \"Order\" (\"ID\" integer primary key, \"Note\" varchar(50))",
             u"create table \"Order Line\" (\"OrderID\" integer not null, \"Line\" integer not null, "
             u"primary key (\"OrderID\", \"Line\"))",
             u"create table \"Shipment\" (\"ID\" integer, \"OrderID\" integer, \"Line\" integer, constraint "
             u"\"fk_line\" foreign key (\"OrderID\", \"Line\") references \"Order Line\"(\"OrderID\", \"Line\"))",
             u"create table \"Coded\" (\"Code\" varchar(5) not null, \"ID\" integer not null, constraint \"z_pk\" "
             u"primary key (\"ID\"))",
             u"create unique index \"a_code\" on \"Coded\"(\"Code\")",
             u"create table \"Unkeyed\" (\"Code\" varchar(5) not null, \"Other\" integer)",
             u"create unique index \"u_code\" on \"Unkeyed\"(\"Code\")",
             u"create table \"Bare\" (\"X\" integer)",
             u"create table \"x\"\"; drop table \"\"Bare\"\"; --\" (\"V\" integer)",
             u"create view \"Big Invoices\" as select * from \"Invoice\""});
    }
};

class SqliteDatabase : public TestDatabase {
public:
    SqliteDatabase() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-sqlite-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
    }
    ~SqliteDatabase() override {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    std::filesystem::path file() const { return folder_ / "test.db"; }
    std::u16string connection() const override {
        return u"Driver=SQLite3;Database=" + velmora::com::from_utf8(file().string());
    }
    std::u16string auto_key() const override { return u"integer primary key autoincrement"; }
    std::u16string boolean() const override { return u"bit"; }
    std::vector<ExpectedColumn> expected_types() const override {
        // SQLite's driver reports char columns as varchar.
        return {{u"Customer", u"ID", 14, 4, 10},  {u"Customer", u"Name", 1, 51, 50},
                {u"Customer", u"Code", 1, 9, 8},  {u"Invoice", u"CustomerID", 3, 4, 10},
                {u"Invoice", u"Created", 11, 8, 18}, {u"Invoice", u"Paid", 5, 2, 5}};
    }

private:
    std::filesystem::path folder_;
};

class PostgresDatabase : public TestDatabase {
public:
    // Empty when no server is given.
    static std::unique_ptr<PostgresDatabase> create() {
        const char* server = std::getenv("VELMORA_TEST_POSTGRES");
        if (!server || !*server) return nullptr;
        // A connection held for the whole test program keeps the driver loaded: LeakSanitizer
        // stumbles over the thread-local storage of a driver unloaded and loaded again.
        static auto* const keep_driver_loaded = [server] {
            auto* c = new velmora::odbc::Connection;
            c->open(velmora::com::from_utf8(server));
            return c;
        }();
        (void)keep_driver_loaded;
        return std::unique_ptr<PostgresDatabase>(new PostgresDatabase(velmora::com::from_utf8(server)));
    }
    ~PostgresDatabase() override {
        try {
            velmora::odbc::Connection c;
            c.open(server_);
            c.statement().execute(u"drop database if exists \"" + name_ + u"\"");
            c.statement().execute(u"drop role if exists \"" + name_ + u"_reader\"");
        } catch (const velmora::odbc::Error&) {
            // The server drops throw-away databases with the whole folder at the end of the run.
        }
    }
    std::u16string connection() const override { return with(u"Database", name_); }
    // The server's login with a wrong password.
    std::u16string wrong_password() const { return with(u"Pwd", u"not-the-password"); }
    std::u16string password() const { return velmora::odbc::connection_value(server_, u"Pwd"); }
    // A login that may read every table of the test's database except "Bare".
    std::u16string reader() const {
        const std::u16string role = name_ + u"_reader", secret = u"reader-" + name_;
        run({u"create role \"" + role + u"\" login password '" + secret + u"'",
             u"grant select on all tables in schema public to \"" + role + u"\"",
             u"revoke select on \"Bare\" from \"" + role + u"\""});
        auto pairs = velmora::odbc::parse_connection_string(connection());
        for (auto& [k, v] : pairs) {
            if (k == u"Uid") v = role;
            if (k == u"Pwd") v = secret;
        }
        return velmora::odbc::make_connection_string(pairs);
    }
    std::u16string auto_key() const override { return u"serial primary key"; }
    std::u16string boolean() const override { return u"boolean"; }
    std::vector<ExpectedColumn> expected_types() const override {
        return {{u"Customer", u"ID", 14, 4, 10},  {u"Customer", u"Name", 24, 4, 50},
                {u"Customer", u"Code", 24, 4, 8}, {u"Invoice", u"CustomerID", 3, 4, 10},
                {u"Invoice", u"Created", 11, 8, 18}, {u"Invoice", u"Paid", 5, 2, 5}};
    }

private:
    explicit PostgresDatabase(std::u16string server) : server_(std::move(server)) {
        static std::atomic<int> counter{0};
        name_ = u"velmora_test_" + velmora::com::from_utf8(std::to_string(getpid())) + u"_" +
                velmora::com::from_utf8(std::to_string(++counter));
        velmora::odbc::Connection c;
        c.open(server_);
        c.statement().execute(u"create database \"" + name_ + u"\"");
    }
    // The server's string with one value replaced; booleans are reported as bits.
    std::u16string with(std::u16string_view key, std::u16string_view value) const {
        auto pairs = velmora::odbc::parse_connection_string(server_);
        for (auto& [k, v] : pairs)
            if (k == key) v = value;
        pairs.emplace_back(u"BoolsAsChar", u"0");
        return velmora::odbc::make_connection_string(pairs);
    }

    std::u16string server_, name_;
};

// A fresh database on the MariaDB server of the test run, dropped at the end.
class MariaDatabase {
public:
    // Empty when no server is given.
    static std::unique_ptr<MariaDatabase> create() {
        const char* server = std::getenv("VELMORA_TEST_MARIADB");
        if (!server || !*server) return nullptr;
        return std::unique_ptr<MariaDatabase>(new MariaDatabase(velmora::com::from_utf8(server)));
    }
    ~MariaDatabase() {
        try {
            velmora::odbc::Connection c;
            c.open(server_);
            c.statement().execute(u"drop database if exists `" + name_ + u"`");
        } catch (const velmora::odbc::Error&) {
            // The server goes with its whole folder at the end of the run.
        }
    }
    std::u16string connection() const {
        auto pairs = velmora::odbc::parse_connection_string(server_);
        pairs.emplace_back(u"Database", name_);
        return velmora::odbc::make_connection_string(pairs);
    }
    std::u16string name() const { return name_; }
    std::u16string value(std::u16string_view key) const { return velmora::odbc::connection_value(server_, key); }

private:
    explicit MariaDatabase(std::u16string server) : server_(std::move(server)) {
        static std::atomic<int> counter{0};
        name_ = u"velmora_test_" + velmora::com::from_utf8(std::to_string(getpid())) + u"_" +
                velmora::com::from_utf8(std::to_string(++counter));
        velmora::odbc::Connection c;
        c.open(server_);
        c.statement().execute(u"create database `" + name_ + u"`");
    }

    std::u16string server_, name_;
};

}  // namespace velmora::testing
