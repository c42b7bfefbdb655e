// The application object, the recent files and the small helpers.
#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "app/identifiers.h"
#include "app/dialogs/select_directory.h"
#include "app/recent_files.h"
#include "tests/gui/gui_test.h"

namespace velmora::testing {
namespace {

using velmora::app::RecentFiles;
using velmora::app::TModelApplication;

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
        f.write(c.start.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
        f.close();
        RecentFiles r;
        r.load(file);
        ASSERT_EQ(r.paths(), c.start) << c.what;
        r.record(c.path);
        EXPECT_EQ(r.paths(), c.expected) << c.what;
    }
}

TEST(RecentFilesTest, FileIsWrittenWithCrLfEvenWhenEmptyAndAMissingFileReadsEmpty) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sub/Recentfiles.dat"));
    RecentFiles r;
    r.load(file);
    EXPECT_TRUE(r.paths().isEmpty());
    r.save(file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().isEmpty());
    f.close();

    r.record(QString::fromUtf16(u"/模型/一.vmd"));
    r.record(QStringLiteral("/b.vmd"));
    r.save(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QString::fromUtf16(u"/模型/一.vmd\r\n/b.vmd\r\n").toUtf8());
    RecentFiles again;
    again.load(file);
    EXPECT_EQ(again.paths(), r.paths());
}

TEST(SmallHelpersTest, NewGuidTextIsBracedUpperCaseAndNew) {
    const QRegularExpression form(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    QSet<QString> seen;
    for (int i = 0; i < 1000; ++i) {
        const QString g = velmora::app::NewGuidText();
        ASSERT_EQ(g.size(), 38);
        ASSERT_TRUE(form.match(g).hasMatch()) << g.toStdString();
        seen.insert(g);
    }
    EXPECT_EQ(seen.size(), 1000);
}

class ApplicationTest : public GuiTest {};

TEST_F(ApplicationTest, SavesAndLoadsThroughTheStorageComponent) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("m.vmd"));
    velmora::app::recent_files().clear();
    {
        TModelApplication app;
        EXPECT_EQ(app.CurrentType, -1);
        EXPECT_FALSE(app.CurrentObject);
        EXPECT_TRUE(app.CurrentID.isEmpty() && app.FileName.isEmpty());
        add(models(app), dot_SysModel, QStringLiteral("{M1}"), "SysModelName", QString::fromUtf16(u"订单"));
        app.SaveToFile(file);
        EXPECT_TRUE(app.FileName.isEmpty()) << "saving alone keeps the file name";
        app.SetFileName(file);
        EXPECT_EQ(app.FileName, file);
    }
    EXPECT_EQ(velmora::app::recent_files().paths(), QStringList{file});

    TModelApplication loaded;
    loaded.LoadFromFile(file);
    EXPECT_TRUE(loaded.FileName.isEmpty()) << "loading alone keeps the file name";
    const EntityList list = models(loaded);
    ASSERT_EQ(kind_access(dot_SysModel).count(list.get()), 1);
    EXPECT_EQ(get(kind_access(dot_SysModel).item(list.get(), 0), dot_SysModel, "SysModelName").toString(),
              QString::fromUtf16(u"订单"));

    // A file that cannot be read is an error at the failing call, and the model stays.
    EXPECT_THROW(loaded.LoadFromFile(dir.filePath(QStringLiteral("missing.vmd"))), velmora::com::ComError);
    EXPECT_EQ(kind_access(dot_SysModel).count(list.get()), 1);
}

}  // namespace
}  // namespace velmora::testing

namespace velmora::testing {
namespace {

// Answers the folder browser once it is shown: cancels, or goes to a folder and accepts.
void answer_folder_dialog(const QString& go_to, bool accept, QString* shown_after_go) {
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (!go_to.isEmpty()) {
            dialog->setDirectory(go_to);
            emit dialog->directoryEntered(go_to);
            *shown_after_go = dialog->directory().absolutePath();
        }
        QDialog* base = dialog;
        if (accept)
            base->accept();
        else
            base->reject();
    });
}

TEST(SelectDirectoryTest, CancelGivesNothingAndTheRootBoundsTheBrowser) {
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("root"));
    QDir().mkpath(root + QStringLiteral("/inner"));
    QString folder = QStringLiteral("stale"), shown;

    answer_folder_dialog({}, false, &shown);
    EXPECT_FALSE(velmora::app::SelectDirectory(QString::fromUtf16(u"请选择映射路径"), root, folder));
    EXPECT_TRUE(folder.isEmpty());

    answer_folder_dialog(dir.path(), false, &shown);
    velmora::app::SelectDirectory(QStringLiteral("pick"), root, folder);
    EXPECT_EQ(shown, QDir(root).absolutePath()) << "leaving the root's subtree goes back to the root";

    answer_folder_dialog(root + QStringLiteral("/inner"), true, &shown);
    EXPECT_TRUE(velmora::app::SelectDirectory(QStringLiteral("pick"), root, folder));
    EXPECT_EQ(QDir(folder).absolutePath(), QDir(root + QStringLiteral("/inner")).absolutePath());
}

}  // namespace
}  // namespace velmora::testing
