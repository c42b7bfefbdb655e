#include "template/form/tte_form.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSplitter>
#include <QVBoxLayout>

#include <Qsci/qsciprinter.h>
#include <Qsci/qsciscintilla.h>

#include "app/command_guard.h"
#include "platform/com/bstr.h"
#include "platform/com/error.h"
#include "template/form/editor_habits.h"
#include "template/form/editor_settings.h"
#include "template/form/option_commands.h"
#include "template/form/template_preview.h"
#include "template/form/template_text.h"
#include "template/lexer/highlighters.h"
#include "template/spell/spell_checker.h"
#include "template/spell/spell_highlighter.h"
#include "template/spell/suggestion_actions.h"

namespace velmora::template_editor {

using velmora::app::kind_access;
using velmora::com::check;
using velmora::com::ComPtr;

TTEForm::TTEForm(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TTEForm"));
    FormCreate();
}

TTEForm::~TTEForm() {
    // Nothing is written back while the editor goes.
    ++quiet_;
}

void TTEForm::FormCreate() {
    SynEditor1 = new QsciScintilla(this);
    SynEditor1->setObjectName(QStringLiteral("SynEditor1"));
    apply_editor_settings(*SynEditor1);
    SynEditor1->setContextMenuPolicy(Qt::PreventContextMenu);
    SynEditor1->installEventFilter(this);
    SynEditor1->viewport()->installEventFilter(this);
    connect(SynEditor1, &QsciScintilla::textChanged, this, velmora::app::guarded([this] { SynEditor1Change(); }));
    connect(SynEditor1, &QsciScintilla::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int, int, int, int, int, int, int) {
                if (type & (QsciScintilla::SC_MOD_INSERTTEXT | QsciScintilla::SC_MOD_DELETETEXT)) LastChange = position;
            });
    connect(SynEditor1, &QsciScintilla::marginClicked, this,
            velmora::app::guarded([this](int margin, int line, Qt::KeyboardModifiers) {
                if (margin != kFoldMargin) SynEditor1GutterClick(line);
            }));

    new EditorHabits(*SynEditor1);
    use_highlighter(*SynEditor1, remembered_highlighter());
    spelling_ = new SpellChecker(this);
    spell_marks_ = new SpellHighlighter(*SynEditor1, *spelling_);
    CreateCommands();
    CreateToolBar();
    action(QStringLiteral("aSynSpellCheck"))->setChecked(spelling_->enabled());

    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName(QStringLiteral("Splitter"));
    splitter_->addWidget(SynEditor1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar);
    layout->addWidget(splitter_, 1);
    // Shown in the client panel, the form hands the keyboard focus to the editor.
    setFocusProxy(SynEditor1);
}

void TTEForm::EditTemplate(const Entity& sys_template, velmora::app::TModelApplication* application) {
    template_ = sys_template;
    if (application) application_ = application;
    const QString text =
        template_ ? kind_access(dot_SysTemplate).property(QStringLiteral("Template")).read(template_.get()).toString() : QString();
    ReplaceText(text);
    SynEditor1->setModified(false);
    use_rule_delimiters(*this);
    if (preview_ && preview_->isVisible()) {
        preview_->Bind(template_, application_);
        preview_->Refresh(TemplateText());
    }
}

void TTEForm::SetPreviewShown(bool on) {
    if (on && !preview_) {
        preview_ = new TemplatePreview(*SynEditor1, splitter_);
        splitter_->addWidget(preview_);
        connect(this, &TTEForm::written, preview_, [this] {
            if (preview_->isVisible()) preview_->RefreshSoon(TemplateText());
        });
    }
    if (!preview_) return;
    preview_->setVisible(on);
    if (QAction* toggle = action(QStringLiteral("aSynPreview"))) toggle->setChecked(on);
    if (!on) return;
    preview_->Bind(template_, application_);
    preview_->Refresh(TemplateText());
}

QString TTEForm::TemplateText() const { return joined_with_crlf(*SynEditor1); }

void TTEForm::ReplaceText(const QString& text) {
    ++quiet_;
    SynEditor1->setText(with_lf_breaks(text));
    --quiet_;
    // What replaces the text from outside cannot be undone into the previous document.
    SynEditor1->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
    pending_write_ = false;
}

void TTEForm::SynEditor1Change() {
    if (quiet_ > 0) {
        pending_write_ = true;
        return;
    }
    WriteBack();
}

void TTEForm::WriteBack() {
    pending_write_ = false;
    if (!template_) return;
    // Through the template's own interface: the whole text is written at every keystroke, so
    // it goes over in one copy.
    const QString text = TemplateText();
    ComPtr<ISysTemplate> typed;
    check(template_->QueryInterface(velmora::com::iid_of<ISysTemplate>, typed.out_void()));
    const velmora::com::Bstr value(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
    check(typed->put_Template(value.get()));
    emit written();
}

QAction* TTEForm::action(const QString& name) const {
    for (QAction* a : actions_)
        if (a->objectName() == name) return a;
    return nullptr;
}

namespace {
// Shift with a digit reaches a widget as the layout's symbol on that key (Shift+3 is "#" on
// some keyboards, "§" on others): only the window's shortcut map knows to match those, so they
// are left to it (no other command of the window uses them).
bool layout_dependent(const QKeySequence& key) {
    const QKeyCombination combination = key[0];
    return combination.keyboardModifiers().testFlag(Qt::ShiftModifier) && combination.key() >= Qt::Key_0 &&
           combination.key() <= Qt::Key_9;
}
}  // namespace

bool TTEForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SynEditor1 && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        // Inside the editor its own commands take their keys before the main window's shortcuts
        // and before the editing keys the editor would otherwise give them.
        auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        for (QAction* a : actions_)
            if (a->isEnabled() && !a->shortcut().isEmpty() && a->shortcut() == pressed && !layout_dependent(a->shortcut())) {
                event->accept();
                if (event->type() == QEvent::KeyPress) a->trigger();
                return true;
            }
        // Insert turns overwriting on or off once the editor has had the key: the caret follows.
        if (event->type() == QEvent::KeyPress && key->key() == Qt::Key_Insert)
            QMetaObject::invokeMethod(this, [this] { show_caret_for_mode(*SynEditor1); }, Qt::QueuedConnection);
    }
    if (watched == SynEditor1->viewport()) {
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            ShowPopup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            return true;
        }
        // The press before it put the caret on the line.
        if (event->type() == QEvent::MouseButtonDblClick && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            velmora::app::guarded([this] { SynEditor1DblClick(); })();
    }
    return QWidget::eventFilter(watched, event);
}

void TTEForm::ShowPopup(QPoint global) {
    // A misspelt word under the mouse: its suggestions head the menu while it is open.
    const QPoint at = SynEditor1->viewport()->mapFromGlobal(global);
    const long position = SynEditor1->SendScintilla(QsciScintilla::SCI_POSITIONFROMPOINTCLOSE, at.x(), at.y());
    const QList<QAction*> suggestions =
        position >= 0 ? suggestion_actions(*SynEditor1, *spelling_, position, pm1) : QList<QAction*>();
    QAction* first = pm1->actions().value(0);
    pm1->insertActions(first, suggestions);
    QAction* separator = suggestions.isEmpty() ? nullptr : pm1->insertSeparator(first);
    connect(pm1, &QMenu::aboutToHide, this, [this, suggestions, separator] {
        for (QAction* a : suggestions) pm1->removeAction(a);
        if (separator) pm1->removeAction(separator);
        // The suggestions' own actions go after the one they may be running now.
        for (QAction* a : suggestions) a->deleteLater();
        if (separator) separator->deleteLater();
    }, Qt::SingleShotConnection);
    pm1->popup(global);
}

}  // namespace velmora::template_editor
