// The template editor's commands as one table, the toolbar and the popup menu pm1 that point
// at them.
#include <QActionGroup>
#include <QCoreApplication>
#include <QToolButton>

#include <Qsci/qsciscintilla.h>

#include "app/command_guard.h"
#include "platform/widgets/form_toolbar.h"
#include "template/form/edit_commands.h"
#include "template/form/file_commands.h"
#include "template/form/option_commands.h"
#include "template/form/search_commands.h"
#include "template/form/tte_form.h"

namespace velmora::template_editor {

namespace {

using Form = TTEForm;
using Sci = QsciScintilla;

// One row of kCommands. It gives the action's object name, which this file later passes to
// action(), and the pm1 submenu path. It also gives the caption, the default key, the function run
// on trigger and whether the action can be checked.
struct EditorCommand {
    const char* name;
    const char* menu;  // the submenu of pm1, "/" between levels; null: not in pm1
    const char* caption;
    QKeySequence key;
    // The table's lambdas capture nothing, so each one converts to this plain function pointer.
    void (*run)(Form& form);
    bool checkable = false;
};

// For the commands that are a single Scintilla message with no arguments.
void send(Form& f, unsigned int message) { f.SynEditor1->SendScintilla(message); }
// A caption of the tables in the interface's language.
QString translated(const char* text) { return QCoreApplication::translate("TTEForm", text); }

// QT_TRANSLATE_NOOP only marks the text; translated() turns it into the interface's language at
// run time. Nested paths in kCommands repeat this text before the '/'. Their translations must
// begin with the same translated text, or menu_of makes a second top-level submenu.
const char kFile[] = QT_TRANSLATE_NOOP("TTEForm", "文件(&F)");
const char kEdit[] = QT_TRANSLATE_NOOP("TTEForm", "编辑(&E)");
const char kSearch[] = QT_TRANSLATE_NOOP("TTEForm", "搜索(&S)");
const char kOptions[] = QT_TRANSLATE_NOOP("TTEForm", "选项(&O)");

// Row order is the order of actions_ and of each submenu's items. Rows with a null menu (the two
// completion keys and preview) exist only as keys. The read-only row reads its own checked state,
// which Qt has already flipped by the time triggered fires.
const EditorCommand kCommands[] = {
    {"aSynNew", kFile, QT_TRANSLATE_NOOP("TTEForm", "新建(&N)"), QKeySequence(Qt::CTRL | Qt::Key_N), [](Form& f) { new_document(f); }},
    {"aSynOpen", kFile, QT_TRANSLATE_NOOP("TTEForm", "打开(&O)..."), QKeySequence(Qt::CTRL | Qt::Key_O), [](Form& f) { open_document(f); }},
    {"aSynSave", kFile, QT_TRANSLATE_NOOP("TTEForm", "保存(&S)"), QKeySequence(Qt::CTRL | Qt::Key_S), [](Form& f) { save_document(f); }},
    {"aSynSaveAs", kFile, QT_TRANSLATE_NOOP("TTEForm", "另存为(&A)..."), {}, [](Form& f) { save_document_as(f); }},
    {"aSynSaveSelection", kFile, QT_TRANSLATE_NOOP("TTEForm", "保存选择区域..."), {}, [](Form& f) { save_selection(f); }},
    {"aSynClose1", kFile, QT_TRANSLATE_NOOP("TTEForm", "关闭文档..."), {}, [](Form& f) { close_document(f); }},
    {"aSynExportRTF", kFile, QT_TRANSLATE_NOOP("TTEForm", "导出到RTF..."), {}, [](Form& f) { export_document(f, ExportFormat::Rtf); }},
    {"aSynExportHTML", kFile, QT_TRANSLATE_NOOP("TTEForm", "导出到HTML..."), {}, [](Form& f) { export_document(f, ExportFormat::Html); }},
    {"aSynExportTeX", kFile, QT_TRANSLATE_NOOP("TTEForm", "导出到TEX..."), {}, [](Form& f) { export_document(f, ExportFormat::Tex); }},
    {"aSynInsertFile", kFile, QT_TRANSLATE_NOOP("TTEForm", "插入文档到光标处..."), {}, [](Form& f) { insert_file(f); }},
    {"aSynPrint", kFile, QT_TRANSLATE_NOOP("TTEForm", "打印(&P)..."), QKeySequence(Qt::CTRL | Qt::Key_P), [](Form& f) { print_document(f, true); }},
    {"aSynQuickPrint", kFile, QT_TRANSLATE_NOOP("TTEForm", "快速打印"), {}, [](Form& f) { print_document(f, false); }},
    {"aSynPageSetup", kFile, QT_TRANSLATE_NOOP("TTEForm", "页面设置"), {}, [](Form& f) { page_setup(f); }},
    {"aSynPrintPreview", kFile, QT_TRANSLATE_NOOP("TTEForm", "打印预览"), {}, [](Form& f) { print_preview(f); }},

    {"aSynUndo", kEdit, QT_TRANSLATE_NOOP("TTEForm", "撒消(&U)"), QKeySequence(Qt::CTRL | Qt::Key_Z), [](Form& f) { f.SynEditor1->undo(); }},
    {"aSynRedo", kEdit, QT_TRANSLATE_NOOP("TTEForm", "重做(&R)"), QKeySequence(Qt::CTRL | Qt::Key_Y), [](Form& f) { f.SynEditor1->redo(); }},
    {"aSynCut", kEdit, QT_TRANSLATE_NOOP("TTEForm", "剪切(&X)"), QKeySequence(Qt::CTRL | Qt::Key_X), [](Form& f) { f.SynEditor1->cut(); }},
    {"aSynCutAppend", kEdit, QT_TRANSLATE_NOOP("TTEForm", "剪切并附加"), {}, [](Form& f) { copy_appending(f, true); }},
    {"aSynCopy", kEdit, QT_TRANSLATE_NOOP("TTEForm", "复制(&C)"), QKeySequence(Qt::CTRL | Qt::Key_C), [](Form& f) { f.SynEditor1->copy(); }},
    {"aSynCopyAppend", kEdit, QT_TRANSLATE_NOOP("TTEForm", "复制并附加"), {}, [](Form& f) { copy_appending(f, false); }},
    {"aSynPaste", kEdit, QT_TRANSLATE_NOOP("TTEForm", "粘贴(&P)"), QKeySequence(Qt::CTRL | Qt::Key_V), [](Form& f) { f.SynEditor1->paste(); }},
    {"aSynDelete", kEdit, QT_TRANSLATE_NOOP("TTEForm", "删除(&D)"), QKeySequence(Qt::Key_Delete), [](Form& f) { send(f, Sci::SCI_CLEAR); }},
    {"aSynDeleteLine", QT_TRANSLATE_NOOP("TTEForm", "编辑(&E)/删除行"), QT_TRANSLATE_NOOP("TTEForm", "删除光标处行"), {}, [](Form& f) { send(f, Sci::SCI_LINEDELETE); }},
    {"aSynDeleteToEOL", QT_TRANSLATE_NOOP("TTEForm", "编辑(&E)/删除行"), QT_TRANSLATE_NOOP("TTEForm", "删除至行尾"), {}, [](Form& f) { send(f, Sci::SCI_DELLINERIGHT); }},
    {"aSynDeleteFromBOL", QT_TRANSLATE_NOOP("TTEForm", "编辑(&E)/删除行"), QT_TRANSLATE_NOOP("TTEForm", "删除至行首"), {}, [](Form& f) { send(f, Sci::SCI_DELLINELEFT); }},
    {"aSynDeleteWord", QT_TRANSLATE_NOOP("TTEForm", "编辑(&E)/删除词"), QT_TRANSLATE_NOOP("TTEForm", "删除光标处词"), {}, [](Form& f) { delete_word_at_caret(f); }},
    {"aSynDeleteToEOW", QT_TRANSLATE_NOOP("TTEForm", "编辑(&E)/删除词"), QT_TRANSLATE_NOOP("TTEForm", "删除至词尾"), {}, [](Form& f) { send(f, Sci::SCI_DELWORDRIGHTEND); }},
    {"aSynDeleteFromBOW", QT_TRANSLATE_NOOP("TTEForm", "编辑(&E)/删除词"), QT_TRANSLATE_NOOP("TTEForm", "删除至词首"), {}, [](Form& f) { send(f, Sci::SCI_DELWORDLEFT); }},
    {"aSynClearAll", kEdit, QT_TRANSLATE_NOOP("TTEForm", "清除全部"), {}, [](Form& f) { f.ReplaceText(QString()); }},
    {"aSynSelectAll", kEdit, QT_TRANSLATE_NOOP("TTEForm", "全部选择(&A)"), QKeySequence(Qt::CTRL | Qt::Key_A), [](Form& f) { f.SynEditor1->selectAll(); }},
    {"aSynSelectLine", QT_TRANSLATE_NOOP("TTEForm", "编辑(&E)/选择行"), QT_TRANSLATE_NOOP("TTEForm", "选择当前行"), {}, [](Form& f) { select_caret_line(f); }},
    {"aSynSelectNextLine", QT_TRANSLATE_NOOP("TTEForm", "编辑(&E)/选择行"), QT_TRANSLATE_NOOP("TTEForm", "选择下一行"), {}, [](Form& f) { send(f, Sci::SCI_LINEDOWNEXTEND); }},
    {"aSynSelectPrevLine", QT_TRANSLATE_NOOP("TTEForm", "编辑(&E)/选择行"), QT_TRANSLATE_NOOP("TTEForm", "选择上一行"), {}, [](Form& f) { send(f, Sci::SCI_LINEUPEXTEND); }},
    {"aSynSelectWord", QT_TRANSLATE_NOOP("TTEForm", "编辑(&E)/选择词"), QT_TRANSLATE_NOOP("TTEForm", "选择当前词"), {}, [](Form& f) { select_word_at_caret(f); }},
    {"aSynSelectNextWord", QT_TRANSLATE_NOOP("TTEForm", "编辑(&E)/选择词"), QT_TRANSLATE_NOOP("TTEForm", "选择下一词"), QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Right),
     [](Form& f) { send(f, Sci::SCI_WORDRIGHTENDEXTEND); }},
    {"aSynSelectPrevWord", QT_TRANSLATE_NOOP("TTEForm", "编辑(&E)/选择词"), QT_TRANSLATE_NOOP("TTEForm", "选择上一词"), QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Left),
     [](Form& f) { send(f, Sci::SCI_WORDLEFTEXTEND); }},
    {"aSynSelectionModeNormal", QT_TRANSLATE_NOOP("TTEForm", "编辑(&E)/选择模式"), QT_TRANSLATE_NOOP("TTEForm", "正常选择模式"), {}, [](Form& f) { set_selection_mode(f, Sci::SC_SEL_STREAM); },
     true},
    {"aSynSelectionModeColumn", QT_TRANSLATE_NOOP("TTEForm", "编辑(&E)/选择模式"), QT_TRANSLATE_NOOP("TTEForm", "列选择模式"), {}, [](Form& f) { set_selection_mode(f, Sci::SC_SEL_RECTANGLE); },
     true},
    {"aSynSelectionModeLine", QT_TRANSLATE_NOOP("TTEForm", "编辑(&E)/选择模式"), QT_TRANSLATE_NOOP("TTEForm", "行选择模式"), {}, [](Form& f) { set_selection_mode(f, Sci::SC_SEL_LINES); },
     true},
    {"aSynReadOnly", kEdit, QT_TRANSLATE_NOOP("TTEForm", "只读"), {}, [](Form& f) { f.SynEditor1->setReadOnly(f.action(QStringLiteral("aSynReadOnly"))->isChecked()); },
     true},

    {"aSynFind", kSearch, QT_TRANSLATE_NOOP("TTEForm", "查找(&F)..."), QKeySequence(Qt::CTRL | Qt::Key_F), [](Form& f) { show_search_dialog(f, false); }},
    {"aSynFindNext", kSearch, QT_TRANSLATE_NOOP("TTEForm", "查找下一个"), QKeySequence(Qt::Key_F3), [](Form& f) { f.FindNext(false); }},
    {"aSynFindPrev", kSearch, QT_TRANSLATE_NOOP("TTEForm", "查找上一个"), {}, [](Form& f) { f.FindNext(true); }},
    {"aSynFindNextWord", kSearch, QT_TRANSLATE_NOOP("TTEForm", "查找下一个单词"), {}, [](Form& f) { find_word_at_caret(f, false); }},
    {"aSynFindPrevWord", kSearch, QT_TRANSLATE_NOOP("TTEForm", "查找上一个单词"), {}, [](Form& f) { find_word_at_caret(f, true); }},
    {"aSynReplace", kSearch, QT_TRANSLATE_NOOP("TTEForm", "替换(&R)..."), QKeySequence(Qt::CTRL | Qt::Key_R), [](Form& f) { show_search_dialog(f, true); }},
    {"aSynReplaceNext", kSearch, QT_TRANSLATE_NOOP("TTEForm", "替换下一个"), QKeySequence(Qt::Key_F4), [](Form& f) { f.ReplaceNext(false); }},
    {"aSynReplacePrev", kSearch, QT_TRANSLATE_NOOP("TTEForm", "替换上一个"), {}, [](Form& f) { f.ReplaceNext(true); }},
    {"aSynClearBookmarks", kSearch, QT_TRANSLATE_NOOP("TTEForm", "清除所有书签"), {}, [](Form& f) { clear_bookmarks(f); }},
    {"aSynGotoLine", kSearch, QT_TRANSLATE_NOOP("TTEForm", "跳转(&G)..."), QKeySequence(Qt::CTRL | Qt::Key_G), [](Form& f) { go_to_line(f); }},
    {"aSynGotoLastChange", kSearch, QT_TRANSLATE_NOOP("TTEForm", "跳转到上次修改处"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_G),
     [](Form& f) { go_to_last_change(f); }},
    {"aSynMatchBracket", kSearch, QT_TRANSLATE_NOOP("TTEForm", "匹配跳转"), {}, [](Form& f) { f.SynEditor1->moveToMatchingBrace(); }},

    {"aSynSpellCheck", kOptions, QT_TRANSLATE_NOOP("TTEForm", "拼写检查"), {}, [](Form& f) { toggle_spell_check(f); }, true},
    {"aSynSpellOptions", kOptions, QT_TRANSLATE_NOOP("TTEForm", "拼写检查选项..."), {}, [](Form& f) { spell_options(f); }},
    {"aSynHighlighter", kOptions, QT_TRANSLATE_NOOP("TTEForm", "切换高亮语法(&H)..."), QKeySequence(Qt::CTRL | Qt::Key_T), [](Form& f) { choose_highlighter(f); }},
    {"aSynEditorOptions", kOptions, QT_TRANSLATE_NOOP("TTEForm", "编辑器选项(&E)..."), {}, [](Form& f) { editor_options(f); }},
    {"aSynComplete", nullptr, QT_TRANSLATE_NOOP("TTEForm", "完成"), QKeySequence(Qt::CTRL | Qt::Key_Space), [](Form& f) { complete_word(f); }},
    {"aSynCompleteJ", nullptr, QT_TRANSLATE_NOOP("TTEForm", "完成"), QKeySequence(Qt::CTRL | Qt::Key_J), [](Form& f) { complete_word(f); }},
    {"aSynPreview", nullptr, QT_TRANSLATE_NOOP("TTEForm", "预览"), QKeySequence(Qt::Key_F9), [](Form& f) { toggle_preview(f); }, true},
};

// Where each submenu of pm1 and the bookmark submenus go: after which command.
const char kFoldingItem[] = QT_TRANSLATE_NOOP("TTEForm", "代码折叠");

// The toolbar: its caption for each command, "|" starts a group, ">" moves the rest to the
// right end.
const std::pair<const char*, const char*> kToolBar[] = {
    {"aSynNew", QT_TRANSLATE_NOOP("TTEForm", "新建")},     {"aSynOpen", QT_TRANSLATE_NOOP("TTEForm", "打开")},       {"aSynSave", QT_TRANSLATE_NOOP("TTEForm", "保存")},     {"|", nullptr},
    {"aSynDelete", QT_TRANSLATE_NOOP("TTEForm", "删除")},   {"|", nullptr},            {"aSynCopy", QT_TRANSLATE_NOOP("TTEForm", "复制")},     {"aSynCut", QT_TRANSLATE_NOOP("TTEForm", "剪切")},
    {"aSynPaste", QT_TRANSLATE_NOOP("TTEForm", "粘贴")},    {"|", nullptr},            {"aSynPrint", QT_TRANSLATE_NOOP("TTEForm", "打印")},    {"|", nullptr},
    {"aSynExportRTF", QT_TRANSLATE_NOOP("TTEForm", "导出到RTF")}, {"|", nullptr},      {"aSynFind", QT_TRANSLATE_NOOP("TTEForm", "查找")},     {"|", nullptr},
    {"aSynSelectAll", QT_TRANSLATE_NOOP("TTEForm", "全部选择")},  {"|", nullptr},      {"aSynReadOnly", QT_TRANSLATE_NOOP("TTEForm", "只读")}, {">", nullptr},
    {"aSynClose1", QT_TRANSLATE_NOOP("TTEForm", "关闭文档")},
};

}  // namespace

// Builds one action per kCommands row plus twenty bookmark actions, all owned by the form and
// attached to SynEditor1, and builds pm1 and its submenus on the way. CreateToolBar binds its
// buttons to these actions by name, so they have to exist first.
void TTEForm::CreateCommands() {
    pm1 = new QMenu(this);
    pm1->setObjectName(QStringLiteral("pm1"));
    // Submenus made so far, keyed by their full path such as "top/sub", so rows that share a path
    // share one QMenu.
    QHash<QString, QMenu*> menus;
    // Walks the path one level at a time, making each missing level under the one before. For
    // example, "A/B" finds or makes "A" under pm1, then "A/B" under "A", and returns the latter.
    const auto menu_of = [this, &menus](const QString& path) {
        QMenu* parent = pm1;
        QString walked;
        for (const QString& part : path.split(QLatin1Char('/'))) {
            walked += (walked.isEmpty() ? QString() : QStringLiteral("/")) + part;
            // The hash lookup inserts a null entry on first use, so assigning through the
            // reference records the new submenu.
            QMenu*& menu = menus[walked];
            if (!menu) menu = parent->addMenu(part);
            parent = menu;
        }
        return parent;
    };
    // The run parameter is generic, so both the table's function pointers and the bookmark lambdas
    // that capture their number fit.
    const auto add = [this](const char* name, const QString& caption, const QKeySequence& key, auto run) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(key);
        // Reached through the editor's own key handling (eventFilter), not the window's.
        action->setShortcutContext(Qt::WidgetShortcut);
        // Adding the action to the editor is what lets its widget-context key work while the
        // editor has focus.
        SynEditor1->addAction(action);
        // Each trigger runs the command on this form through velmora::app::guarded. The checked
        // flag that the signal carries is not passed on.
        connect(action, &QAction::triggered, this, velmora::app::guarded([this, run] { run(*this); }));
        actions_.push_back(action);
        return action;
    };
    for (const EditorCommand& row : kCommands) {
        QAction* action = add(row.name, translated(row.caption), row.key, row.run);
        // add knows nothing of the row's checkable flag, so it is set here.
        action->setCheckable(row.checkable);
        // A row with no menu keeps its action and key but gets no item in pm1.
        if (!row.menu) continue;
        const QString menu = translated(row.menu);
        // Just before the first Search row, an item with only a caption and no command goes at the
        // top of the Search submenu. The menus.contains test keeps it from being added again for
        // the later Search rows.
        if (menu == translated(kSearch) && !menus.contains(menu)) menu_of(menu)->addAction(translated(kFoldingItem));
        menu_of(menu)->addAction(action);
        // The bookmarks follow Replace Previous in the search menu.
        if (QLatin1String(row.name) == QLatin1String("aSynReplacePrev"))
            for (int number = 0; number < 10; ++number) {
                // Each number n gets two actions with the same caption: Ctrl+Shift+n toggles
                // bookmark n at the caret, and Ctrl+n jumps to it. Qt::Key_0 + number gives the
                // digit keys, which are consecutive in Qt's key codes.
                const QString caption = translated(QT_TRANSLATE_NOOP("TTEForm", "书签%1")).arg(number);
                // The name is empty here because the object name needs the number and is set on
                // the next line.
                QAction* toggle = add("", caption, QKeySequence(Qt::CTRL | Qt::SHIFT | (Qt::Key_0 + number)),
                                      [number](Form& f) { f.ToggleBookmark(number); });
                toggle->setObjectName(QStringLiteral("aSynToggleBookmark%1").arg(number));
                // The toggles and the jumps go into two different submenus under Search, both made
                // on the first pass of this loop.
                menu_of(translated(kSearch) + QLatin1Char('/') + translated(QT_TRANSLATE_NOOP("TTEForm", "切换书签")))->addAction(toggle);
                QAction* jump = add("", caption, QKeySequence(Qt::CTRL | (Qt::Key_0 + number)),
                                    [number](Form& f) { f.GotoBookmark(number); });
                jump->setObjectName(QStringLiteral("aSynGotoBookmark%1").arg(number));
                menu_of(translated(kSearch) + QLatin1Char('/') + translated(QT_TRANSLATE_NOOP("TTEForm", "书签跳转")))->addAction(jump);
            }
    }
    // The new-document command exists (the editor's own New) but is not offered.
    action(QStringLiteral("aSynNew"))->setVisible(false);
    // The group makes the three selection modes exclusive, so checking one unchecks the other two.
    // Normal starts checked, matching Scintilla's default stream selection.
    auto* modes = new QActionGroup(this);
    for (const char* name : {"aSynSelectionModeNormal", "aSynSelectionModeColumn", "aSynSelectionModeLine"})
        modes->addAction(action(QLatin1String(name)));
    action(QStringLiteral("aSynSelectionModeNormal"))->setChecked(true);
}

// Walks kToolBar in order. A "|" adds a separator, a ">" pushes the remaining items to the right
// end, and any other name gets a text-only button bound to the action of that name.
void TTEForm::CreateToolBar() {
    ToolBar = velmora::widgets::new_form_toolbar(this);
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const auto& [name, caption] : kToolBar) {
        const QLatin1String item(name);
        if (item == QLatin1String("|")) {
            ToolBar->addSeparator();
        } else if (item == QLatin1String(">")) {
            velmora::widgets::push_to_right_end(*ToolBar);
        } else {
            // A button of its own, so the bar's caption may differ from the menu's.
            auto* button = new QToolButton(ToolBar);
            // For example, aSynCopy's button is named "aSynCopyButton".
            button->setObjectName(QLatin1String(name) + QStringLiteral("Button"));
            // setDefaultAction makes clicks trigger the action and copies its text and checked
            // state. The text is then overwritten with the toolbar's own caption.
            button->setDefaultAction(action(item));
            button->setText(translated(caption));
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            button->setAutoRaise(true);
            // Qt refreshes the button's text from the action whenever the action changes, for
            // example when it is checked or disabled. This handler runs after that and puts the
            // toolbar caption back.
            connect(action(item), &QAction::changed, button, [button, text = translated(caption)] { button->setText(text); });
            // addWidget returns the action that holds the button on the bar. Its visibility is
            // copied from the command once, so the hidden aSynNew gets no visible button.
            ToolBar->addWidget(button)->setVisible(action(item)->isVisible());
        }
    }
}

}  // namespace velmora::template_editor
