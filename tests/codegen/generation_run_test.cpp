// A generation run against the data store: the run's files and log, paths kept inside the
// output folder (links included), any object name, and failures in the log.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include "app/identifiers.h"
#include "codegen/generation_run.h"
#include "tests/support/entity_test.h"

namespace velmora::testing {
namespace {

using velmora::codegen::RunOutcome;

// Returns "<missing>" instead of an empty string when the file cannot be opened. A comparison
// against expected text then fails showing that the file was absent, not that it was empty.
QString read_text(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
}

// Builds, for each test, a model M with objects A and B, a map rule and a strategy group g.
// strategy() adds entries to g, and run() generates all of g into a folder while collecting the
// log.
class GenerationTest : public EntityTest {
protected:
    // Registered once for the whole suite rather than before each test.
    static void SetUpTestSuite() { register_libraries({TABULON_LIBRARY, STORAGE_LIBRARY, MAPENGINE_LIBRARY}); }

    // Get is a pointer to one of ITabulonManager's get_...List members, so this one template reads
    // any top-level list. The status goes through velmora::com::check, and the list is wrapped as
    // an EntityList.
    template <class List, HRESULT (STDMETHODCALLTYPE ITabulonManager::*Get)(List**)>
    EntityList top() {
        ComPtr<List> list;
        velmora::com::check((app.DataManager.get()->*Get)(list.out()));
        return EntityList(list.get());
    }
    void SetUp() override {
        // Ids in braces such as "{M}" are the keys that strategies refer to through SysModelID,
        // SysMapRuleID and SysTemplateID.
        model = add(top<ISysModelList, &ITabulonManager::get_SysModelList>(), dot_SysModel, QStringLiteral("{M}"),
                    "SysModelName", QStringLiteral("M"));
        // A child list of M, so objects added to it in any test belong to the model every strategy
        // points at.
        objects = kind_access(dot_SysModel).child_list(model.get(), dot_SysObject);
        for (const char* name : {"A", "B"}) add(objects, dot_SysObject, QStringLiteral("{O-%1}").arg(name), "ObjectName", QString::fromLatin1(name));
        add(top<ISysMapRuleList, &ITabulonManager::get_SysMapRuleList>(), dot_SysMapRule, QStringLiteral("{R}"), "Name",
            QStringLiteral("rule"));
        group = add(top<ISysStrategyGrpList, &ITabulonManager::get_SysStrategyGrpList>(), dot_SysStrategyGrp,
                    QStringLiteral("{G}"), "Name", QStringLiteral("g"));
        // Strategies added here run in the order they were added. The number in a skip message
        // counts in that order: the third strategy() call in the first test is reported as
        // strategy 3.
        strategies = kind_access(dot_SysStrategyGrp).child_list(group.get(), dot_SysStrategy);
    }
    // A template and a strategy that uses it with path.
    void strategy(const char* id, const QString& text, const QString& path, bool keep_template = true) {
        // With keep_template false the strategy still names id, but no template with that id
        // exists. This is how the "template not found" skip is produced.
        if (keep_template)
            add(top<ISysTemplateList, &ITabulonManager::get_SysTemplateList>(), dot_SysTemplate, QString::fromLatin1(id),
                "Template", text);
        // Each strategy gets a fresh GUID as its own id, so several strategies can share one
        // template id such as "{T}".
        const Entity s = add(strategies, dot_SysStrategy, velmora::app::NewGuidText(), "Path", path);
        set(s, dot_SysStrategy, "SysModelID", QStringLiteral("{M}"));
        set(s, dot_SysStrategy, "SysMapRuleID", QStringLiteral("{R}"));
        set(s, dot_SysStrategy, "SysTemplateID", QString::fromLatin1(id));
    }
    // The log is cleared first so that it holds only this run's lines. Each line reaches the
    // callback as a u16string_view and is copied into a QString. Failures that stop a run surface
    // as a thrown ComError, which several tests expect.
    RunOutcome run(const QString& folder) {
        log.clear();
        return velmora::codegen::run_generation(app.DataManager.get(), static_cast<ISysStrategyGrp*>(group.get()),
                                                folder.toStdU16String(), [this](std::u16string_view line) {
                                                    log.append(QString::fromUtf16(line.data(), static_cast<qsizetype>(line.size())));
                                                });
    }
    static QString line(std::u16string_view text) { return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())); }

    velmora::app::TModelApplication app;
    Entity model, group;
    EntityList objects, strategies;
    QStringList log;
    QTemporaryDir out;
};

TEST_F(GenerationTest, APlainAndAPerObjectStrategyWriteTheirFilesAndLogThem) {
    // Without "*" the path names a single file, and "[*]" in the text stays literal, as the check
    // on all.txt shows.
    strategy("{T1}", QStringLiteral("plain [*] {{ model.SysModelName }}\n"), QStringLiteral("all.txt"));
    // A path with "*" writes one file per object of M. The backslash becomes a folder separator,
    // so the files are sub/A.txt and sub/B.txt.
    strategy("{T2}", QStringLiteral("{{ object(\"[*]\").ObjectName }}"), QStringLiteral("sub\\*.txt"));
    strategy("{T-gone}", QStringLiteral("x"), QStringLiteral("gone.txt"), false);
    ASSERT_EQ(run(out.path()), RunOutcome::Completed);
    const QString base = out.path() + QLatin1Char('/');
    // The log runs: start, the files in strategy order with A before B, the skip naming strategy 3
    // and its missing template, then done. A skipped strategy does not stop the run.
    EXPECT_EQ(log, (QStringList{line(velmora::codegen::kLogStart), line(velmora::codegen::kLogFile) + base + "all.txt",
                                line(velmora::codegen::kLogFile) + base + "sub/A.txt",
                                line(velmora::codegen::kLogFile) + base + "sub/B.txt",
                                line(velmora::codegen::kLogSkipped) + QString::fromUtf8("第 3 个策略 (路径 \"gone.txt\"): 找不到模板 {T-gone}"),
                                line(velmora::codegen::kLogDone)}));
    // The "\n" at the end of the template comes out as "\r\n" in the file.
    EXPECT_EQ(read_text(base + "all.txt"), QStringLiteral("plain [*] M\r\n")) << "[*] stays in a plain strategy";
    EXPECT_EQ(read_text(base + "sub/A.txt"), QStringLiteral("A\r\n"));
    EXPECT_EQ(read_text(base + "sub/B.txt"), QStringLiteral("B\r\n"));
    EXPECT_FALSE(QFile::exists(base + "gone.txt"));

    // When the folder does not exist, the log holds only the missing-folder line; not even the
    // start line is written.
    EXPECT_EQ(run(out.filePath(QStringLiteral("missing"))), RunOutcome::MissingFolder);
    EXPECT_EQ(log, QStringList{line(velmora::codegen::kLogMissingFolder)});
}

TEST_F(GenerationTest, ASkippedStrategyAndAFileWrittenTwiceAreLogged) {
    // A second object also named A makes the per-object strategy write A.txt twice.
    add(objects, dot_SysObject, QStringLiteral("{O-A2}"), "ObjectName", QStringLiteral("A"));
    strategy("{T}", QStringLiteral("{{ object(\"[*]\").SysObjectID }}"), QStringLiteral("*.txt"));
    // This strategy has no template, no map rule, and a model id that does not exist. The skip
    // message lists all three reasons in one line, separated by semicolons.
    const Entity unset = add(strategies, dot_SysStrategy, velmora::app::NewGuidText(), "Path", QStringLiteral("u.txt"));
    set(unset, dot_SysStrategy, "SysModelID", QStringLiteral("{M-gone}"));
    ASSERT_EQ(run(out.path()), RunOutcome::Completed);
    const QString a = out.path() + QStringLiteral("/A.txt");
    EXPECT_EQ(log.filter(line(velmora::codegen::kLogOverwritten)), QStringList{line(velmora::codegen::kLogOverwritten) + a});
    // The overwrite warning sits exactly one place after the last "file" line for A.txt, so it is
    // logged right after the second write.
    EXPECT_EQ(log.indexOf(line(velmora::codegen::kLogOverwritten) + a), log.lastIndexOf(line(velmora::codegen::kLogFile) + a) + 1)
        << "the warning follows the second write";
    EXPECT_EQ(log.filter(line(velmora::codegen::kLogSkipped)),
              QStringList{line(velmora::codegen::kLogSkipped) +
                          QString::fromUtf8("第 2 个策略 (路径 \"u.txt\"): 未指定模板; 未指定映射规则; 找不到模型 {M-gone}")});
}

TEST_F(GenerationTest, PathsLeadingOutsideTheOutputFolderAreRefused) {
    // This name climbs out of the folder and is used by the per-object strategy added below.
    add(objects, dot_SysObject, QStringLiteral("{O-evil}"), "ObjectName", QStringLiteral("../evil"));
    const QString bad[] = {QStringLiteral("..\\up.txt"), QStringLiteral("/abs.txt"), QStringLiteral("sub/../../up2.txt"),
                           QStringLiteral("C:\\win.txt")};
    // These four refusals count toward the five "outside" lines checked below.
    for (const QString& path : bad) strategy("{T}", QStringLiteral("x"), path);
    // Writes per/A.txt and per/B.txt, but the "../evil" object is refused. That makes 4 + 1 = 5
    // outside lines and 2 written files.
    strategy("{T}", QStringLiteral("x"), QStringLiteral("per\\*.txt"));
    QTemporaryDir root;
    // The output is a subfolder of root, so a write that escapes by one level still lands inside
    // root and is found by the walk below.
    const QString folder = root.filePath(QStringLiteral("out"));
    QDir().mkpath(folder);
    ASSERT_EQ(run(folder), RunOutcome::Completed);
    EXPECT_EQ(log.filter(line(velmora::codegen::kLogOutside)).size(), 5) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(log.filter(line(velmora::codegen::kLogFile)).size(), 2) << "objects A and B";
    QStringList written;
    // Walks all of root, so a file written beside out would be counted too; only the two
    // per-object files may be there.
    for (QDirIterator it(root.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) written.append(it.next());
    EXPECT_EQ(written.size(), 2) << written.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(QFile::exists(QStringLiteral("/abs.txt")));
}

TEST_F(GenerationTest, LinksInsideTheOutputFolderLeadNowhereElse) {
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("out"));
    QDir().mkpath(folder);
    QDir().mkpath(root.filePath(QStringLiteral("outside")));
    // A relative folder link from out to its sibling outside, and next a link to a file in outside
    // that does not exist yet.
    QFile::link(QStringLiteral("../outside"), folder + QStringLiteral("/link"));
    QFile::link(root.filePath(QStringLiteral("outside/planted.txt")), folder + QStringLiteral("/planted.txt"));
    strategy("{T}", QStringLiteral("x"), QStringLiteral("link\\x.txt"));
    strategy("{T}", QStringLiteral("x"), QStringLiteral("planted.txt"));
    strategy("{T}", QStringLiteral("x"), QStringLiteral("inside.txt"));
    ASSERT_EQ(run(folder), RunOutcome::Completed);
    EXPECT_EQ(log.filter(line(velmora::codegen::kLogOutside)).size(), 2) << log.join(QLatin1Char('\n')).toStdString();
    // outside stays empty, so neither link was followed, not even to create planted.txt through
    // the dangling link.
    EXPECT_TRUE(QDir(root.filePath(QStringLiteral("outside"))).isEmpty());
    EXPECT_EQ(read_text(folder + QStringLiteral("/inside.txt")), QStringLiteral("x\r\n"));
}

TEST_F(GenerationTest, AnyObjectNameGeneratesLikeAPlainOne) {
    for (const char16_t* name : {u"it's", u"Or\"der", u"a{{b}}c", u"x{%y"})
        add(objects, dot_SysObject, velmora::app::NewGuidText(), "ObjectName", QString::fromUtf16(name));
    add(objects, dot_SysObject, QStringLiteral("{O-slash}"), "ObjectName", QStringLiteral("Or\"der\\x"));
    // Each file holds the name twice: once looked up through object("[*]") in the template, once
    // as plain "[*]" text. Quotes and template markers in the name must come out literally both
    // times.
    strategy("{T1}", QStringLiteral("{{ object(\"[*]\").ObjectName }}|[*]"), QStringLiteral("*.txt"));
    ASSERT_EQ(run(out.path()), RunOutcome::Completed) << log.join(QLatin1Char('\n')).toStdString();
    for (const char16_t* name : {u"A", u"it's", u"Or\"der", u"a{{b}}c", u"x{%y"}) {
        const QString n = QString::fromUtf16(name);
        EXPECT_EQ(read_text(out.filePath(n + QStringLiteral(".txt"))), n + QLatin1Char('|') + n + QStringLiteral("\r\n"));
    }
    // The name with a backslash is the only one here with a separator in it; its file is left out
    // of the loop above.
    EXPECT_EQ(log.filter(line(velmora::codegen::kLogOutside)).size(), 1) << "a backslash in a name is a separator";
}

// "{*|filters}" in a per-object path writes the name through the template language's
// filters; plain "*" stays the name as it is.
TEST_F(GenerationTest, APathCanWriteTheNameThroughFilters) {
    for (const char16_t* name : {u"data_src", u"sales.order line", u"Or\"der"})
        add(objects, dot_SysObject, velmora::app::NewGuidText(), "ObjectName", QString::fromUtf16(name));
    // pascal turns data_src into DataSrc, "sales.order line" into SalesOrderLine and Or"der into
    // OrDer, all under the java folder.
    strategy("{T1}", QStringLiteral("x"), QStringLiteral("java\\{*|pascal}.java"));
    // Spaces around filters are allowed and filters chain. The bare "*" after the braces stays
    // raw, so data_src gives DATA_SRC-data_src.sql.
    strategy("{T2}", QStringLiteral("x"), QStringLiteral("{*| snake | upper }-*.sql"));
    ASSERT_EQ(run(out.path()), RunOutcome::Completed) << log.join(QLatin1Char('\n')).toStdString();
    for (const char* file : {"java/A.java", "java/DataSrc.java", "java/SalesOrderLine.java", "java/OrDer.java",
                             "A-A.sql", "DATA_SRC-data_src.sql", "SALES_ORDER_LINE-sales.order line.sql"})
        EXPECT_TRUE(QFile::exists(out.filePath(QString::fromLatin1(file)))) << file;

    const struct {
        const char* path;
        const char* says;
    } wrong[] = {{"{*|pascal.cs", "只能写过滤器的名称"}, {"{*|replace(\"a\", \"/\")}.cs", "只能写过滤器的名称"},
                 {"{*|}.cs", "只能写过滤器的名称"}, {"{*|shout}.cs", "shout"}};
    for (const auto& c : wrong) {
        SCOPED_TRACE(c.path);
        // Clears only the group's strategies, so each case runs alone. Templates are top-level and
        // stay, and {T3} is added again on each pass.
        velmora::com::check(strategies.as<ISysStrategyList>()->Clear());
        strategy("{T3}", QStringLiteral("x"), QString::fromLatin1(c.path));
        EXPECT_THROW(run(out.path()), velmora::com::ComError);
        EXPECT_TRUE(log.last().contains(QString::fromUtf8(c.says))) << log.last().toStdString();
    }
}

TEST_F(GenerationTest, ATemplateErrorIsLoggedWithLineAndColumnBeforeTheRunStops) {
    strategy("{T1}", QStringLiteral("fine"), QStringLiteral("first.txt"));
    strategy("{T2}", QStringLiteral("line one\n{{ nothing_here }}"), QStringLiteral("second.txt"));
    strategy("{T3}", QStringLiteral("never"), QStringLiteral("third.txt"));
    EXPECT_THROW(run(out.path()), velmora::com::ComError);
    // Exactly three lines: start, the line for first.txt, and the failure. No done line follows,
    // and third.txt is never reached.
    ASSERT_EQ(log.size(), 3) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(log[2].startsWith(line(velmora::codegen::kLogFailed)));
    // The position points at the template's second line, where the undefined name stands.
    EXPECT_TRUE(log[2].contains(QString::fromUtf16(u"第 2 行，第 "))) << log[2].toStdString();
    EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("first.txt"))));
    EXPECT_FALSE(QFile::exists(out.filePath(QStringLiteral("third.txt"))));
}

}  // namespace
}  // namespace velmora::testing
