// The application object through the storage component, and the folder chooser.
#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <QFile>
#include <QTemporaryDir>

#include "app/dialogs/select_directory.h"
#include "app/recent_files.h"
#include "tests/gui/gui_test.h"

namespace velmora::testing {
namespace {

using velmora::app::TModelApplication;

class ApplicationTest : public GuiTest {};

TEST_F(ApplicationTest, SavesAndLoadsThroughTheStorageComponent) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("m.vmd"));
    // Starts from an empty recent-files list so the check after the block sees only this test's
    // file.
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
    // The file counts as recent once SetFileName was called and its application object was
    // destroyed.
    EXPECT_EQ(velmora::app::recent_files().paths(), QStringList{file});

    TModelApplication loaded;
    loaded.LoadFromFile(file);
    EXPECT_TRUE(loaded.FileName.isEmpty()) << "loading alone keeps the file name";
    const EntityList list = models(loaded);
    // Stops the test here on a wrong count, so item 0 is never read from an empty list.
    ASSERT_EQ(kind_access(dot_SysModel).count(list.get()), 1);
    EXPECT_EQ(get(kind_access(dot_SysModel).item(list.get(), 0), dot_SysModel, "SysModelName").toString(),
              QString::fromUtf16(u"订单"));

    // A file that cannot be read is an error at the failing call, and the model stays.
    EXPECT_THROW(loaded.LoadFromFile(dir.filePath(QStringLiteral("missing.vmd"))), velmora::com::ComError);
    // The list fetched before the failing load still holds the one model.
    EXPECT_EQ(kind_access(dot_SysModel).count(list.get()), 1);
}

}  // namespace
}  // namespace velmora::testing

namespace velmora::testing {
namespace {

// Answers the folder browser once it is shown: cancels, or goes to a folder and accepts.
void answer_folder_dialog(const QString& go_to, bool accept, QString* shown_after_go) {
    // A zero-delay timer fires inside the dialog's modal event loop, after the blocking
    // SelectDirectory call has shown the browser.
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (!go_to.isEmpty()) {
            dialog->setDirectory(go_to);
            // Emitting the signal lets any handler connected to navigation react, as when a user
            // enters the folder; the directory read next shows where the browser ended up.
            emit dialog->directoryEntered(go_to);
            *shown_after_go = dialog->directory().absolutePath();
        }
        // The call goes through the QDialog pointer because QFileDialog declares accept as
        // protected; the virtual call still reaches QFileDialog's own accept.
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
    // The stale value lets the first case show that a cancel empties the output.
    QString folder = QStringLiteral("stale"), shown;

    // The answer must be queued before the call because SelectDirectory does not return until the
    // dialog closes.
    answer_folder_dialog({}, false, &shown);
    EXPECT_FALSE(velmora::app::SelectDirectory(QString::fromUtf16(u"请选择映射路径"), root, folder));
    EXPECT_TRUE(folder.isEmpty());

    // The temporary folder is root's parent, so it lies outside root's subtree.
    answer_folder_dialog(dir.path(), false, &shown);
    velmora::app::SelectDirectory(QStringLiteral("pick"), root, folder);
    EXPECT_EQ(shown, QDir(root).absolutePath()) << "leaving the root's subtree goes back to the root";

    answer_folder_dialog(root + QStringLiteral("/inner"), true, &shown);
    EXPECT_TRUE(velmora::app::SelectDirectory(QStringLiteral("pick"), root, folder));
    // Both sides are made absolute so that differences in form between equal paths do not fail the
    // check.
    EXPECT_EQ(QDir(folder).absolutePath(), QDir(root + QStringLiteral("/inner")).absolutePath());
}

}  // namespace
}  // namespace velmora::testing
