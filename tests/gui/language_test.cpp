// The interface language: Qt's standard buttons and dialogs read Chinese whatever the system's
// locale, VELMORA_LANG=en gives the English interface, no English sentence of ours reaches a
// message of the Chinese interface, and 新建 starts from the starter model.
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <map>
#include <tuple>

#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolBar>

#include "app/kinds/top_lists.h"
#include "app/translations.h"
#include "codegen/dlg_model_map.h"
#include "tests/gui/main_window_fixture.h"
#include "tests/support/english_words.h"

namespace velmora::testing {
namespace {

using velmora::app::top_level_list;

// Reads the interface language the program chose at start-up. Each test here runs in only one of
// the two languages and skips in the other.
bool english() { return velmora::app::interface_language() == velmora::app::InterfaceLanguage::English; }

// A text as it reads on the screen, without its mnemonic: "是(&Y)" reads "是", "&Yes" "Yes".
QString plain(QString text) {
    // Removing the "(&.)" group before the lone '&' matters. In the opposite order, "是(&Y)" would
    // read "是(Y)".
    static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)"));
    return text.remove(mnemonic).remove(QLatin1Char('&'));
}
bool has_chinese(const QString& text) {
    // Counts only characters of the CJK Unified Ideographs block, U+4E00 to U+9FFF. Chinese
    // punctuation on its own does not make a text Chinese.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
}
bool has_english(const QString& text) { return has_english_words(text.toStdString()); }
// Separators are skipped, and each remaining text is stripped of its mnemonic before the texts are
// joined with commas.
QString joined(const QList<QAction*>& actions) {
    QStringList texts;
    for (QAction* a : actions)
        if (!a->isSeparator()) texts.append(plain(a->text()));
    return texts.join(QLatin1Char(','));
}

// Qt's standard buttons in Chinese and in English, through a message box and a button box alike
// (the two enumerations share their values).
struct ButtonTexts {
    QMessageBox::StandardButton button;
    const char16_t* chinese;
    const char* english;
};
const ButtonTexts kButtons[] = {
    {QMessageBox::Yes, u"是", "Yes"}, {QMessageBox::No, u"否", "No"}, {QMessageBox::Ok, u"确定", "OK"},
    {QMessageBox::Cancel, u"取消", "Cancel"}};
// Builds both kinds of box with the same four buttons and compares each button's stripped text
// with one language's row in kButtons.
void expect_buttons(bool in_english) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("t"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    QDialogButtonBox bar(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    for (const ButtonTexts& b : kButtons) {
        const std::string expected = in_english ? b.english : QString::fromUtf16(b.chinese).toStdString();
        EXPECT_EQ(plain(box.button(b.button)->text()).toStdString(), expected);
        const auto in_bar = static_cast<QDialogButtonBox::StandardButton>(b.button);
        EXPECT_EQ(plain(bar.button(in_bar)->text()).toStdString(), expected);
    }
}

TEST(StandardButtons, ReadChineseInAnyLocale) {
    if (english()) GTEST_SKIP() << "the English interface";
    // When LC_ALL names German, the test first checks that Qt took up that locale. That check
    // shows the Chinese buttons below appear in spite of the system locale.
    if (qEnvironmentVariable("LC_ALL").startsWith(QLatin1String("de"))) {
        EXPECT_EQ(QLocale::system().language(), QLocale::German) << "the German locale is in force";
    }
    expect_buttons(false);
}

// Qt's own file and colour dialogs: their buttons read Chinese and no label is an English phrase.
TEST(StandardButtons, QtDialogsReadChinese) {
    if (english()) GTEST_SKIP() << "the English interface";
    QFileDialog files;
    files.setOption(QFileDialog::DontUseNativeDialog);
    QColorDialog colours;
    colours.setOption(QColorDialog::DontUseNativeDialog);
    // The button box texts in the order buttons() returns them: Open and Cancel for the file
    // dialog, OK and Cancel for the colour dialog.
    const std::pair<QDialog*, const char16_t*> kDialogs[] = {{&files, u"打开,取消"}, {&colours, u"确定,取消"}};
    for (const auto& [dialog, box_buttons] : kDialogs) {
        dialog->show();
        // The dialog must be exposed before the isVisible checks below can tell shown widgets from
        // hidden ones.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        const std::string name = dialog->metaObject()->className();
        QStringList box;
        for (QAbstractButton* b : dialog->findChild<QDialogButtonBox*>()->buttons()) box.append(plain(b->text()));
        EXPECT_EQ(box.join(QLatin1Char(',')).toStdString(), QString::fromUtf16(box_buttons).toStdString()) << name;
        // Only visible push buttons with text must contain Chinese. Tool buttons are not
        // QPushButtons, so this loop never sees them.
        for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
            if (!b->isVisible() || b->text().isEmpty()) continue;
            EXPECT_TRUE(has_chinese(b->text())) << name << ": " << b->text().toStdString();
        }
        for (QLabel* l : dialog->findChildren<QLabel*>()) {
            if (!l->isVisible()) continue;
            // Labels need only be free of English words. A label holding just a path or a number
            // passes.
            EXPECT_FALSE(has_english(l->text())) << name << ": " << l->text().toStdString();
        }
        dialog->hide();
    }
}

// The main window's menus, file menu and toolbar in Chinese and in English.
struct WindowTexts {
    std::function<QString(TMainForm&)> shown;
    const char16_t* chinese;
    const char* english;
};
// Each entry pairs a reader that takes texts off the window with the texts expected in each
// language. The second entry reads the first menu of the menu bar, the third the toolbar.
const WindowTexts kWindowTexts[] = {
    {[](TMainForm& w) { return joined(w.menuBar()->actions()); }, u"文件,工程,帮助", "File,Project,Help"},
    {[](TMainForm& w) { return joined(w.menuBar()->actions().first()->menu()->actions()); },
     u"新建,打开,最近打开的文件,保存,另存为,退出(X)", "New,Open,Recent Files,Save,Save As,Exit"},
    {[](TMainForm& w) { return joined(w.barURL->actions()); }, u"新建,打开,保存,反向工程,模型设计,模板编辑,模型映射",
     "New,Open,Save,Reverse Engineering,Model Diagram,Edit Template,Generate Code"},
};

// The main window in one interface language; in the other the tests are skipped.
template <bool kEnglish>
class InterfaceTest : public MainWindowTest {
protected:
    void SetUp() override {
        // The skip happens before MainWindowTest::SetUp, so in the other language no window is
        // ever made.
        if (english() != kEnglish) GTEST_SKIP() << (kEnglish ? "runs with VELMORA_LANG=en" : "the English interface");
        MainWindowTest::SetUp();
    }
    void TearDown() override {
        // A test skipped in SetUp never ran the base SetUp, so the base TearDown is run only when
        // the test was not skipped.
        if (!IsSkipped()) MainWindowTest::TearDown();
    }
};
using EnglishInterface = InterfaceTest<true>;

TEST_F(EnglishInterface, MenusToolbarFileFilterAndStandardButtonsReadEnglish) {
    for (const WindowTexts& t : kWindowTexts) EXPECT_EQ(t.shown(*window).toStdString(), t.english);
    window->actOpen->trigger();
    // With no scripted file names, the open dialog cancels. Only the filter it was offered is
    // recorded.
    EXPECT_EQ(dialogs.filters, QStringList{QStringLiteral("Model files (*.vmd)")});
    expect_buttons(true);
}

// The Chinese interface, in the front of the screen so that shortcuts reach their forms.
class ChineseInterface : public InterfaceTest<false> {
protected:
    // The generation case below needs MAPENGINE_LIBRARY in addition to the base libraries.
    static void SetUpTestSuite() { register_libraries({TABULON_LIBRARY, STORAGE_LIBRARY, MAPENGINE_LIBRARY}); }
    void SetUp() override {
        InterfaceTest::SetUp();
        // When the test is skipped, the window was never made, so activating it is skipped too.
        if (!IsSkipped()) activate();
    }
    void activate() {
        window->show();
        QApplication::setActiveWindow(window.get());
        // Key combinations such as Ctrl+Alt+V reach the forms only when the window is the active
        // one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // Writes into the test's files folder and returns the full path. A failed open is only an
    // EXPECT failure, so the case still goes on.
    QString write(const char* name, const QByteArray& content) {
        QFile f(files.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return f.fileName();
    }
    // Every top-level list's number of entities, by kind.
    static std::map<TObjectType, LONG> counts(velmora::app::TModelApplication& app) {
        // Counts the entities of each top-level kind in the given application's data manager.
        std::map<TObjectType, LONG> n;
        for (TObjectType kind : velmora::app::kTopLevelKinds)
            n[kind] = kind_access(kind).count(top_level_list(app.DataManager.get(), kind).get());
        return n;
    }
};

TEST_F(ChineseInterface, TheMainWindowReadsChinese) {
    EXPECT_EQ(window->actNew->text().toStdString(), QString::fromUtf16(u"新建").toStdString());
    for (const WindowTexts& t : kWindowTexts)
        EXPECT_EQ(t.shown(*window).toStdString(), QString::fromUtf16(t.chinese).toStdString());
}

TEST_F(ChineseInterface, NoEnglishSentenceOfOursReachesAMessage) {
    // Root reads and writes despite permissions, so the permission cases depend on the effective
    // user.
    const bool root = ::geteuid() == 0;
    // Each case makes one error happen through the window and gives the path the message names;
    // root reads any file, so the unreadable file is left out for root.
    const std::tuple<const char*, bool, std::function<QString()>> kCases[] = {
        {"a model file that is not XML", true, [&] {
             dialogs.open_files = {write("bad.vmd", "<not a model")};
             window->actOpen->trigger();
             return files.filePath(QStringLiteral("bad.vmd"));
         }},
        {"a model file that cannot be read", false, [&] {
             const QString path = model_file(QStringLiteral("locked.vmd"), "M");
             ::chmod(path.toLocal8Bit().constData(), 0);
             dialogs.open_files = {path};
             window->actOpen->trigger();
             return path;
         }},
        {"a save into a missing folder", true, [&] {
             dialogs.save_files = {files.filePath(QStringLiteral("missing/m.vmd"))};
             window->actSave->trigger();
             return files.filePath(QStringLiteral("missing/m.vmd"));
         }},
        {"a save into a read-only folder (for root: below a file, which fails for root too)", true, [&] {
             // A path below a regular file fails even for root. For other users the path is moved
             // into a folder set to 0555, where writing fails instead.
             QString path = write("x.vmd", "") + QStringLiteral("/child.vmd");
             if (!root) {
                 QDir(files.path()).mkdir(QStringLiteral("ro"));
                 ::chmod(files.filePath(QStringLiteral("ro")).toLocal8Bit().constData(), 0555);
                 path = files.filePath(QStringLiteral("ro/m.vmd"));
             }
             dialogs.save_files = {path};
             window->actSave->trigger();
             return path;
         }},
        {"a paste of text that is not XML", true, [&] {
             // Ctrl+Alt+V on the model list pastes the clipboard's text. The case returns an empty
             // path because no file is involved, and an empty path is contained in any message.
             QGuiApplication::clipboard()->setText(QStringLiteral("<not xml"));
             editor(dot_SysModel)->lstView->setFocus();
             QTest::keyClick(editor(dot_SysModel)->lstView, Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
             return QString();
         }},
        {"an import of a list file that is not XML", true, [&] {
             dialogs.open_files = {write("bad.SysModel", "<not a list")};
             editor(dot_SysModel)->lstView->setFocus();
             QTest::keyClick(editor(dot_SysModel)->lstView, Qt::Key_I, Qt::ControlModifier | Qt::AltModifier);
             return files.filePath(QStringLiteral("bad.SysModel"));
         }},
        // Last, as it replaces the model: every template of the example has an error; the
        // dialog's log ends with the failure, and none of its lines is English either.
        {"a generation whose template has an error", true, [&] {
             EXPECT_TRUE(QFile::copy(QStringLiteral(EXAMPLE_MODEL), data.filePath(QStringLiteral("Example.vmd"))));
             window->actGetStart->trigger();
             const EntityList templates = top_level_list(window->application()->DataManager.get(), dot_SysTemplate);
             for (LONG i = 0; i < kind_access(dot_SysTemplate).count(templates.get()); ++i)
                 set(kind_access(dot_SysTemplate).item(templates.get(), i), dot_SysTemplate, "Template",
                     QStringLiteral("{% if model %}{{ missing }}"));
             choose_node(dot_SysTypeDef);
             choose_node(dot_SysStrategyGrp);  // focuses the first group
             // Choosing the nodes alone is not enough here. update_actions recomputes whether
             // actModelMap is enabled.
             window->update_actions();
             EXPECT_TRUE(window->actModelMap->isEnabled());
             // The case returns before anything is scheduled, so that a disabled action is never
             // triggered.
             if (!window->actModelMap->isEnabled()) return QString();
             QStringList log;
             // The dialog is modal, so trigger() blocks in the dialog's own event loop. This zero
             // timer runs inside that loop, drives the dialog and copies its log before closing
             // it, so the log is filled by the time trigger() returns.
             QTimer::singleShot(0, [&] {
                 auto* dialog = qobject_cast<velmora::codegen::TDlgModelMap*>(QApplication::activeModalWidget());
                 ASSERT_NE(dialog, nullptr);
                 QTest::keyClicks(dialog->edtPath, files.path());
                 QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
                 log = dialog->mmoLog->toPlainText().split(QLatin1Char('\n'));
                 dialog->close();
             });
             window->actModelMap->trigger();
             // The run must write at least two lines, and the last must begin with 映射失败:.
             EXPECT_TRUE(log.size() >= 2 && log.last().startsWith(QString::fromUtf16(u"映射失败:")))
                 << log.join(QLatin1Char('|')).toStdString();
             for (const QString& line : log) EXPECT_FALSE(has_english(line)) << line.toStdString();
             return QString();
         }},
    };
    // Cases marked false are left out when running as root.
    for (const auto& [name, as_root, provoke] : kCases) {
        if (root && !as_root) continue;
        // show_error appends to errors and details together, so index i of one list matches index
        // i of the other. Clearing both keeps each case's messages separate.
        dialogs.errors.clear();
        dialogs.details.clear();
        const QString path = provoke();
        ASSERT_FALSE(dialogs.errors.isEmpty()) << name;
        for (qsizetype i = 0; i < dialogs.errors.size(); ++i) {
            const QString shown = dialogs.errors[i] + QLatin1Char('\n') + dialogs.details[i];
            // The caption, before the first '|', and the text, everything after it, must each
            // contain Chinese.
            EXPECT_TRUE(has_chinese(dialogs.errors[i].section(QLatin1Char('|'), 0, 0)) &&
                        has_chinese(dialogs.errors[i].section(QLatin1Char('|'), 1)))
                << name << ": " << shown.toStdString();
            EXPECT_FALSE(has_english(shown)) << name << ": " << shown.toStdString();
            // The message must name the path the case returned. For the paste and generation cases
            // the path is empty, so this check always holds for them.
            EXPECT_TRUE(shown.contains(path)) << name << " names " << path.toStdString() << ": " << shown.toStdString();
        }
    }
}

TEST_F(ChineseInterface, NewStartsFromTheStarterModel) {
    // A window started with the starter model there begins empty all the same.
    ASSERT_TRUE(QFile::copy(QStringLiteral(STARTER_MODEL), data.filePath(QStringLiteral("Starter.vmd"))));
    // A fresh window starts while Starter.vmd sits in the data folder, and every top-level list
    // must still be empty.
    window = std::make_unique<TMainForm>();
    activate();
    for (const auto& [kind, n] : counts(*window->application())) EXPECT_EQ(n, 0) << "start-up: kind " << kind;

    window->actNew->trigger();
    velmora::app::TModelApplication example;
    example.LoadFromFile(QStringLiteral(EXAMPLE_MODEL));
    const auto expected = counts(example);
    for (const auto& [kind, n] : counts(*window->application())) {
        // After New, every kind except models and strategy groups must hold as many entities as
        // the example, and at least one. Models and strategy groups must hold none.
        const bool kept = kind != dot_SysModel && kind != dot_SysStrategyGrp;
        EXPECT_EQ(n, kept ? expected.at(kind) : 0) << "kind " << kind;
        EXPECT_TRUE(!kept || n > 0) << "kind " << kind;
    }
    // Each map rule keeps its property maps.
    auto maps = [](velmora::app::TModelApplication& app, LONG i) {
        const auto& rule = kind_access(dot_SysMapRule);
        const Entity r = rule.item(top_level_list(app.DataManager.get(), dot_SysMapRule).get(), i);
        return kind_access(dot_SysPropertyMap).count(rule.child_list(r.get(), dot_SysPropertyMap).get());
    };
    // Compares rule i of the example with rule i of the new model, which relies on both lists
    // keeping the same order.
    for (LONG i = 0; i < expected.at(dot_SysMapRule); ++i) {
        EXPECT_GT(maps(example, i), 0) << "rule " << i;
        EXPECT_EQ(maps(*window->application(), i), maps(example, i)) << "rule " << i;
    }

    // A new property of a new object of a new model offers the type definitions.
    const std::pair<const char*, TObjectType> kDown[] = {{"actShowSysObject", dot_SysObject},
                                                          {"actShowSysProperty", dot_SysProperty}};
    TEntityForm* form = editor(dot_SysModel);
    form->lstView->setFocus();
    // Insert adds a model. Each action then opens the child form of the current entity, where
    // Insert adds an object and then a property.
    QTest::keyClick(form->lstView, Qt::Key_Insert);
    for (const auto& [action, kind] : kDown) {
        form->action(QString::fromLatin1(action))->trigger();
        form = form->child_form(kind);
        ASSERT_NE(form, nullptr) << action;
        form->lstView->setFocus();
        QTest::keyClick(form->lstView, Qt::Key_Insert);
    }
    ASSERT_EQ(form->lstView->row_count(), 1);
    TreeListGrid* grid = form->lstView;
    grid->setCurrentItem(grid->row(0), grid->column_by_name(QStringLiteral("colSysPropertyPropertyType_")));
    // F2 opens the cell's editor. The type column must offer a combo box with one item per type
    // definition of the example.
    QTest::keyClick(grid, Qt::Key_F2);
    auto* types = qobject_cast<QComboBox*>(grid->active_editor());
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types->count(), expected.at(dot_SysTypeDef));
}

}  // namespace
}  // namespace velmora::testing
