// The main window and the model browser: start-up, commands by the focused kind, the file
// commands with their questions, recent files, help and home, and a whole editing session.
#include <sys/stat.h>

#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include "app/paths.h"
#include "app/recovery_copies.h"
#include <QDir>
#include "diagram/model_diagram_form.h"
#include "tests/support/file_size_limit.h"
#include "tests/gui/main_window_fixture.h"
#include "template/form/tte_form.h"
#include "app/kinds/top_lists.h"
#include "tests/gui/key_script.h"
#include <Qsci/qsciscintilla.h>

namespace velmora::testing {
namespace {

// Collects the URLs that QDesktopServices passes to it after it is registered with setUrlHandler
// under the slot name "open", so the tests can check which page a command would open without
// starting a browser. The method has to be a slot because the handler is called by name.
class UrlRecorder : public QObject {
    Q_OBJECT
public slots:
    // Appends every request, duplicates included, so the list keeps the order in which the
    // commands asked to open pages.
    void open(const QUrl& url) { opened.append(url); }

public:
    // Indexed by the tests in request order: the first Home, then Help, then the second Home, and
    // so on.
    QList<QUrl> opened;
};

// Returns the file's bytes, or an empty array when it cannot be opened. A missing file and an
// empty file therefore compare equal.
QByteArray read_all(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Checks what a fresh window shows before any model is loaded or any node is chosen.
TEST_F(MainWindowTest, StartsWithTheModelEditorShownAndEntityCommandsDisabled) {
    EXPECT_EQ(window->windowTitle(), QString::fromUtf16(u"未命名[*] - Velmora"));
    EXPECT_FALSE(window->isWindowModified());
    QTreeWidget* tree = window->model_form()->tvTop;
    QStringList captions;
    // The iterator walks the tree in pre-order, so the joined captions below fix both the order of
    // the nodes and which ones are visible as children. Every node that has children must already
    // be expanded.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        captions.append((*it)->text(0));
        EXPECT_TRUE((*it)->childCount() == 0 || (*it)->isExpanded());
    }
    // The first caption is the root node. The others follow in the order the tree lists them.
    EXPECT_EQ(captions.join(QLatin1Char(',')), QString::fromUtf16(u"设计中心,模型,资源,类型,规则,模版,工程"));
    EXPECT_EQ(tree->currentItem()->text(0), QString::fromUtf16(u"模型"));
    EXPECT_TRUE(editor(dot_SysModel)->isVisible());
    // An empty model has no focused entity, so all four entity commands start disabled. The object
    // name in the message tells which one failed.
    for (QAction* a : {window->actReserveEngineer, window->actModelDiagram, window->actEditTemplate, window->actModelMap})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    QStringList toolbar;
    // Separators are skipped so that only the named toolbar commands are compared, in toolbar
    // order.
    for (QAction* a : window->barURL->actions())
        if (!a->isSeparator()) toolbar.append(a->text());
    EXPECT_EQ(toolbar.join(QLatin1Char(',')), QString::fromUtf16(u"新建,打开,保存,反向工程,模型设计,模板编辑,模型映射"));
    EXPECT_EQ(window->actSave->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));

    // node_for(-1) is treated here as the root node. Choosing it keeps the model editor showing,
    // whereas choosing a kind's node switches to that kind's editor.
    choose_node(-1);  // "设计中心" leaves the model editor in front
    EXPECT_TRUE(editor(dot_SysModel)->isVisible());
    choose_node(dot_SysMapRule);
    EXPECT_TRUE(editor(dot_SysMapRule)->isVisible());
}

// Checks that the enabled entity commands, and the one that actually runs, follow the kind whose
// editor has focus.
TEST_F(MainWindowTest, EntityCommandsFollowTheFocusedKind) {
    // Holds the object names of the actions whose handler ran, in the order they ran.
    std::vector<QString> ran;
    // The model is added to the data directly, not through the editor, so the editor has to be
    // reloaded before it shows a row to focus.
    add(models(*window->application()), dot_SysModel, QStringLiteral("{M}"), "SysModelName", QStringLiteral("m"));
    // Choosing another node first makes the next choice of the model node a fresh selection, which
    // reloads the editor.
    choose_node(dot_SysTypeDef);
    choose_node(dot_SysModel);  // choosing the node again reloads its editor
    window->update_actions();
    EXPECT_TRUE(window->actModelDiagram->isEnabled());

    // Each command's handler is replaced by one that only records the action's name. Triggering a
    // command then opens no dialog.
    for (QAction* a : {window->actReserveEngineer, window->actModelDiagram, window->actEditTemplate, window->actModelMap})
        window->set_entity_command(a, [&ran, a](TMainForm&, const Entity&) { ran.push_back(a->objectName()); });
    // Refreshes the enabled state, then lists the names of the enabled actions in a fixed order.
    // With a model focused this gives "actReserveEngineer,actModelDiagram".
    auto enabled = [&] {
        window->update_actions();
        QStringList on;
        for (QAction* a : {window->actReserveEngineer, window->actModelDiagram, window->actEditTemplate, window->actModelMap})
            if (a->isEnabled()) on.append(a->objectName());
        return on.join(QLatin1Char(','));
    };
    EXPECT_EQ(enabled(), QStringLiteral("actReserveEngineer,actModelDiagram"));

    // The strategy-group list is fetched through the data manager's COM-style getter. S_OK means
    // the out pointer was filled.
    ComPtr<ISysStrategyGrpList> groups;
    ASSERT_EQ(window->application()->DataManager->get_SysStrategyGrpList(groups.out()), S_OK);
    add(EntityList(groups.get()), dot_SysStrategyGrp, QStringLiteral("{G}"), "Name", QStringLiteral("g"));
    choose_node(dot_SysStrategyGrp);
    // With a strategy group focused, only the model-map command applies.
    EXPECT_EQ(enabled(), QStringLiteral("actModelMap"));
    window->actModelMap->trigger();
    // Comparing the whole vector also shows that no other handler ran.
    EXPECT_EQ(ran, std::vector<QString>{QStringLiteral("actModelMap")});
}

// Each entity command, triggered for its focused kind, must open a modal dialog with the expected
// title.
TEST_F(MainWindowTest, EntityCommandsOpenTheirDialogsForTheFocusedEntity) {
    add(models(*window->application()), dot_SysModel, QStringLiteral("{M}"), "SysModelName", QStringLiteral("m"));
    ComPtr<ISysStrategyGrpList> groups;
    ASSERT_EQ(window->application()->DataManager->get_SysStrategyGrpList(groups.out()), S_OK);
    add(EntityList(groups.get()), dot_SysStrategyGrp, QStringLiteral("{G}"), "Name", QStringLiteral("g"));
    // Each row pairs a command with the kind that must be focused and the title of the dialog it
    // should open.
    const std::tuple<QAction*, TObjectType, const char16_t*> kCommands[] = {
        {window->actReserveEngineer, dot_SysModel, u"逆向工程"},
        {window->actModelMap, dot_SysStrategyGrp, u"模型映射"},
    };
    for (const auto& [action, kind, title] : kCommands) {
        choose_node(dot_SysTypeDef);
        choose_node(kind);  // choosing a node again reloads its editor, focusing its first row
        window->update_actions();
        ASSERT_TRUE(action->isEnabled()) << action->objectName().toStdString();
        QString caption;
        // The zero-delay timer is queued before the trigger. The trigger blocks in the modal
        // dialog's event loop, which delivers the timer. The lambda then reads the title and
        // closes the dialog so the trigger returns. A failed ASSERT inside it only leaves the
        // lambda.
        QTimer::singleShot(0, [&caption] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            caption = dialog->windowTitle();
            dialog->close();
        });
        action->trigger();
        // The caption stays empty when no modal dialog was active at the moment the timer fired.
        EXPECT_EQ(caption, QString::fromUtf16(title));
    }
}

// "模型设计" shows the focused model's diagram in the browser's client panel, over the list.
TEST_F(MainWindowTest, ModelDesignShowsTheFocusedModelsDiagram) {
    // A model holding two objects, A and B, so the diagram is expected to draw exactly two nodes.
    const Entity model = add(models(*window->application()), dot_SysModel, QStringLiteral("{M}"), "SysModelName",
                             QStringLiteral("m"));
    // child_list gives the model's own object list. Entries added to it belong to that model.
    const EntityList objects = kind_access(dot_SysModel).child_list(model.get(), dot_SysObject);
    for (const char* name : {"A", "B"}) add(objects, dot_SysObject, QString::fromLatin1(name), "ObjectName", QString::fromLatin1(name));
    choose_node(dot_SysTypeDef);
    choose_node(dot_SysModel);
    window->update_actions();
    ASSERT_TRUE(window->actModelDiagram->isEnabled());
    window->actModelDiagram->trigger();
    // The diagram form takes the list's place in the client panel and receives the keyboard focus.
    velmora::diagram::TModelDiagramForm* diagram = window->diagram_form();
    EXPECT_TRUE(diagram->isVisible());
    EXPECT_FALSE(editor(dot_SysModel)->isVisible());
    EXPECT_EQ(diagram->SimpleGraph->graph()->nodes().size(), 2u);
    EXPECT_EQ(diagram->HostPanel(), window->model_form()->pnlClient);
    EXPECT_EQ(QApplication::focusWidget(), diagram->SimpleGraph);
}

// "模板编辑" shows the focused template in the editor; inside it Ctrl+S saves the document, in
// the tree it saves the model.
TEST_F(MainWindowTest, TemplateEditingShowsTheTemplateAndItsKeysWinInside) {
    // top_level_list returns the template list from the data manager. The template added here is
    // the one the template node's editor will list.
    const EntityList templates = velmora::app::top_level_list(window->application()->DataManager.get(), dot_SysTemplate);
    const Entity t = add(templates, dot_SysTemplate, QStringLiteral("{T}"), "Name", QStringLiteral("t"));
    set(t, dot_SysTemplate, "Template", QStringLiteral("line one\r\nline two"));
    choose_node(dot_SysModel);
    choose_node(dot_SysTemplate);
    window->update_actions();
    ASSERT_TRUE(window->actEditTemplate->isEnabled());
    window->actEditTemplate->trigger();
    velmora::template_editor::TTEForm* editor_form = window->template_form();
    ASSERT_TRUE(editor_form->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), editor_form->SynEditor1);
    EXPECT_EQ(editor_form->TemplateText(), QStringLiteral("line one\r\nline two"));

    // Two target paths: the document the editor saves, and the model path, which must not appear
    // while focus is in the editor.
    const QString document = files.filePath(QStringLiteral("document.txt")), model_path = files.filePath(QStringLiteral("m.vmd"));
    dialogs.save_files = {document};
    // With focus in the template editor, Ctrl+S saves the document to the path given as the save
    // dialog's answer, not the model.
    keys(QStringLiteral("Ctrl+S"));
    EXPECT_TRUE(QFile::exists(document));
    EXPECT_FALSE(QFile::exists(model_path));
    // Typing a character and undoing it leaves the stored Template property at its original text.
    keys(QStringLiteral("'x' Ctrl+Z"));
    EXPECT_EQ(get(t, dot_SysTemplate, "Template").toString(), QStringLiteral("line one\r\nline two")) << "Ctrl+Z undid the text";

    // Moving focus to the tree makes the same shortcut reach the window's model save.
    window->model_form()->tvTop->setFocus();
    dialogs.save_files = {model_path};
    keys(QStringLiteral("Ctrl+S"));
    EXPECT_TRUE(QFile::exists(model_path));
}

// The first save of an unnamed model asks for a file name. Later saves reuse that name, and Save
// As writes a copy without renaming the model.
TEST_F(MainWindowTest, SaveAsksForANameOnceAndSaveAsKeepsTheFileName) {
    const QString first = files.filePath(QStringLiteral("first.vmd"));
    // The answer to the save dialog. The filter list below shows one dialog was shown, with the
    // model-file filter.
    dialogs.save_files = {first};
    window->actSave->trigger();
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_EQ(window->application()->FileName, first);
    EXPECT_EQ(recent_menu(), QStringList{first});
    EXPECT_EQ(dialogs.filters, QStringList{QString::fromUtf16(u"Model文件 (*.vmd)")});

    add(models(*window->application()), dot_SysModel, QStringLiteral("{M}"), "SysModelName", QStringLiteral("later"));
    window->actSave->trigger();
    // Still one dialog: the model now has a file name, so Save writes to it directly.
    EXPECT_EQ(dialogs.filters.size(), 1) << "the second save asks nothing";
    const QString copy = files.filePath(QStringLiteral("copy.vmd"));
    dialogs.save_files = {copy};
    // Save As writes the copy, yet FileName and the recent list keep the first path.
    window->actSaveas->trigger();
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_EQ(window->application()->FileName, first);
    EXPECT_EQ(velmora::app::recent_files().paths(), QStringList{first});

    // A separate application reads the first file back. One model there proves the second Save,
    // made after the model was added, wrote to it.
    velmora::app::TModelApplication reread;
    reread.LoadFromFile(first);
    EXPECT_EQ(kind_access(dot_SysModel).count(models(reread).get()), 1) << "Save wrote to the file name";
}

// Answering no to the overwrite question cancels the save.
TEST_F(MainWindowTest, DecliningToReplaceAFileLeavesItAndTheFileName) {
    const QString existing = model_file(QStringLiteral("existing.vmd"), "kept");
    const QByteArray before = read_all(existing);
    dialogs.save_files = {existing};
    // The single answer given to the next yes/no question.
    dialogs.answers = {false};
    window->actSave->trigger();
    // The question is recorded as its title and text joined with a vertical bar.
    EXPECT_EQ(dialogs.asked, QStringList{QString::fromUtf16(u"覆盖提示|文件已经存在,你确定替换该文件吗?")});
    EXPECT_TRUE(window->application()->FileName.isEmpty());
    EXPECT_EQ(read_all(existing), before);
}

// Opening a, b and c in turn lists the menu newest first. Opening from the menu moves that entry
// to the top.
TEST_F(MainWindowTest, RecentFilesListNewestFirstAndReopeningMovesUp) {
    const QString a = model_file(QStringLiteral("a.vmd"), "A");
    const QString b = model_file(QStringLiteral("b.vmd"), "B");
    const QString c = model_file(QStringLiteral("c.vmd"), "C");
    for (const QString& p : {a, b, c}) window->OpenModelFile(p);
    EXPECT_EQ(recent_menu(), (QStringList{c, b, a}));
    EXPECT_EQ(model_names(), QStringList{"C"}) << "opening replaces the model";

    // Entry 1 is b. Reopening it gives the order b, c, a and loads b's model.
    window->mnuRecentFiles->actions().at(1)->trigger();
    EXPECT_EQ(recent_menu(), (QStringList{b, c, a}));
    EXPECT_EQ(window->application()->FileName, b);
    EXPECT_EQ(model_names(), QStringList{"B"});

    // With a deleted, entry 2 (a) does nothing. No error is shown and the menu stays b, c, a.
    QFile::remove(a);
    window->mnuRecentFiles->actions().at(2)->trigger();
    EXPECT_EQ(window->application()->FileName, b) << "a deleted file does nothing";
    EXPECT_EQ(recent_menu(), (QStringList{b, c, a}));
    EXPECT_TRUE(dialogs.errors.isEmpty());

    // A FIFO in its place is refused at once, without waiting for a writer.
    ASSERT_EQ(::mkfifo(a.toLocal8Bit().constData(), 0600), 0);
    // A FIFO now sits at a's path. Opening it gives one error saying it is not a regular file, and
    // b stays open.
    window->mnuRecentFiles->actions().at(2)->trigger();
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains(QString::fromUtf16(u"不是普通文件"))) << dialogs.errors[0].toStdString();
    EXPECT_EQ(window->application()->FileName, b);
}

// New clears the current selection and the file name but keeps the recent-file list.
TEST_F(MainWindowTest, NewResetsTheSelectionAndKeepsTheRecentFiles) {
    window->OpenModelFile(model_file(QStringLiteral("m.vmd"), "M"));
    // Opening a model file focuses the model kind.
    ASSERT_EQ(window->application()->CurrentType, dot_SysModel);
    const QStringList recent = velmora::app::recent_files().paths();
    window->actNew->trigger();
    const auto* app = window->application();
    // After New there is no current object, the type is -1, the ID and file name are empty, and
    // the model editor has no rows.
    EXPECT_FALSE(app->CurrentObject);
    EXPECT_EQ(app->CurrentType, -1);
    EXPECT_TRUE(app->CurrentID.isEmpty() && app->FileName.isEmpty());
    EXPECT_EQ(velmora::app::recent_files().paths(), recent);
    EXPECT_EQ(editor(dot_SysModel)->lstView->row_count(), 0);
}

// Home, Help, Get Started and About, with every URL captured by the recorder.
TEST_F(MainWindowTest, HelpHomeGetStartedAndAbout) {
    UrlRecorder urls;
    // The recorder takes all three schemes, so nothing outside the test is launched.
    for (const char* scheme : {"file", "https", "http"}) QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &urls, "open");
    // With no Config.ini yet, Home opens the built-in default home page.
    window->actHome->trigger();
    // Help opens help/index.html from the data folder as a local-file URL.
    window->actHelp->trigger();
    // The Config.ini written here sits under the config folder that SetUp put in XDG_CONFIG_HOME.
    // Its Home entry then replaces the default page.
    QDir(config.path()).mkpath(QStringLiteral("velmora"));
    QFile ini(config.filePath(QStringLiteral("velmora/Config.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Online]\nHome=https://example.org/velmora\n");
    ini.close();
    window->actHome->trigger();
    // The handlers are removed while the recorder on the stack still exists, since
    // QDesktopServices keeps a pointer to it.
    for (const char* scheme : {"file", "https", "http"}) QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    ASSERT_EQ(urls.opened.size(), 3);
    EXPECT_EQ(urls.opened[0], QUrl(QString::fromLatin1(velmora::shell::kDefaultHomePage)));
    EXPECT_EQ(urls.opened[1], QUrl::fromLocalFile(QDir(data.path()).absoluteFilePath(QStringLiteral("help/index.html"))));
    EXPECT_EQ(urls.opened[2], QUrl(QStringLiteral("https://example.org/velmora")));

    // With no Example.vmd in the data folder, Get Started leaves the window as it was.
    window->actGetStart->trigger();
    EXPECT_TRUE(window->application()->FileName.isEmpty()) << "no Example.vmd: nothing happens";
    // A model named Example is copied into the data folder as Example.vmd for the second try.
    QFile::copy(model_file(QStringLiteral("e.vmd"), "Example"), data.filePath(QStringLiteral("Example.vmd")));
    window->actGetStart->trigger();
    EXPECT_EQ(model_names(), QStringList{"Example"});
    // The example loads without a file name and is not added to the recent files.
    EXPECT_TRUE(window->application()->FileName.isEmpty()) << "the example opens unnamed";
    EXPECT_TRUE(velmora::app::recent_files().paths().isEmpty());

    // About is recorded as its title and text, joined with a vertical bar.
    window->actAbout->trigger();
    EXPECT_EQ(dialogs.abouts, QStringList{QStringLiteral("Velmora 0.1 Beta|Velmora Studio")});
}

// A save that fails shows one error whose text starts with the error title, and leaves the
// existing file byte for byte.
TEST_F(MainWindowTest, AFailedSaveIsShownAndLeavesTheOldFile) {
    const QString path = model_file(QStringLiteral("kept.vmd"), "kept");
    const QByteArray before = read_all(path);
    window->OpenModelFile(path);
    add(models(*window->application()), dot_SysModel, QStringLiteral("{N}"), "SysModelName", QStringLiteral("new"));
    // Enabled by hand so that the shortcut reaches the save command whatever state the window
    // would give it.
    window->actSave->setEnabled(true);
    {
        // The Ctrl+S runs while full_disk is in scope. The checks after the block show the save
        // failed.
        const FileSizeLimit full_disk;
        QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    }
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].startsWith(QString::fromUtf16(u"错误|"))) << dialogs.errors[0].toStdString();
    // The old bytes are intact, so the failed save did not truncate the file.
    EXPECT_EQ(read_all(path), before);
}

// F1 opens help for where the focus is, and Ctrl+S with a cell open saves what was typed.
TEST_F(MainWindowTest, ShortcutsReachTheCommandOfWhereTheFocusIs) {
    // Empty help pages are created so that both F1 targets exist in the data folder.
    QDir(data.path()).mkpath(QStringLiteral("help"));
    for (const char* page : {"help/index.html", "help/SysModel.html"}) {
        QFile f(data.filePath(QString::fromLatin1(page)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    UrlRecorder urls;
    // Only file URLs are captured, since help pages are local.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &urls, "open");
    window->model_form()->tvTop->setFocus();
    QTest::keyClick(window->model_form()->tvTop, Qt::Key_F1);
    editor(dot_SysModel)->lstView->setFocus();
    QTest::keyClick(editor(dot_SysModel)->lstView, Qt::Key_F1);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(urls.opened.size(), 2);
    // The tree gives the index page. The model grid gives the page named after its kind.
    EXPECT_TRUE(urls.opened[0].path().endsWith(QStringLiteral("help/index.html")));
    EXPECT_TRUE(urls.opened[1].path().endsWith(QStringLiteral("help/SysModel.html")));

    // Ctrl+S with a cell still open saves what was typed in it.
    const QString path = model_file(QStringLiteral("typed.vmd"), "before");
    // type_open leaves the cell editor open and focused. Ctrl+S is sent to that editor, so the
    // save has to commit the cell first.
    window->OpenModelFile(path);
    type_open(editor(dot_SysModel), 0, "SysModelName", QStringLiteral("typed"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    velmora::app::TModelApplication reread;
    reread.LoadFromFile(path);
    // Reading the file back shows the typed name, not "before".
    EXPECT_EQ(get(kind_access(dot_SysModel).item(models(reread).get(), 0), dot_SysModel, "SysModelName").toString(),
              QStringLiteral("typed"));
}

// A file that does not parse shows one error and leaves the good model, its file name, the recent
// list, the menu and the editor unchanged.
TEST_F(MainWindowTest, AFailedOpenIsShownAndChangesNothing) {
    const QString good = model_file(QStringLiteral("good.vmd"), "Good");
    window->OpenModelFile(good);
    const QString bad = files.filePath(QStringLiteral("bad.vmd"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<not a model");
    f.close();
    dialogs.open_files = {bad};
    // The open dialog returns the bad file, and opening it fails.
    window->actOpen->trigger();
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].startsWith(QString::fromUtf16(u"错误|")));
    EXPECT_EQ(window->application()->FileName, good);
    EXPECT_EQ(velmora::app::recent_files().paths(), QStringList{good});
    EXPECT_EQ(recent_menu(), QStringList{good});
    EXPECT_EQ(model_names(), QStringList{"Good"});
    EXPECT_EQ(editor(dot_SysModel)->lstView->row_count(), 1);
}

// A model already locked by another application instance is opened only after the user agrees.
TEST_F(MainWindowTest, AModelOpenInAnotherVelmoraIsOpenedOnlyWhenTheUserWants) {
    const QString path = model_file(QStringLiteral("shared.vmd"), "Shared");
    // A second application in this process loads the file and takes its name, and with it the open
    // lock.
    velmora::app::TModelApplication other;  // stands for another process: its lock is its own
    other.LoadFromFile(path);
    other.SetFileName(path);
    ASSERT_TRUE(other.OpenLock.held());

    // On the first open the lock question is answered no, so nothing is opened. On the second it
    // is answered yes, and the model loads.
    dialogs.answers = {false};
    window->OpenModelFile(path);
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_TRUE(dialogs.asked[0].startsWith(QString::fromUtf16(u"打开提示|模型文件已被另一个 Velmora 打开:"))) << dialogs.asked[0].toStdString();
    EXPECT_TRUE(window->application()->FileName.isEmpty()) << "declined: nothing opened";
    dialogs.answers = {true};
    window->OpenModelFile(path);
    EXPECT_EQ(window->application()->FileName, path);
    EXPECT_EQ(model_names(), QStringList{"Shared"});

    // velmora-cli warns and goes on.
    QProcess cli;
    // CLI_TOOL is the command-line tool's path. Its check command still succeeds with exit code 0
    // but warns on stderr. The wait is up to 60 seconds.
    cli.start(QStringLiteral(CLI_TOOL), {QStringLiteral("check"), path});
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(cli.readAllStandardError()).contains(QStringLiteral("is open in another Velmora")));

    // Once the other one closes, opening asks nothing.
    other.OpenLock.release();
    // New, then reopening after the lock is released: the count stays at the two questions from
    // the earlier opens.
    window->actNew->trigger();
    window->OpenModelFile(path);
    EXPECT_EQ(dialogs.asked.size(), 2);
}

// A relative path is resolved against the current folder and stored absolute, both as the file
// name and in the recent list.
TEST_F(MainWindowTest, AFileGivenByARelativePathIsRecordedWithItsFullPath) {
    const QString path = model_file(QStringLiteral("relative.vmd"), "R");
    const QString before = QDir::currentPath();
    QDir::setCurrent(files.path());
    window->OpenModelFile(QStringLiteral("relative.vmd"));
    // The old current folder is restored right after the call, before any check can fail.
    QDir::setCurrent(before);
    EXPECT_EQ(window->application()->FileName, QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(velmora::app::recent_files().paths(), QStringList{QFileInfo(path).absoluteFilePath()});
}

// Closing stores the window size. A new window starts at that size.
TEST_F(MainWindowTest, TheWindowOpensWithTheSizeItWasClosedWith) {
    window->resize(901, 633);
    window->close();
    // Replacing the pointer destroys the closed window before the new one is built.
    window = std::make_unique<TMainForm>();
    EXPECT_EQ(window->size(), QSize(901, 633));
}

// A whole session: a model and one of its objects, added through the editors, survive a save and a
// reopen.
TEST_F(MainWindowTest, AModelAndAnObjectAddedToTheExampleSurviveSaveAndOpen) {
    const QString path = data.filePath(QStringLiteral("Example.vmd"));
    // EXAMPLE_MODEL is copied in as the data folder's Example.vmd, which Get Started opens. It
    // holds one model, OrderManagement.
    ASSERT_TRUE(QFile::copy(QStringLiteral(EXAMPLE_MODEL), path));
    window->actGetStart->trigger();
    ASSERT_EQ(model_names(), QStringList{"OrderManagement"});
    TEntityForm* models_form = editor(dot_SysModel);
    models_form->lstView->setFocus();
    // Insert in the grid adds a row after the example's model, giving two rows.
    QTest::keyClick(models_form->lstView, Qt::Key_Insert);
    ASSERT_EQ(models_form->lstView->row_count(), 2);
    // The name is typed into the cell, which is still open when the model is saved below.
    type_open(models_form, 1, "SysModelName", QStringLiteral("Shop"));
    // Return commits the name, and processEvents runs the queued events before the object list is
    // shown.
    QTest::keyClick(models_form->lstView->active_editor(), Qt::Key_Return);
    QCoreApplication::processEvents();
    // The child form lists the objects of the model focused in the grid.
    models_form->action(QStringLiteral("actShowSysObject"))->trigger();
    TEntityForm* objects = models_form->child_form(dot_SysObject);
    ASSERT_NE(objects, nullptr);
    objects->lstView->setFocus();
    QTest::keyClick(objects->lstView, Qt::Key_Insert);
    ASSERT_EQ(objects->lstView->row_count(), 1);
    // The object's name stays in an open cell. The Ctrl+S sent to the focused widget commits it
    // before saving.
    type_open(objects, 0, "ObjectName", QStringLiteral("Customer"));
    const QString mine = files.filePath(QStringLiteral("Mine.vmd"));
    dialogs.save_files = {mine};
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    // One dialog: the example has no file name, so the save asks for one.
    EXPECT_EQ(dialogs.filters.size(), 1) << "the example is unnamed: saving asks for a name";
    EXPECT_EQ(window->application()->FileName, mine);

    // New empties the model. Reopening the example shows its own content only, and opening Mine
    // shows both models.
    window->actNew->trigger();
    EXPECT_TRUE(model_names().isEmpty());
    dialogs.open_files = {path};
    window->actOpen->trigger();
    EXPECT_EQ(model_names(), QStringList{"OrderManagement"}) << "the example itself is untouched";
    dialogs.open_files = {mine};
    window->actOpen->trigger();
    EXPECT_EQ(model_names(), (QStringList{"OrderManagement", "Shop"}));
    const EntityList list = models(*window->application());
    const Entity shop = kind_access(dot_SysModel).item(list.get(), 1);
    const EntityList shop_objects = kind_access(dot_SysModel).child_list(shop.get(), dot_SysObject);
    ASSERT_EQ(kind_access(dot_SysObject).count(shop_objects.get()), 1);
    const Entity customer = kind_access(dot_SysObject).item(shop_objects.get(), 0);
    EXPECT_EQ(get(customer, dot_SysObject, "ObjectName").toString(), QStringLiteral("Customer"));
    // The object's SysModelID matches its model's, so the link between them survived saving and
    // opening.
    EXPECT_EQ(get(customer, dot_SysObject, "SysModelID"), get(shop, dot_SysModel, "SysModelID"));
    EXPECT_EQ(editor(dot_SysModel)->lstView->row_count(), 2) << "the browser shows the opened model";
}

// Every way of leaving the model asks about unsaved changes: nothing is asked of an unchanged
// model; Save writes the file and goes on; Discard goes on; Cancel and a failing save stop
// the flow with the model as it was.
TEST_F(MainWindowTest, LeavingAChangedModelAsksToSaveItFirst) {
    using velmora::app::SaveChoice;
    // Get Started needs an Example.vmd in the data folder. The other file is the target for Open
    // and Recent.
    ASSERT_TRUE(QFile::copy(QStringLiteral(EXAMPLE_MODEL), data.filePath(QStringLiteral("Example.vmd"))));
    const QString other = model_file(QStringLiteral("other.vmd"), "Other");
    // Five flows times five cases gives 25 runs, each with a new window. The name arrays are
    // indexed by the enum values, so their order must match the enums.
    enum class Flow { New, Open, Recent, GetStarted, Close };
    enum class Case { Unchanged, Save, Discard, Cancel, FailingSave };
    const char* const flow_names[] = {"New", "Open", "Recent", "GetStarted", "Close"};
    const char* const case_names[] = {"unchanged", "save", "discard", "cancel", "failing save"};
    for (const Flow flow : {Flow::New, Flow::Open, Flow::Recent, Flow::GetStarted, Flow::Close})
        for (const Case c : {Case::Unchanged, Case::Save, Case::Discard, Case::Cancel, Case::FailingSave}) {
            const std::string what = std::string(flow_names[static_cast<int>(flow)]) + ", " + case_names[static_cast<int>(c)];
            // Assigning the new window destroys the one from SetUp or from the last run.
            window = std::make_unique<TMainForm>();
            window->show();
            const QString mine = model_file(QStringLiteral("mine.vmd"), "Mine");
            // Opening mine, other, then mine puts other in the recent list and leaves mine open
            // and unmodified.
            window->OpenModelFile(mine);
            window->OpenModelFile(other);  // in the recent files
            window->OpenModelFile(mine);
            if (c != Case::Unchanged)
                add(models(*window->application()), dot_SysModel, velmora::app::NewGuidText(), "SysModelName",
                    QStringLiteral("Added"));
            // mine.vmd is a regular file, so no file can be created inside it, and any save to
            // this name fails.
            if (c == Case::FailingSave) window->application()->FileName = files.filePath(QStringLiteral("mine.vmd/inside.vmd"));
            dialogs.save_asked.clear();
            dialogs.errors.clear();
            // One queued answer for the unsaved-changes question. Save covers the unchanged and
            // failing cases too, though the unchanged case is never asked.
            dialogs.save_choices = {c == Case::Cancel ? SaveChoice::Cancel : c == Case::Discard ? SaveChoice::Discard : SaveChoice::Save};
            dialogs.open_files = {other};
            switch (flow) {
            case Flow::New: window->actNew->trigger(); break;
            case Flow::Open: window->actOpen->trigger(); break;
            case Flow::Recent:
                // The Recent flow triggers the menu entry whose data holds other's path.
                for (QAction* entry : window->mnuRecentFiles->actions())
                    if (entry->data().toString() == other) entry->trigger();
                break;
            case Flow::GetStarted: window->actGetStart->trigger(); break;
            case Flow::Close: window->close(); break;
            }
            // The question is asked once, and only when the model was changed.
            EXPECT_EQ(dialogs.save_asked.size(), c == Case::Unchanged ? 0 : 1) << what;
            const bool went_on = c == Case::Unchanged || c == Case::Save || c == Case::Discard;
            // For Close, leaving means the window is hidden. Otherwise it means Mine is gone from
            // the model, so Open with Cancel keeps Mine and counts as staying.
            const QStringList names = flow == Flow::Close ? QStringList() : model_names();
            const bool left = flow == Flow::Close ? !window->isVisible() : !names.contains(QStringLiteral("Mine"));
            EXPECT_EQ(left, went_on) << what << ": " << names.join(QLatin1Char(',')).toStdString();
            if (c == Case::Save) {
                // Save writes the added model into mine.vmd before leaving. Discard leaves the
                // file without it.
                EXPECT_TRUE(read_all(mine).contains("Added")) << what << ": saved before leaving";
            }
            if (c == Case::Discard) {
                EXPECT_FALSE(read_all(mine).contains("Added")) << what;
            }
            // A failing save shows one error, keeps the window open, and keeps the added model.
            if (c == Case::FailingSave) {
                EXPECT_EQ(dialogs.errors.size(), 1) << what;
                EXPECT_TRUE(window->isVisible()) << what;
                EXPECT_TRUE(model_names().contains(QStringLiteral("Added"))) << what << ": the model is kept";
            }
            // Destroyed at the end of each run, so every run starts from a new window.
            window.reset();
        }
}

// A changed model's recovery copy outlives a program that ends without closing, and the next
// start offers it as an unnamed, unsaved model; a save removes the copy.
TEST_F(MainWindowTest, ARecoveryCopyRestoresTheUnsavedModelAfterACrash) {
    // A changed model's recovery copy, left behind by a process that has ended, is offered at the
    // next start.
    add(models(*window->application()), dot_SysModel, QStringLiteral("{U}"), "SysModelName", QStringLiteral("Unsaved"));
    // The recovery copy is written to the path that recovery_copy_path returns.
    window->WriteRecoveryCopy();
    const QString copy = velmora::app::recovery_copy_path();
    ASSERT_TRUE(QFile::exists(copy));
    // The program that wrote it is gone: a process that has ended stands for it.
    QProcess ended;
    // The true program exits at once. Its process ID then belongs to a process that has ended, and
    // the copy is renamed to carry that ID.
    ended.start(QStringLiteral("true"));
    ASSERT_TRUE(ended.waitForFinished());
    const QString left = QFileInfo(copy).dir().filePath(QStringLiteral("recovery-%1.vmd").arg(ended.processId()));
    ASSERT_TRUE(QFile::rename(copy, left));
    // The window is destroyed but the renamed copy stays in place.
    window.reset();

    // The new window asks once. Answering yes restores the model unnamed and marked modified, and
    // the old copy is removed.
    dialogs.answers = {true};
    window = std::make_unique<TMainForm>();
    EXPECT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(model_names(), QStringList{QStringLiteral("Unsaved")});
    EXPECT_TRUE(window->application()->FileName.isEmpty());
    EXPECT_TRUE(window->application()->IsModified()) << "restored work still needs saving";
    EXPECT_FALSE(QFile::exists(left));

    // A new copy is written at the current path. Saving under a name removes it and clears the
    // modified flag.
    window->WriteRecoveryCopy();
    EXPECT_TRUE(QFile::exists(copy));
    dialogs.save_files = {files.filePath(QStringLiteral("kept.vmd"))};
    window->actSave->trigger();
    EXPECT_FALSE(QFile::exists(copy)) << "a save removes the copy";
    EXPECT_FALSE(window->application()->IsModified());
}

}  // namespace
}  // namespace velmora::testing

#include "main_window_test.moc"
