// Reverse engineering from the program: the dialog's outcomes, the connection-string editor,
// and velmora-cli import-schema on the same database.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "platform/widgets/connection_string_editor.h"
#include "reverse/reverse_engineer_dialog.h"
#include "tests/gui/gui_test.h"
#include "tests/reverse/test_databases.h"

namespace velmora::testing {
namespace {

using velmora::reverse::TDlgReserveEngineer;
using velmora::widgets::ConnectionStringEditor;

// Asks the model itself, through its COM object list, rather than kind_access; velmora::com::check
// turns a failing result into an error, so the count stays honest.
LONG object_count(const Entity& model) {
    ComPtr<ISysObjectList> objects;
    velmora::com::check(static_cast<ISysModel*>(model.get())->get_SysObjectList(objects.out()));
    LONG n = 0;
    velmora::com::check(objects->get_Count(&n));
    return n;
}

// The counts a successful import reports: objects, their properties, the model's foreigns.
QString counted(const Entity& model) {
    // Properties are summed over every object, visiting each object's own property list.
    const auto& objects = kind_access(dot_SysModel).child_list(model.get(), dot_SysObject);
    int properties = 0;
    for (int i = 0; i < kind_access(dot_SysObject).count(objects.get()); ++i)
        properties += kind_access(dot_SysProperty).count(
            kind_access(dot_SysObject).child_list(kind_access(dot_SysObject).item(objects.get(), i).get(), dot_SysProperty).get());
    const auto& foreigns = kind_access(dot_SysModel).child_list(model.get(), dot_SysForeign);
    // The same message the dialog builds after a success, so the test can compare the two word for
    // word.
    return QString::fromUtf8("导入了 %1 个对象、%2 个属性和 %3 个外键。")
        .arg(object_count(model))
        .arg(properties)
        .arg(kind_access(dot_SysForeign).count(foreigns.get()));
}

// Each test gets a fresh SQLite database with the sample schema and an application holding one
// empty model named Shop.
class ReverseEngineerTest : public GuiTest {
protected:
    void SetUp() override {
        // The schema exists before the test, so the dialog and the command-line tool both import
        // the same tables.
        database.create_schema();
        model = add(models(application), dot_SysModel, QStringLiteral("{5A0C7D52-3B8E-4F7B-9A7C-1D2E3F405162}"),
                    "SysModelName", QStringLiteral("Shop"));
    }
    LONG objects() const { return object_count(model); }

    SqliteDatabase database;
    velmora::app::TModelApplication application;
    Entity model;
};

TEST_F(ReverseEngineerTest, TheDialogImportsAfterAConfirmedStringAndTellsTheOutcome) {
    // The captions are checked before any attempt is made.
    TDlgReserveEngineer dialog(model);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf16(u"逆向工程"));
    EXPECT_EQ(dialog.rgOption->title(), QString::fromUtf16(u"选项"));
    EXPECT_TRUE(dialog.rbFromDatabase->isChecked());
    EXPECT_EQ(dialog.rbFromDatabase->text(), QString::fromUtf16(u"从数据库反向导入"));
    EXPECT_EQ(dialog.btnExec->text(), QString::fromUtf16(u"确定"));
    // The accelerator marker is removed before the caption is compared.
    EXPECT_EQ(dialog.btnCancel->text().remove(QLatin1Char('&')), QString::fromUtf16(u"取消"));
    EXPECT_EQ(dialog.lblModel->text(), QString::fromUtf16(u"导入到模型: Shop"));
    dialog.show();

    // Cancelled or unchanged: nothing happens and nothing is said.
    dialog.btnExecClick();
    EXPECT_EQ(objects(), 0);
    EXPECT_TRUE(dialogs.informations.isEmpty() && dialogs.errors.isEmpty());

    // A failure is told and the dialog stays for another try; every attempt starts from an
    // empty string and a new connection.
    dialogs.next_connection = QStringLiteral("Driver=SQLite3;Database=/nonexistent-folder/x.db;PWD=hidden");
    dialog.btnExecClick();
    EXPECT_EQ(objects(), 0);
    // Each entry of dialogs.errors is the title and the text joined by a bar.
    EXPECT_EQ(dialogs.errors, QStringList{QString::fromUtf16(u"提示|反向导入失败!")});
    ASSERT_EQ(dialogs.details.size(), 1);
    // The detail opens with the connection failure and a CRLF.
    EXPECT_TRUE(dialogs.details[0].startsWith(QString::fromUtf16(u"数据库连接失败\r\n"))) << dialogs.details[0].toStdString();
    EXPECT_FALSE(dialogs.details[0].contains(QStringLiteral("hidden")));
    EXPECT_TRUE(dialog.isVisible());

    // A success tells what it added and closes the dialog.
    dialogs.next_connection = QString::fromStdU16String(database.connection());
    dialog.btnExecClick();
    EXPECT_EQ(objects(), 10);
    EXPECT_EQ(dialogs.informations, QStringList{QString::fromUtf16(u"提示|反向导入成功!\n") + counted(model)});
    // No count of zero: objects, properties and foreign keys were all imported.
    EXPECT_FALSE(counted(model).contains(QStringLiteral(" 0 "))) << counted(model).toStdString();
    // Three attempts, each seeded with an empty string: the editor never starts from the string of
    // the attempt before.
    EXPECT_EQ(dialogs.connection_seeds, QStringList({QString(), QString(), QString()}));
    EXPECT_FALSE(dialog.isVisible());
    // A success closes the dialog as Accepted.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // The schema line: names typed between commas, blanks around them dropped.
    TDlgReserveEngineer limited(model);
    limited.show();
    EXPECT_EQ(limited.lblSchemas->buddy(), limited.edtSchemas);
    EXPECT_TRUE(limited.SchemasGiven().empty());
    // Blanks around names and empty entries between commas are typed on purpose.
    QTest::keyClicks(limited.edtSchemas, QStringLiteral(" sales , Human Resources,,"));
    // Names are trimmed and empty entries are dropped, while the blank inside a name stays.
    EXPECT_EQ(limited.SchemasGiven(), (std::vector<std::u16string>{u"sales", u"Human Resources"}));

    TDlgReserveEngineer cancelled(model);
    cancelled.show();
    // Cancel closes the dialog as Rejected and imports nothing more.
    QTest::mouseClick(cancelled.btnCancel, Qt::LeftButton);
    EXPECT_FALSE(cancelled.isVisible());
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
    EXPECT_EQ(objects(), 10);
}

TEST_F(ReverseEngineerTest, TheEditorKeepsFieldsAndTextInStepAndNeverShowsThePassword) {
    // The braces around the driver are dropped in the shown text, the password field holds the
    // real value behind Password echo, and the text line shows it masked.
    ConnectionStringEditor editor(QStringLiteral("Driver={PostgreSQL Unicode};Server=db1;PWD=s3cret;SSLmode=require"));
    EXPECT_EQ(editor.server->text(), QStringLiteral("db1"));
    EXPECT_EQ(editor.password->text(), QStringLiteral("s3cret"));
    EXPECT_EQ(editor.password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(editor.text->text(), QStringLiteral("Driver=PostgreSQL Unicode;Server=db1;PWD=***;SSLmode=require"));

    // Keys the string lacked are added at its end in the order they were filled, here UID and then
    // Port.
    QTest::keyClicks(editor.user, QStringLiteral("ann"));
    QTest::keyClicks(editor.port, QStringLiteral("5433"));
    EXPECT_EQ(editor.connection_string(),
              QStringLiteral("Driver=PostgreSQL Unicode;Server=db1;PWD=s3cret;SSLmode=require;UID=ann;Port=5433"));
    EXPECT_FALSE(editor.text->text().contains(QStringLiteral("s3cret")));

    // Typing the whole string: the masked password stands for the known one, a new one replaces it.
    editor.text->clear();
    // The masked password stands for the one already known, and the server field empties because
    // the new text has no server.
    QTest::keyClicks(editor.text, QStringLiteral("DSN=local;UID=bob;PWD=***"));
    EXPECT_EQ(editor.connection_string(), QStringLiteral("DSN=local;UID=bob;PWD=s3cret"));
    EXPECT_EQ(editor.user->text(), QStringLiteral("bob"));
    EXPECT_TRUE(editor.server->text().isEmpty());
    editor.text->clear();
    // A password typed in the text replaces the remembered one.
    QTest::keyClicks(editor.text, QStringLiteral("Driver=SQLite3;PWD=other"));
    EXPECT_EQ(editor.password->text(), QStringLiteral("other"));

    // The source drop-down follows the driver; the index must be at least 1, so it is not the
    // first entry.
    const int sqlite = editor.source->findText(QString::fromUtf8("驱动程序: SQLite3"));
    ASSERT_GE(sqlite, 1);
    EXPECT_EQ(editor.source->currentIndex(), sqlite);
}

TEST_F(ReverseEngineerTest, TheEditorTestsTheConnectionWithoutShowingThePassword) {
    ConnectionStringEditor editor(QString::fromStdU16String(database.connection()));
    // A test against the real database reports that it connected.
    QTest::mouseClick(editor.test, Qt::LeftButton);
    EXPECT_EQ(editor.test_result->text(), QString::fromUtf8("已连接到 SQLite。"));

    ConnectionStringEditor failing(QStringLiteral("Driver=NoSuchDriver;PWD=hidden"));
    // A driver that does not exist fails, and the message leaves the password out.
    failing.test_connection();
    EXPECT_TRUE(failing.test_result->text().startsWith(QString::fromUtf8("无法连接:")));
    EXPECT_FALSE(failing.test_result->text().contains(QStringLiteral("hidden")));
}

TEST_F(ReverseEngineerTest, TheCommandLineToolAppendsTheSchemaAndSavesTheFile) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("model.vmd"));
    // The example model is copied into a temporary folder, so the tool writes to the copy.
    ASSERT_TRUE(QFile::copy(QStringLiteral(EXAMPLE_MODEL), file));
    // Runs import-schema into the OrderManagement model; writing the input and closing stdin lets
    // a tool that reads stdin reach its end.
    auto run = [&](const QString& connection, const char* flag = "--connection", const QByteArray& input = {}) {
        QProcess cli;
        cli.start(QStringLiteral(CLI_TOOL), {QStringLiteral("import-schema"), file, QStringLiteral("--model"),
                                             QStringLiteral("OrderManagement"), QString::fromLatin1(flag),
                                             connection});
        cli.write(input);
        cli.closeWriteChannel();
        // Waits at most 60 seconds.
        EXPECT_TRUE(cli.waitForFinished(60000));
        // Returns the exit code, standard output and standard error.
        return std::tuple(cli.exitCode(), QString::fromUtf8(cli.readAllStandardOutput()),
                          QString::fromUtf8(cli.readAllStandardError()));
    };
    const auto [ok, ok_out, ok_err] = run(QString::fromStdU16String(database.connection()));
    EXPECT_EQ(ok, 0) << ok_err.toStdString();
    EXPECT_EQ(ok_out.trimmed(), QString::fromUtf16(u"反向导入成功!"));

    velmora::app::TModelApplication saved;
    saved.LoadFromFile(file);
    const Entity example = kind_access(dot_SysModel).item(models(saved).get(), 0);
    // The example has 5 objects, and the 10 imported ones are added after them.
    EXPECT_EQ(object_count(example), 5 + 10);

    // A driver that does not exist makes the import fail with exit code 1.
    const auto [failed, failed_out, failed_err] = run(QStringLiteral("Driver=NoSuchDriver;Pwd=hidden"));
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(failed_out.isEmpty()) << "failures go to standard error";
    EXPECT_TRUE(failed_err.startsWith(QString::fromUtf16(u"反向导入失败!")));
    // The password is masked under the key's own spelling, Pwd.
    EXPECT_TRUE(failed_err.contains(QStringLiteral("Pwd=***"))) << failed_err.toStdString();
    EXPECT_FALSE(failed_err.contains(QStringLiteral("hidden")));

    // The connection string from a file only its owner may read, or from standard input.
    const QString secret = folder.filePath(QStringLiteral("connection"));
    QFile f(secret);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QString::fromStdU16String(database.connection()).toUtf8() + "\n");
    f.close();
    // A file others may read is refused with exit code 1, and the message suggests chmod 600.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    const auto [open_file, open_out, open_err] = run(secret, "--connection-file");
    EXPECT_EQ(open_file, 1);
    EXPECT_TRUE(open_err.contains(QStringLiteral("chmod 600"))) << open_err.toStdString();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // Once only its owner can read the file, the same run succeeds.
    EXPECT_EQ(std::get<0>(run(secret, "--connection-file")), 0);
    // A path of "-" reads the connection string from standard input.
    EXPECT_EQ(std::get<0>(run(QStringLiteral("-"), "--connection-file", QString::fromStdU16String(database.connection()).toUtf8())), 0);
    saved.LoadFromFile(file);
    // Three successful imports so far, 10 objects each: 5 + 30.
    EXPECT_EQ(object_count(kind_access(dot_SysModel).item(models(saved).get(), 0)), 5 + 30);
}

}  // namespace
}  // namespace velmora::testing
