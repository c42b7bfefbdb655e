/*
 * Carries out the template editor's option commands on a TTEForm and its SynEditor1.
 * use_highlighter swaps the editor's QsciLexer while keeping the user's font. use_rule_delimiters
 * then gives the template lexer the markers of the map rule tied to the bound template, so a
 * highlighter change needs both in that order, as choose_highlighter does. editor_options builds a
 * dialog on the spot for font, tab width, whitespace and line numbers. complete_word gathers
 * property names from the data manager's models, and the spell and preview toggles copy the
 * checked state of the form's actions.
 */
#include "template/form/option_commands.h"

#include <set>

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QSpinBox>

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include "app/kinds/top_lists.h"
#include "app/object_name.h"
#include "app/model_application.h"
#include "app/user_dialogs.h"
#include "platform/com/error.h"
#include "template/form/template_strategies.h"
#include "template/form/tte_form.h"
#include "template/lexer/template_lexer.h"
#include "template/lexer/completion.h"
#include "template/lexer/highlighters.h"
#include "template/spell/spell_checker.h"
#include "template/spell/spell_options_dialog.h"

namespace velmora::template_editor {

using velmora::app::kind_access;
using velmora::com::ComPtr;

void use_highlighter(QsciScintilla& editor, const QString& name) {
    QsciLexer* old = editor.lexer();
    // create_highlighter can return null, and then the editor gets plain black-on-white text
    // below.
    QsciLexer* lexer = create_highlighter(name, &editor);
    if (lexer) {
        // The editor's face and size for every style, so a highlighter changes colours and
        // weights, not the font the user chose.
        lexer->setDefaultFont(editor.font());
        for (int style = 0; style <= QsciScintillaBase::STYLE_MAX; ++style) {
            // Styles with no description are ones this lexer does not use, so they are left alone.
            if (lexer->description(style).isEmpty()) continue;
            QFont font = lexer->font(style);
            // Only the family and size are forced; weight, slant and colours stay as the lexer
            // sets them.
            font.setFamily(editor.font().family());
            font.setPointSizeF(editor.font().pointSizeF());
            lexer->setFont(font, style);
        }
    }
    editor.setLexer(lexer);
    if (!lexer) {
        // Without a lexer the editor takes back the font held on its QWidget side, which
        // editor_options sets along with the Scintilla font.
        editor.setFont(editor.QWidget::font());
        editor.setColor(Qt::black);
        editor.setPaper(Qt::white);
    }
    // The old lexer is released with deleteLater, after the editor has been given the new one (or
    // none).
    if (old && old != lexer) old->deleteLater();
}

void use_rule_delimiters(TTEForm& form) {
    auto* lexer = qobject_cast<TemplateLexer*>(form.SynEditor1->lexer());
    const auto* application = form.Application();
    // Nothing happens unless the lexer is the template language's and there is a data manager;
    // other highlighters keep what they have.
    if (!lexer || !application || !application->DataManager) return;
    // These default markers are what the lexer gets when no strategy uses the template or its map
    // rule is not found.
    velmora::mapengine::Delimiters markers;
    const auto uses = strategies_using(application->DataManager.get(), form.BoundTemplate());
    // Only the first strategy using the template counts; any others are ignored.
    if (!uses.empty())
        if (const Entity rule = find_by_id(application->DataManager.get(), dot_SysMapRule,
                                           text_of(uses.front().strategy, dot_SysStrategy, "SysMapRuleID"))) {
            ComPtr<ISysMapRule> typed;
            velmora::com::check(rule->QueryInterface(velmora::com::iid_of<ISysMapRule>, typed.out_void()));
            const velmora::app::TemplateMarkers m = velmora::app::template_markers(typed.get());
            // The rule's markers are UTF-16 strings, converted to UTF-8 std::string for Delimiters
            // in the order expression, statement, model, element, each start before end.
            const auto utf8 = [](const std::u16string& s) { return QString::fromStdU16String(s).toStdString(); };
            markers = {utf8(m.expression_start), utf8(m.expression_end), utf8(m.statement_start), utf8(m.statement_end),
                       utf8(m.model_start),      utf8(m.model_end),      utf8(m.element_start),   utf8(m.element_end)};
        }
    lexer->set_delimiters(markers);
}

void toggle_spell_check(TTEForm& form) {
    // The action's checked state is the source, copied into the spell checker.
    form.Spelling().set_enabled(form.action(QStringLiteral("aSynSpellCheck"))->isChecked());
}

void spell_options(TTEForm& form) {
    SpellOptionsDialog dialog(form.Spelling(), &form);
    dialog.exec();
    // The action is set from the checker afterwards, because the dialog can switch checking on or
    // off.
    form.action(QStringLiteral("aSynSpellCheck"))->setChecked(form.Spelling().enabled());
}

void choose_highlighter(TTEForm& form) {
    QString chosen;
    // The list opens on the remembered choice; cancelling leaves the highlighter as it was.
    if (!velmora::app::user_dialogs().choose_item(&form, QObject::tr("切换高亮语法"), QObject::tr("高亮语法:"), highlighter_names(),
                                                  remembered_highlighter(), chosen))
        return;
    use_highlighter(*form.SynEditor1, chosen);
    remember_highlighter(chosen);
    // Delimiters go to whatever lexer is set now, so this has to follow use_highlighter.
    use_rule_delimiters(form);
}

void editor_options(TTEForm& form) {
    QsciScintilla& editor = *form.SynEditor1;
    QDialog dialog(&form);
    dialog.setObjectName(QStringLiteral("EditorOptionsDialog"));
    dialog.setWindowTitle(QObject::tr("编辑器选项"));
    auto* face = new QFontComboBox(&dialog);
    // Only monospaced faces are offered.
    face->setFontFilters(QFontComboBox::MonospacedFonts);
    face->setCurrentFont(editor.font());
    auto* size = new QSpinBox(&dialog);
    size->setRange(6, 72);
    // The size is shown in whole points, for example 10.5 shows as 11, and is saved in whole
    // points.
    size->setValue(qRound(editor.font().pointSizeF()));
    auto* tab = new QSpinBox(&dialog);
    tab->setRange(1, 16);
    tab->setValue(editor.tabWidth());
    auto* blanks = new QCheckBox(QObject::tr("显示空白"), &dialog);
    blanks->setChecked(editor.whitespaceVisibility() != QsciScintilla::WsInvisible);
    auto* numbers = new QCheckBox(QObject::tr("显示行号"), &dialog);
    // Margin 0 is the line number margin.
    numbers->setChecked(editor.marginLineNumbers(0));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QFormLayout(&dialog);
    layout->addRow(QObject::tr("字体:"), face);
    layout->addRow(QObject::tr("字号:"), size);
    layout->addRow(QObject::tr("制表符宽度:"), tab);
    layout->addRow(blanks);
    layout->addRow(numbers);
    layout->addRow(buttons);
    // Cancelling changes nothing.
    if (dialog.exec() != QDialog::Accepted) return;
    QFont font = face->currentFont();
    font.setPointSize(size->value());
    // The font is set on the QWidget side, which use_highlighter reads through font(), and on
    // Scintilla's default style and on the margins.
    editor.QWidget::setFont(font);
    editor.setFont(font);
    editor.setMarginsFont(font);
    // An active highlighter is rebuilt from the remembered name so that every style takes the new
    // face and size.
    if (editor.lexer()) use_highlighter(editor, remembered_highlighter());
    editor.setTabWidth(tab->value());
    editor.setWhitespaceVisibility(blanks->isChecked() ? QsciScintilla::WsVisible : QsciScintilla::WsInvisible);
    editor.setMarginLineNumbers(0, numbers->isChecked());
    // When shown, the margin is wide enough for six digits; an empty string hides it.
    editor.setMarginWidth(0, numbers->isChecked() ? QStringLiteral("000000") : QString());
}

void complete_word(TTEForm& form) {
    // The property names of the models beside the language's own words.
    std::set<QString> names;
    if (const auto* application = form.Application(); application && application->DataManager) {
        const auto& models = kind_access(dot_SysModel);
        const auto& objects = kind_access(dot_SysObject);
        const auto& properties = kind_access(dot_SysProperty);
        const auto& name = properties.property(QStringLiteral("PropertyName"));
        // Walks each model, then its objects, then their properties, collecting every
        // PropertyName; without a data manager only the language's own words are offered.
        const auto model_list = velmora::app::top_level_list(application->DataManager.get(), dot_SysModel);
        for (LONG m = 0, models_n = models.count(model_list.get()); m < models_n; ++m) {
            const auto object_list = models.child_list(models.item(model_list.get(), m).get(), dot_SysObject);
            for (LONG o = 0, objects_n = objects.count(object_list.get()); o < objects_n; ++o) {
                const auto property_list = objects.child_list(objects.item(object_list.get(), o).get(), dot_SysProperty);
                for (LONG p = 0, n = properties.count(property_list.get()); p < n; ++p)
                    names.insert(name.read(properties.item(property_list.get(), p).get()).toString());
            }
        }
    }
    // The collected names are turned into completion words and shown at the caret.
    show_completion(*form.SynEditor1, completion_words(QStringList(names.begin(), names.end())));
}

// The preview pane follows the action's checked state.
void toggle_preview(TTEForm& form) { form.SetPreviewShown(form.action(QStringLiteral("aSynPreview"))->isChecked()); }

}  // namespace velmora::template_editor
