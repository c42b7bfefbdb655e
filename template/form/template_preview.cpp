/*
 * Renders the edited template through the mapping engine for a strategy that uses it, and shows
 * either the output or the engine's error in the shared editor. Bind collects the strategies that
 * name the template and fills the strategy box, and FillObjects fills the object box from that
 * strategy's model when the strategy works per object. Choice changes render at once, while typing
 * goes through RefreshSoon, whose single-shot timer renders only the last text after a pause.
 * Render resolves the rule and model, substitutes the chosen object name, and drives one engine
 * that is kept across renders. Refresh then marks the error line or replaces the output.
 */
#include "template/form/template_preview.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

#include <Qsci/qsciscintilla.h>

#include "app/com_text.h"
#include "app/command_guard.h"
#include "app/kinds/top_lists.h"
#include "app/model_application.h"
#include "app/object_name.h"
#include "components/mapengine/mapengine.h"
#include "platform/com/bstr.h"
#include "platform/com/error.h"
#include "platform/com/loader.h"
#include "template/form/editor_settings.h"
#include "template/form/preview_positions.h"
#include "template/form/template_strategies.h"
#include "template/form/template_text.h"

namespace velmora::template_editor {

using velmora::app::kind_access;
using velmora::com::Bstr;
using velmora::com::check;
using velmora::com::ComPtr;

namespace {

// A strategy works per object when its path holds "*". This decides both whether the object box is
// shown and whether the object name is substituted into the text.
bool per_object(const Entity& strategy) { return text_of(strategy, dot_SysStrategy, "Path").contains(QLatin1Char('*')); }

}  // namespace

TemplatePreview::TemplatePreview(QsciScintilla& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
    setObjectName(QStringLiteral("TemplatePreview"));
    cbbStrategy = new QComboBox(this);
    cbbStrategy->setObjectName(QStringLiteral("cbbStrategy"));
    cbbObject = new QComboBox(this);
    cbbObject->setObjectName(QStringLiteral("cbbObject"));
    memResult = new QPlainTextEdit(this);
    memResult->setObjectName(QStringLiteral("memResult"));
    memResult->setReadOnly(true);
    memResult->setLineWrapMode(QPlainTextEdit::NoWrap);
    memResult->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setWordWrap(true);
    auto* choices = new QHBoxLayout;
    choices->addWidget(cbbStrategy, 2);
    choices->addWidget(cbbObject, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(choices);
    layout->addWidget(lblMessage);
    layout->addWidget(memResult, 1);

    // Each RefreshSoon restarts this timer, so a burst of keystrokes within kPauseMs renders once,
    // using the last text kept in pending_text_.
    pause_.setSingleShot(true);
    pause_.setInterval(kPauseMs);
    connect(&pause_, &QTimer::timeout, this, velmora::app::guarded([this] { Refresh(pending_text_); }));
    // Another strategy may name another model, so the object list is rebuilt before rendering. No
    // typed text is pending here, so the editor's text is read fresh.
    connect(cbbStrategy, &QComboBox::currentIndexChanged, this, velmora::app::guarded([this] {
                FillObjects();
                Refresh(joined_with_crlf(editor_));
            }));
    connect(cbbObject, &QComboBox::currentIndexChanged, this,
            velmora::app::guarded([this] { Refresh(joined_with_crlf(editor_)); }));

    // The marker and boxed annotations are set up once on the shared editor; ShowError adds to
    // them and ClearError removes them.
    editor_.markerDefine(QsciScintilla::Circle, kErrorMarker);
    editor_.setMarkerBackgroundColor(Qt::red, kErrorMarker);
    editor_.setAnnotationDisplay(QsciScintilla::AnnotationBoxed);
}

void TemplatePreview::Bind(const Entity& sys_template, velmora::app::TModelApplication* application) {
    template_ = sys_template;
    application_ = application;
    strategies_.clear();
    // The box items and strategies_ are filled in the same order, so a box index picks its entity
    // in strategies_. Blocking signals keeps clear and addItem from rendering against a
    // half-filled list.
    const QSignalBlocker quiet(cbbStrategy);
    cbbStrategy->clear();
    if (template_ && application_ && application_->DataManager)
        for (const StrategyUse& use : strategies_using(application_->DataManager.get(), template_)) {
            strategies_.push_back(use.strategy);
            cbbStrategy->addItem(text_of(use.group, dot_SysStrategyGrp, "Name") + QStringLiteral(" › ") +
                                 text_of(use.strategy, dot_SysStrategy, "Path"));
        }
    FillObjects();
}

void TemplatePreview::FillObjects() {
    const QSignalBlocker quiet(cbbObject);
    cbbObject->clear();
    const int at = cbbStrategy->currentIndex();
    // An index of -1, from an empty strategy box, hides the object box and leaves it empty.
    const bool objects = at >= 0 && application_ && per_object(strategies_[static_cast<std::size_t>(at)]);
    cbbObject->setVisible(objects);
    if (!objects) return;
    const Entity model = find_by_id(application_->DataManager.get(), dot_SysModel,
                                    text_of(strategies_[static_cast<std::size_t>(at)], dot_SysStrategy, "SysModelID"));
    if (!model) return;
    const auto& k = kind_access(dot_SysObject);
    const auto list = kind_access(dot_SysModel).child_list(model.get(), dot_SysObject);
    // Object names come from the model's child list of objects, in that list's order.
    for (LONG i = 0, n = k.count(list.get()); i < n; ++i) cbbObject->addItem(text_of(k.item(list.get(), i), dot_SysObject, "ObjectName"));
}

void TemplatePreview::RefreshSoon(const QString& template_text) {
    pending_text_ = template_text;
    pause_.start();
}

TemplatePreview::Rendering TemplatePreview::Render(const QString& template_text) {
    Rendering out;
    const int at = cbbStrategy->currentIndex();
    // With no strategy chosen, nothing is rendered. Refresh shows the message and empties the
    // output.
    if (at < 0 || !application_ || !application_->DataManager) {
        out.message = tr("没有策略使用这个模板: 在策略中选用它才能预览。");
        return out;
    }
    const Entity& strategy = strategies_[static_cast<std::size_t>(at)];
    ITabulonManager* manager = application_->DataManager.get();
    const Entity rule = find_by_id(manager, dot_SysMapRule, text_of(strategy, dot_SysStrategy, "SysMapRuleID"));
    const Entity model = find_by_id(manager, dot_SysModel, text_of(strategy, dot_SysStrategy, "SysModelID"));
    if (!rule || !model) {
        out.message = tr("策略没有映射规则或模型，不能预览。");
        return out;
    }
    ComPtr<ISysMapRule> typed_rule;
    check(rule->QueryInterface(velmora::com::iid_of<ISysMapRule>, typed_rule.out_void()));
    ComPtr<ISysModel> typed_model;
    check(model->QueryInterface(velmora::com::iid_of<ISysModel>, typed_model.out_void()));
    // The text prepared as the generation run prepares it for the chosen object.
    out.prepared = template_text;
    // For a per-object strategy with, say, "Customer" chosen, the text passes through
    // substitute_object_name with the rule's markers. prepared keeps the result so that ShowError
    // can map error positions back to the editor's text.
    if (per_object(strategy) && !cbbObject->currentText().isEmpty())
        out.prepared = QString::fromStdU16String(velmora::app::substitute_object_name(
            template_text.toStdU16String(), cbbObject->currentText().toStdU16String(), velmora::app::template_markers(typed_rule.get())));

    // The engine is made on the first render and reused. Each render sets rule, text, model and
    // option again, so nothing from the previous strategy carries over. The template source is
    // given only when the engine offers IModelMap2.
    if (!engine_) engine_ = velmora::com::create_instance<IModelMap>(velmora::mapengine::CLSID_ModelMap);
    if (const auto with_templates = engine_.as<IModelMap2>()) check(with_templates->SetTemplateSource(manager));
    check(engine_->SetMapRule(typed_rule.get()));
    const Bstr text(out.prepared.toStdU16String());
    check(engine_->SetTemplateText(text.get()));
    check(engine_->SetModel(typed_model.get()));
    check(engine_->SetEngineOption(0));
    // A failed run returns the engine's error text with rendered still false and message empty.
    // Refresh checks error first and takes the error path.
    if (FAILED(engine_->RunMapping())) {
        Bstr error;
        check(engine_->GetErrorText(error.out()));
        out.error = QString::fromStdU16String(std::u16string(error.view()));
        return out;
    }
    Bstr result;
    check(engine_->GetResultText(result.out()));
    out.rendered = true;
    out.output = QString::fromStdU16String(std::u16string(result.view()));
    return out;
}

void TemplatePreview::Refresh(const QString& template_text) {
    // Stopping the timer drops a delayed render that is still waiting, since the text rendered now
    // is at least as recent.
    pause_.stop();
    const Rendering r = Render(template_text);
    if (!r.error.isEmpty()) {
        ShowError(r.error, template_text, r.prepared);
        return;
    }
    ClearError();
    lblMessage->setText(r.message);
    if (!r.rendered) {
        memResult->clear();
        return;
    }
    // The scroll position survives setPlainText, so each refresh keeps the output where the reader
    // left it.
    const int scrolled = memResult->verticalScrollBar()->value();
    memResult->setPlainText(r.output);
    memResult->verticalScrollBar()->setValue(scrolled);
}

void TemplatePreview::ShowError(const QString& error, const QString& original, const QString& prepared) {
    ClearError();
    memResult->clear();
    lblMessage->setText(error);
    TextPlace place;
    // When error_place finds no line and column in the error, only the message is shown and
    // nothing is marked.
    if (!error_place(error, &place)) return;
    // The engine counts lines of the CR LF text; the editor's lines are the same lines.
    place = original_place(with_lf_breaks(original), with_lf_breaks(prepared), place);
    error_line_ = std::min(place.line, editor_.lines() - 1);
    editor_.markerAdd(error_line_, kErrorMarker);
    // The annotation puts column spaces before the caret, so column 4 gives "    ^ " followed by
    // the error, pointing under the column.
    editor_.annotate(error_line_, QStringLiteral("%1^ %2").arg(QString(place.column, QLatin1Char(' ')), error), 0);
}

void TemplatePreview::ClearError() {
    // With nothing marked, no editor call is made. Otherwise every kErrorMarker marker and every
    // annotation in the editor is cleared.
    if (error_line_ < 0) return;
    editor_.markerDeleteAll(kErrorMarker);
    editor_.clearAnnotations();
    error_line_ = -1;
}

}  // namespace velmora::template_editor
