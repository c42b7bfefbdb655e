// The generation dialog produces what velmora-cli produces.
#include <QDirIterator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/com_text.h"
#include "app/identifiers.h"
#include "codegen/dlg_model_map.h"
#include "codegen/generation_run.h"
#include "tests/gui/gui_test.h"

namespace velmora::testing {
namespace {

class GenerationDialogTest : public GuiTest {
protected:
    // Hides GuiTest's own SetUpTestSuite so that MAPENGINE_LIBRARY is registered as well as the
    // two libraries the base registers.
    static void SetUpTestSuite() { register_libraries({TABULON_LIBRARY, STORAGE_LIBRARY, MAPENGINE_LIBRARY}); }
    // Turns a UTF-16 constant such as kLogStart into a QString, so that it compares with the lines
    // split from the dialog's log.
    static QString line(std::u16string_view text) { return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())); }
};

TEST_F(GenerationDialogTest, TheDialogWritesWhatTheCommandLineToolWrites) {
    velmora::app::TModelApplication example;
    example.LoadFromFile(QStringLiteral(EXAMPLE_MODEL));
    ComPtr<ISysStrategyGrpList> groups;
    ASSERT_EQ(example.DataManager->get_SysStrategyGrpList(groups.out()), S_OK);
    // Takes the example model's first strategy group (index 0). The dialog generates for this
    // group, and the command line below names 全部 for the same run.
    const Entity all = kind_access(dot_SysStrategyGrp).item(EntityList(groups.get()).get(), 0);

    QTemporaryDir by_dialog, by_cli;
    velmora::codegen::TDlgModelMap dialog(example, all);
    dialog.show();
    // The path goes in before OK is clicked. The log is read straight after the click, so the test
    // relies on the whole run finishing inside the click.
    QTest::keyClicks(dialog.edtPath, by_dialog.path());
    QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    const QStringList lines = dialog.mmoLog->toPlainText().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.first(), line(velmora::codegen::kLogStart));
    EXPECT_EQ(lines.last(), line(velmora::codegen::kLogDone));
    // 21 lines in all: the start line, 19 lines between, and the done line.
    EXPECT_EQ(lines.size(), 21);

    // The tool's standard output goes to log.txt inside by_cli. The loop below walks only
    // by_dialog, so that log file is never compared against anything.
    const std::string command = std::string(CLI_TOOL) + " generate '" + EXAMPLE_MODEL + "' --group '" +
                                QString::fromUtf16(u"全部").toStdString() + "' --out '" + by_cli.path().toStdString() +
                                "' > " + by_cli.filePath(QStringLiteral("log.txt")).toStdString();
    ASSERT_EQ(std::system(command.c_str()), 0);
    int compared = 0;
    // Only the files the dialog wrote are walked. A file that only the tool wrote would go
    // unnoticed, except through the count of 19 checked below.
    for (QDirIterator it(by_dialog.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString file = it.next();
        const QString relative = QDir(by_dialog.path()).relativeFilePath(file);
        QFile a(file), b(by_cli.filePath(relative));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)) << relative.toStdString();
        EXPECT_EQ(a.readAll(), b.readAll()) << relative.toStdString();
        ++compared;
    }
    // Pinning the count keeps an empty or partial output from passing, since an empty by_dialog
    // would compare nothing at all.
    EXPECT_EQ(compared, 19);
}

}  // namespace
}  // namespace velmora::testing
