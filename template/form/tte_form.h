// The template editor: a programmer's editor bound to one template's text. Every edit the
// editor reports writes the whole text into the template at once; replacing the text from
// outside (a new template, a file opened, clear all) writes nothing until the next edit.
#pragma once

#include <memory>
#include <vector>

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QWidget>

#include "app/kinds/kind_access.h"

class QsciPrinter;
class QsciScintilla;
class QSplitter;

namespace velmora::app {
class TModelApplication;
}

namespace velmora::template_editor {

using velmora::app::Entity;

class TemplatePreview;
class SpellChecker;
class SpellHighlighter;

class TTEForm : public QWidget {
    Q_OBJECT
public:
    explicit TTEForm(QWidget* parent = nullptr);
    ~TTEForm() override;

    // Binds the template and shows its text; writes nothing back.
    void EditTemplate(const Entity& sys_template, velmora::app::TModelApplication* application = nullptr);
    const Entity& BoundTemplate() const { return template_; }

    // The editor's text as the template keeps it: lines joined with CR LF.
    QString TemplateText() const;
    // Replaces the editor's text from outside (split at CR LF, CR or LF): not an edit.
    void ReplaceText(const QString& text);
    // The one editor: every document is opened into it.
    QsciScintilla* CreateEditor() const { return SynEditor1; }

    // The commands, each an action named as the command ("aSynSave"); the toolbar and pm1 only
    // point at them. Inside the editor their shortcuts win over the main window's.
    QAction* action(const QString& name) const;
    const std::vector<QAction*>& actions() const { return actions_; }

    QsciScintilla* SynEditor1 = nullptr;
    QToolBar* ToolBar = nullptr;
    QMenu* pm1 = nullptr;
    // The document's file, when one was opened or saved.
    QString FileName;
    // Where the text was last changed, or -1.
    int LastChange = -1;
    // The printer of the print commands, set up once by page set-up and kept.
    std::unique_ptr<QsciPrinter> Printer;

    // Bookmarks 0 to 9: the line of each, or -1.
    int BookmarkLine(int number) const;
    void ToggleBookmark(int number);
    void GotoBookmark(int number);
    // A gutter click on line: left of the folding strip, removes the bookmark there or sets the
    // first free one at the caret.
    void SynEditor1GutterClick(int line);
    // Double click: the caret line turns white on green, or back.
    void SynEditor1DblClick();
    bool CaretLineMarked(int line) const;

    // Search and replace with what the search dialog holds; replace-all is one undo step and
    // one write-back. Each returns whether it found something.
    struct Search {
        QString text, replacement;
        bool case_sensitive = false, whole_word = false, regexp = false;
    };
    Search LastSearch;
    bool FindNext(bool backwards = false);
    bool ReplaceNext(bool backwards = false);
    int ReplaceAll();

    // The preview pane beside the editor (F9): made when first shown.
    TemplatePreview* Preview() const { return preview_; }
    SpellChecker& Spelling() const { return *spelling_; }
    velmora::app::TModelApplication* Application() const { return application_; }
    void SetPreviewShown(bool on);

signals:
    // The text was written into the bound template.
    void written();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void CreateCommands();
    void CreateToolBar();
    void SynEditor1Change();
    void WriteBack();
    void ShowPopup(QPoint global);

    Entity template_;
    velmora::app::TModelApplication* application_ = nullptr;
    std::vector<QAction*> actions_;
    QSplitter* splitter_ = nullptr;
    TemplatePreview* preview_ = nullptr;
    SpellChecker* spelling_ = nullptr;
    SpellHighlighter* spell_marks_ = nullptr;
    // Set while the text is replaced from outside or a command gathers several edits into one.
    int quiet_ = 0;
    bool pending_write_ = false;

};

}  // namespace velmora::template_editor
