// The template editor bound to a template of a real data store, driven by keys and the mouse.
#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>
#include <QTemporaryDir>

#include <Qsci/qsciscintilla.h>

#include "app/identifiers.h"
#include "app/kinds/top_lists.h"
#include "platform/com/bstr.h"
#include "template/form/editor_settings.h"
#include "template/form/preview_positions.h"
#include "template/form/template_preview.h"
#include "template/form/tte_form.h"
#include "template/lexer/highlighters.h"
#include "template/lexer/template_lexer.h"
#include "tests/gui/gui_test.h"
#include "tests/gui/key_script.h"

namespace velmora::testing {
namespace {

using velmora::template_editor::TTEForm;

// Fixture with a TTEForm shown and active at 900 by 600, over an application whose template list
// each test fills.
class TemplateEditorTest : public GuiTest {
protected:
    // The libraries are registered once for the whole suite.
    static void SetUpTestSuite() { register_libraries({TABULON_LIBRARY, STORAGE_LIBRARY, MAPENGINE_LIBRARY}); }
    void SetUp() override {
        GuiTest::SetUp();
        templates = velmora::app::top_level_list(app.DataManager.get(), dot_SysTemplate);
        form.resize(900, 600);
        form.show();
        // Keys reach the editor only in the active window, so the test waits until the form is
        // active.
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    Entity make_template(const QString& text) {
        // Each template gets a new identifier, so several templates in one test stay apart.
        const Entity t = add(templates, dot_SysTemplate, velmora::app::NewGuidText(), "Name", QStringLiteral("Entity"));
        set(t, dot_SysTemplate, "Template", text);
        return t;
    }
    // Reads what the entity stores, as against form.TemplateText(), which gives the editor's text.
    QString stored(const Entity& t) const { return get(t, dot_SysTemplate, "Template").toString(); }
    QsciScintilla& editor() { return *form.SynEditor1; }
    void edit(const Entity& t) {
        // EditTemplate binds the form to the entity; the editor takes the focus so key scripts
        // reach it.
        form.EditTemplate(t, &app);
        form.SynEditor1->setFocus();
    }
    // Puts the caret at the end of a line.
    void caret_to_end_of(int line) { editor().setCursorPosition(line, editor().text(line).remove(QLatin1Char('\n')).size()); }
    // A press, a release and the double click, as the system delivers one.
    void double_click(QPoint at) {
        // mouseDClick sends only the double click, so a click first gives the press and release a
        // system sends before it.
        QTest::mouseClick(editor().viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(editor().viewport(), Qt::LeftButton, {}, at);
    }
    // A point in the middle of the line's height, just right of the gutter.
    QPoint point_of_line(int line) {
        const long position = editor().positionFromLineIndex(line, 0);
        const int height = static_cast<int>(editor().SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, line));
        return {static_cast<int>(editor().SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0, position)) + 4,
                line * height + height / 2};
    }

    velmora::app::TModelApplication app;
    EntityList templates;
    TTEForm form;
};

TEST_F(TemplateEditorTest, LinesAreStoredWithCrLfOnTheFirstEditOnly) {
    struct Case {
        QString stored;
        int lines;
        QString typed_after_last_line, expected;
    };
    // Each case: the stored text, the lines the editor shows, what is typed at the end of the last
    // line, and what the first edit stores.
    const Case cases[] = {
        {QStringLiteral("a\r\nb"), 2, QStringLiteral("c"), QStringLiteral("a\r\nbc")},
        {QStringLiteral("x\ny"), 2, QStringLiteral("z"), QStringLiteral("x\r\nyz")},
        {QStringLiteral("p\rq\r\n"), 3, QStringLiteral("r"), QStringLiteral("p\r\nq\r\nr")},
    };
    for (const Case& c : cases) {
        const Entity t = make_template(c.stored);
        edit(t);
        EXPECT_EQ(stored(t), c.stored) << "opening writes nothing";
        EXPECT_EQ(editor().lines(), c.lines) << c.stored.toStdString();
        caret_to_end_of(editor().lines() - 1);
        // The quotes mark literal text for the key script.
        keys(QLatin1Char('\'') + c.typed_after_last_line + QLatin1Char('\''));
        EXPECT_EQ(stored(t), c.expected);
    }
}

TEST_F(TemplateEditorTest, UndoRedoAndReplaceAllKeepTheTemplateEqualToTheText) {
    const Entity t = make_template(QStringLiteral("{{ name }}\r\n{{ name | upper }}"));
    edit(t);
    caret_to_end_of(1);
    // Return followed by typed text adds a third line.
    keys(QStringLiteral("Return 'x = {{ name }}'"));
    EXPECT_EQ(stored(t), form.TemplateText());
    EXPECT_TRUE(stored(t).endsWith(QStringLiteral("\r\nx = {{ name }}")));
    // One Ctrl+Z takes back the Return and the typed text together.
    keys(QStringLiteral("Ctrl+Z"));
    EXPECT_EQ(stored(t), form.TemplateText());
    EXPECT_EQ(stored(t), QStringLiteral("{{ name }}\r\n{{ name | upper }}")) << "typing undoes as one step";
    keys(QStringLiteral("Ctrl+Y"));
    EXPECT_EQ(stored(t), form.TemplateText());
    // Redo brings back all three lines.
    EXPECT_EQ(editor().lines(), 3);

    // Replace-all: one write of the template and one undo step.
    QSignalSpy writes(&form, &TTEForm::written);
    form.LastSearch = {QStringLiteral("name"), QStringLiteral("title"), true, true, false};
    // All three occurrences of name are replaced, across every line, with one write.
    EXPECT_EQ(form.ReplaceAll(), 3);
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(stored(t), QStringLiteral("{{ title }}\r\n{{ title | upper }}\r\nx = {{ title }}"));
    // A single undo restores every replacement at once.
    keys(QStringLiteral("Ctrl+Z"));
    EXPECT_EQ(stored(t), QStringLiteral("{{ name }}\r\n{{ name | upper }}\r\nx = {{ name }}"));

    // Find, replace next.
    editor().setCursorPosition(0, 0);
    form.LastSearch = {QStringLiteral("upper"), QStringLiteral("lower"), false, false, false};
    EXPECT_TRUE(form.FindNext());
    // ReplaceNext replaces the match FindNext selected.
    form.ReplaceNext();
    EXPECT_TRUE(stored(t).contains(QStringLiteral("| lower }}")));
}

// Blanks typed at a line's end go when the caret leaves the line; blanks that were there stay.
TEST_F(TemplateEditorTest, TypedTrailingBlanksAreTrimmedWhenLeavingTheLine) {
    // The two blanks after kept are already stored and must stay.
    const Entity t = make_template(QStringLiteral("kept  \r\nnext"));
    edit(t);
    caret_to_end_of(1);
    // keyClicks types the blanks as plain characters, without the key script.
    QTest::keyClicks(&editor(), QStringLiteral("x   "));
    keys(QStringLiteral("Up"));
    // Without the repaint the caret's move is not reported and no trimming happens.
    editor().viewport()->repaint();  // the editor tells of the caret's move when it paints
    // Only the blanks typed in this session are trimmed.
    EXPECT_EQ(stored(t), QStringLiteral("kept  \r\nnextx"));
    // The trimming is its own undo step, so one Ctrl+Z brings the typed blanks back.
    keys(QStringLiteral("Ctrl+Z"));
    EXPECT_EQ(stored(t), QStringLiteral("kept  \r\nnextx   "));
}

// A file dropped on the text is inserted where it falls: an edit like typing it.
TEST_F(TemplateEditorTest, ADroppedFileIsInsertedWhereItFalls) {
    const Entity t = make_template(QStringLiteral("first\r\nsecond"));
    edit(t);
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("part.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // LF only, to show a dropped file's breaks are stored as CRLF.
    file.write("A\nB");
    file.close();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file.fileName())});
    const QPoint at = point_of_line(1) - QPoint(2, 0);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor().viewport(), &enter);
    // The editor has to accept file URLs on enter before a drop means anything.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor().viewport(), &drop);
    // The file's text goes in before second, as if it had been typed there.
    EXPECT_EQ(stored(t), QStringLiteral("first\r\nA\r\nBsecond"));
}

TEST_F(TemplateEditorTest, AWriteBackErrorKeepsTheTextAndReachesTheHandler) {
    const Entity t = make_template(QStringLiteral("abc"));
    edit(t);
    ComPtr<IFields> fields;
    // Removing the Template field from the entity makes the next write back fail.
    ASSERT_EQ(static_cast<ISysTemplate*>(t.get())->get_Fields(fields.out()), S_OK);
    ComPtr<IField> text;
    ASSERT_EQ(fields->FieldbyName(velmora::com::Bstr(u"Template").get(), text.out()), S_OK);
    ASSERT_EQ(fields->Remove(text.get()), S_OK);
    caret_to_end_of(0);
    keys(QStringLiteral("'d'"));
    // The failure reaches the error handler once.
    EXPECT_EQ(dialogs.errors.size(), 1) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
    // The editor keeps the text that could not be written.
    EXPECT_EQ(form.TemplateText(), QStringLiteral("abcd"));
}

TEST_F(TemplateEditorTest, GutterBookmarksAndMarkedLines) {
    const Entity t = make_template(QStringLiteral("one\r\ntwo\r\nthree"));
    edit(t);
    // A click in the gutter sets bookmark 0 on that line; a second click there removes it.
    const int y = point_of_line(1).y();
    QTest::mouseClick(editor().viewport(), Qt::LeftButton, {}, QPoint(editor().marginWidth(0) + 4, y));
    EXPECT_EQ(form.BookmarkLine(0), 1);
    QTest::mouseClick(editor().viewport(), Qt::LeftButton, {}, QPoint(editor().marginWidth(0) + 4, y));
    EXPECT_EQ(form.BookmarkLine(0), -1);
    // The keys: Ctrl+Shift+3 sets bookmark 3 at the caret, Ctrl+3 jumps back to it.
    editor().setCursorPosition(2, 1);
    keys(QStringLiteral("Ctrl+Shift+3"));
    EXPECT_EQ(form.BookmarkLine(3), 2);
    editor().setCursorPosition(0, 0);
    keys(QStringLiteral("Ctrl+3"));
    int line = 0, index = 0;
    editor().getCursorPosition(&line, &index);
    EXPECT_EQ(line, 2);
    // Double click marks the line, a second double click returns it to normal.
    double_click(point_of_line(1));
    EXPECT_TRUE(form.CaretLineMarked(1));
    // Waits past the double-click interval so the next double click is not taken as a triple
    // click.
    QTest::qWait(QApplication::doubleClickInterval() + 100);  // not a triple click
    double_click(point_of_line(1));
    EXPECT_FALSE(form.CaretLineMarked(1));
    // Bookmarks and marked lines change no text, so nothing is written.
    EXPECT_EQ(stored(t), QStringLiteral("one\r\ntwo\r\nthree")) << "none of this is an edit";
}

TEST_F(TemplateEditorTest, CloseHidesAndReopeningShowsTheCurrentText) {
    const Entity t = make_template(QStringLiteral("first"));
    edit(t);
    caret_to_end_of(0);
    keys(QStringLiteral("'!'"));
    // aSynClose1 hides the form without destroying it, and the text is still there when it is
    // shown again.
    form.action(QStringLiteral("aSynClose1"))->trigger();
    EXPECT_FALSE(form.isVisible());
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    edit(t);
    EXPECT_EQ(form.TemplateText(), QStringLiteral("first!"));
    // Clear all and a file opened replace the text without writing it.
    form.action(QStringLiteral("aSynClearAll"))->trigger();
    EXPECT_EQ(stored(t), QStringLiteral("first!"));
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("t.txt"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("from\nfile");
    out.close();
    // dialogs.open_files supplies the path the open dialog returns for Ctrl+O.
    dialogs.open_files = {file};
    keys(QStringLiteral("Ctrl+O"));
    // The loaded file's LF becomes CRLF in the editor, still without a write.
    EXPECT_EQ(form.TemplateText(), QStringLiteral("from\r\nfile"));
    EXPECT_EQ(stored(t), QStringLiteral("first!"));
    editor().setCursorPosition(0, 0);
    keys(QStringLiteral("'>'"));
    // The first edit after loading writes the whole text, the loaded lines included.
    EXPECT_EQ(stored(t), QStringLiteral(">from\r\nfile"));
}

TEST_F(TemplateEditorTest, InsideTheEditorItsOwnShortcutsWin) {
    const Entity t = make_template(QStringLiteral("text"));
    edit(t);
    // A window-wide Ctrl+S, as the main window has: the editor's Save takes the key.
    QAction window_save(&form);
    window_save.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    window_save.setShortcutContext(Qt::WindowShortcut);
    form.addAction(&window_save);
    QSignalSpy window_saves(&window_save, &QAction::triggered);
    QTemporaryDir folder;
    // dialogs.save_files supplies the path the editor's save dialog returns.
    dialogs.save_files = {folder.filePath(QStringLiteral("saved.txt"))};
    keys(QStringLiteral("Ctrl+S"));
    // The editor's own save ran and wrote the file, while the window's action never fired.
    EXPECT_EQ(window_saves.count(), 0);
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("saved.txt"))));
    // Outside the editor the window's shortcut works.
    form.ToolBar->setFocus();
    form.ToolBar->setFocusPolicy(Qt::StrongFocus);
    form.ToolBar->setFocus();
    // With the focus outside the editor, Ctrl+S reaches the window's action.
    keys(QStringLiteral("Ctrl+S"));
    EXPECT_EQ(window_saves.count(), 1);
}

// The example's C# template previewed for a chosen object, and an error marked where it is.
TEST_F(TemplateEditorTest, ThePreviewRendersTheChosenObjectAndMarksErrors) {
    // Loads the example model and looks up its C# entity class template by name; the loop stops at
    // the first match.
    app.LoadFromFile(QStringLiteral(EXAMPLE_MODEL));
    const EntityList list = velmora::app::top_level_list(app.DataManager.get(), dot_SysTemplate);
    Entity csharp;
    for (LONG i = 0; i < kind_access(dot_SysTemplate).count(list.get()) && !csharp; ++i)
        if (Entity e = kind_access(dot_SysTemplate).item(list.get(), i); get(e, dot_SysTemplate, "Name").toString() == QString::fromUtf16(u"C# 实体类"))
            csharp = e;
    ASSERT_TRUE(csharp);
    edit(csharp);
    // F9 opens the preview.
    keys(QStringLiteral("F9"));
    auto* preview = form.Preview();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->isVisible());
    ASSERT_GT(preview->cbbStrategy->count(), 0);
    // The object drop-down appears only for a strategy that works object by object.
    ASSERT_TRUE(preview->cbbObject->isVisibleTo(preview)) << "a strategy per object offers the objects";
    // Choosing OrderLine renders its class; on failure the message and the start of the result are
    // printed.
    preview->cbbObject->setCurrentText(QStringLiteral("OrderLine"));
    EXPECT_TRUE(preview->memResult->toPlainText().contains(QStringLiteral("public class OrderLine")))
        << preview->lblMessage->text().toStdString() << preview->memResult->toPlainText().left(400).toStdString();

    // A broken expression typed on line 4: after the pause the error is marked on that line.
    editor().setCursorPosition(3, 0);
    keys(QStringLiteral("'{{ o.ObjectName | nosuchfilter }}'"));
    // The preview renders after a pause, so the test polls for up to 3 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(preview->ErrorLine() >= 0, 3000);
    EXPECT_EQ(preview->ErrorLine(), 3) << preview->lblMessage->text().toStdString();
    // markersAtLine returns a bit mask, and the error marker's bit has to be set on that line.
    EXPECT_TRUE(editor().markersAtLine(3) & (1u << velmora::template_editor::kErrorMarker));
    keys(QStringLiteral("Ctrl+Z"));
    // Undo removes the broken text, and after the next render the error is gone.
    QTRY_VERIFY_WITH_TIMEOUT(preview->ErrorLine() < 0, 3000);
    EXPECT_TRUE(preview->memResult->toPlainText().contains(QStringLiteral("public class OrderLine")));

    // A template that no strategy uses says so.
    edit(make_template(QStringLiteral("{{ model.SysModelName }}")));
    EXPECT_TRUE(preview->memResult->toPlainText().isEmpty());
    EXPECT_FALSE(preview->lblMessage->text().isEmpty());
}

// Ctrl+T switches the highlighter, remembered for the next editor; the template language's
// reads the markers of the map rule of a strategy that uses the template.
TEST_F(TemplateEditorTest, TheTemplateHighlighterReadsTheRulesMarkers) {
    // Points XDG_CONFIG_HOME at a temporary folder, so the remembered choice goes there instead of
    // the user's settings; the old value is put back at the end.
    const QString config_before = qEnvironmentVariable("XDG_CONFIG_HOME");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    const Entity t = make_template(QStringLiteral("<% for o in model.objects %>x<% endfor %>"));
    // A map rule with its own tags, and a strategy that links it to the template, so the lexer has
    // tags to read.
    const Entity rule = add(velmora::app::top_level_list(app.DataManager.get(), dot_SysMapRule), dot_SysMapRule,
                            QStringLiteral("{R}"), "TemplateStartTag", QStringLiteral("<%"));
    set(rule, dot_SysMapRule, "TemplateEndTag", QStringLiteral("%>"));
    const Entity group = add(velmora::app::top_level_list(app.DataManager.get(), dot_SysStrategyGrp), dot_SysStrategyGrp,
                             QStringLiteral("{G}"), "Name", QStringLiteral("g"));
    const Entity strategy = add(kind_access(dot_SysStrategyGrp).child_list(group.get(), dot_SysStrategy), dot_SysStrategy,
                                QStringLiteral("{S}"), "SysTemplateID", kind_access(dot_SysTemplate).identifier_of(t.get()));
    set(strategy, dot_SysStrategy, "SysMapRuleID", QStringLiteral("{R}"));
    edit(t);
    // dialogs.item_answers supplies the highlighter Ctrl+T chooses.
    dialogs.item_answers = {QStringLiteral("Velmora Template")};
    keys(QStringLiteral("Ctrl+T"));
    auto* lexer = qobject_cast<velmora::template_editor::TemplateLexer*>(editor().lexer());
    ASSERT_NE(lexer, nullptr);
    // The statement start comes from the rule, not from a default.
    EXPECT_EQ(lexer->delimiters().statement_start, "<%");
    // Scintilla stores colours as BGR, so 0x00FFFF is yellow.
    EXPECT_EQ(editor().SendScintilla(QsciScintilla::SCI_GETCARETLINEBACK), 0x00FFFF) << "the caret line stays yellow";
    EXPECT_EQ(velmora::template_editor::remembered_highlighter(), QStringLiteral("Velmora Template"));
    // A new form starts with the remembered highlighter.
    TTEForm next;
    EXPECT_NE(qobject_cast<velmora::template_editor::TemplateLexer*>(next.SynEditor1->lexer()), nullptr);
    qputenv("XDG_CONFIG_HOME", config_before.toUtf8());
}

TEST(PreviewPlaceTest, ErrorPlacesMapBackToTheTemplateAsWritten) {
    using velmora::template_editor::TextPlace;
    // The three-character [*] becomes the twelve-character VeryLongName in the prepared text,
    // beginning at column 6.
    const QString original = QStringLiteral("class [*] {\n  {{ x }}\n}\n");
    const QString prepared = QStringLiteral("class VeryLongName {\n  {{ x }}\n}\n");
    struct Case {
        TextPlace in, out;
    };
    // Before the name, places are the same; inside it, they go to 6, its start; after it, 20
    // becomes 20 - 12 + 3 = 11; other lines are unchanged.
    const Case cases[] = {{{0, 2}, {0, 2}}, {{0, 8}, {0, 6}}, {{0, 20}, {0, 11}}, {{1, 5}, {1, 5}}};
    for (const Case& c : cases)
        EXPECT_EQ(velmora::template_editor::original_place(original, prepared, c.in), c.out) << c.in.line << ":" << c.in.column;
    TextPlace place;
    ASSERT_TRUE(velmora::template_editor::error_place(QString::fromUtf16(u"第 3 行，第 7 列: 未知的名字 y"), &place));
    EXPECT_EQ(place, (TextPlace{2, 6}));
    // A message without a place gives false.
    EXPECT_FALSE(velmora::template_editor::error_place(QStringLiteral("no place"), &place));
}

}  // namespace
}  // namespace velmora::testing
