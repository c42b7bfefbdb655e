// What the program's subsystems share without a user interface: the recent files and new
// identifiers.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include "app/identifiers.h"
#include "app/recent_files.h"

namespace velmora::testing {
namespace {

using velmora::app::RecentFiles;

// Builds a list from Latin-1 literals, so each case can state its paths briefly.
QStringList paths(std::initializer_list<const char*> names) {
    QStringList l;
    for (const char* n : names) l.append(QString::fromLatin1(n));
    return l;
}

TEST(RecentFilesTest, RecordingFollowsTheListRules) {
    struct Case {
        const char* what;
        QStringList start;
        QString path;
        QStringList expected;
    };
    // In the second case, six paths plus "7" make seven, and the oldest, "1", is dropped to keep
    // six. In the first case, "/A.VMD" matches "/a.vmd" regardless of case, so that entry leaves
    // its place and the new spelling is appended.
    const Case cases[] = {
        {"same path in other case moves to the newest place, written the new way", paths({"/a.vmd", "/b.vmd"}),
         "/A.VMD", paths({"/b.vmd", "/A.VMD"})},
        {"a seventh distinct path drops the oldest", paths({"1", "2", "3", "4", "5", "6"}), "7",
         paths({"2", "3", "4", "5", "6", "7"})},
        {"re-opening the oldest of six keeps six", paths({"1", "2", "3", "4", "5", "6"}), "1",
         paths({"2", "3", "4", "5", "6", "1"})},
        {"a longer list keeps its length", paths({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}), "11",
         paths({"2", "3", "4", "5", "6", "7", "8", "9", "10", "11"})},
        {"a short list grows", paths({"1"}), "2", paths({"1", "2"})},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        // Starting lists are read from a file, as at start-up.
        const QString file = dir.filePath(QStringLiteral("Recentfiles.dat"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Every line, the last one included, ends with CR LF, the form the next test expects from
        // save.
        f.write(c.start.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
        f.close();
        RecentFiles r;
        r.load(file);
        // Checks the load on its own first, so a fault in record is not mistaken for one in
        // reading.
        ASSERT_EQ(r.paths(), c.start) << c.what;
        r.record(c.path);
        EXPECT_EQ(r.paths(), c.expected) << c.what;
    }
}

TEST(RecentFilesTest, FileIsWrittenWithCrLfEvenWhenEmptyAndAMissingFileReadsEmpty) {
    QTemporaryDir dir;
    // The sub folder does not exist yet. load must treat the missing file as empty, and save must
    // create the folder.
    const QString file = dir.filePath(QStringLiteral("sub/Recentfiles.dat"));
    RecentFiles r;
    r.load(file);
    EXPECT_TRUE(r.paths().isEmpty());
    r.save(file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // An empty list writes no bytes at all, not even a line ending.
    EXPECT_TRUE(f.readAll().isEmpty());
    f.close();

    // A path outside Latin-1 shows that save writes UTF-8.
    r.record(QString::fromUtf16(u"/模型/一.vmd"));
    r.record(QStringLiteral("/b.vmd"));
    r.save(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QString::fromUtf16(u"/模型/一.vmd\r\n/b.vmd\r\n").toUtf8());
    RecentFiles again;
    again.load(file);
    // Reading the written file back must give the same list.
    EXPECT_EQ(again.paths(), r.paths());
}

TEST(IdentifiersTest, NewGuidTextIsBracedUpperCaseAndNew) {
    const QRegularExpression form(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    QSet<QString> seen;
    for (int i = 0; i < 1000; ++i) {
        const QString g = velmora::app::NewGuidText();
        // 32 hex digits plus 4 hyphens plus 2 braces make 38 characters.
        ASSERT_EQ(g.size(), 38);
        ASSERT_TRUE(form.match(g).hasMatch()) << g.toStdString();
        seen.insert(g);
    }
    // All 1000 values must differ.
    EXPECT_EQ(seen.size(), 1000);
}

}  // namespace
}  // namespace velmora::testing
