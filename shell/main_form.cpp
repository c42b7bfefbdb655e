/*
 * Runs the main window around one TModelApplication, the model being edited, which the browser
 * form shows; the diagram and template editor are made once, adopted by the browser's client panel
 * and embedded there on demand. Actions come from a table; four act on the entity focused in an
 * editor and are enabled only while its type matches and set_entity_command has given them a body.
 * New, Open, recent files, the example and closing pass may_leave_model first, and a timer keeps a
 * recovery copy while changes are unsaved.
 */
#include "shell/main_form.h"

#include <cstdio>

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTimer>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "app/command_guard.h"
#include "app/form_command.h"
#include "app/paths.h"
#include "app/recent_files.h"
#include "app/recovery_copies.h"
#include "app/user_dialogs.h"
#include "app/user_settings.h"
#include "shell/icons.h"
#include "platform/com/error.h"
#include "diagram/model_diagram_form.h"
#include "editors/entity_editors_registry.h"
#include "template/form/tte_form.h"
#include "codegen/dlg_model_map.h"
#include "reverse/reverse_engineer_dialog.h"

namespace velmora::shell {

using namespace velmora::app;

namespace {
QString model_filter() { return TMainForm::tr("Model文件 (*.vmd)"); }

QString config_file() {
    // A user's own settings win over the ones shipped with the program.
    const QString own = QDir(settings_dir()).absoluteFilePath(QStringLiteral("Config.ini"));
    return QFileInfo::exists(own) ? own : QDir(data_dir()).absoluteFilePath(QStringLiteral("Config.ini"));
}
}  // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(QStringLiteral("Velmora"));
    setWindowIcon(application_icon());
    resize(788, 571);
    // The families are tried in order, ending with the application's default so text still renders
    // when none of the named ones is installed.
    QFont font(QStringLiteral("宋体"));
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Sans CJK SC"),
                      QApplication::font().family()});
    setFont(font);
    updates_ = new velmora::widgets::ActionUpdates(this);
    // The title is kept current by the same updater that create_actions gives the actions' enable
    // tests to.
    updates_->add_pass([this] { update_title(); });
    // Must come before build_menus, which places these action pointers, and before
    // set_entity_command below, which only finds actions registered here.
    create_actions();
    build_menus();
    statusBar()->setObjectName(QStringLiteral("dxStatusBar1"));

    BuildRecentFilesMenu();
    auto* work = new QWidget(this);
    work->setObjectName(QStringLiteral("pnlWorkForm"));
    auto* layout = new QVBoxLayout(work);
    layout->setContentsMargins(0, 0, 0, 0);
    browser_ = new TModelForm(work);
    layout->addWidget(browser_);
    setCentralWidget(work);
    // F1 in an editor opens that editor's page; elsewhere, such as in the tree, the index.
    actHelp->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    removeAction(actHelp);
    browser_->tvTop->addAction(actHelp);
    set_entity_command(actReserveEngineer, [](TMainForm& window, const Entity& model) {
        velmora::reverse::TDlgReserveEngineer::Execute(model, &window);
    });
    // The diagram lives in the browser's client panel from the start; the panel frees it. It
    // shows the entity editors of what is drawn.
    velmora::editors::register_entity_editors();
    diagram_ = new velmora::diagram::TModelDiagramForm();
    browser_->pnlClient->adopt(diagram_);
    // The same diagram form is reopened on each model; QueryInterface fails, and check throws,
    // when the focused entity is no ISysModel.
    set_entity_command(actModelDiagram, [](TMainForm& window, const Entity& model) {
        velmora::com::ComPtr<ISysModel> typed;
        velmora::com::check(model->QueryInterface(velmora::com::iid_of<ISysModel>, typed.out_void()));
        window.diagram_->OpenModel(typed.get(), *window.application());
        window.browser_->pnlClient->embed(window.diagram_);
    });
    // The template editor too: made once, shown on the focused template.
    template_editor_ = new velmora::template_editor::TTEForm();
    browser_->pnlClient->adopt(template_editor_);
    set_entity_command(actEditTemplate, [](TMainForm& window, const Entity& sys_template) {
        window.template_editor_->EditTemplate(sys_template, window.application());
        window.browser_->pnlClient->embed(window.template_editor_);
    });
    set_entity_command(actModelMap, [](TMainForm& window, const Entity& group) {
        velmora::codegen::TDlgModelMap::Execute(*window.application(), group, &window);
    });
    // Made after the commands: set_entity_command calls update_actions while application_ is still
    // null, which is why the enable tests and update_title check for it.
    application_ = std::make_unique<TModelApplication>();
    RefreshModelForm();
    update_actions();
    // While the model has unsaved changes a copy is kept, and one left by a crash is offered.
    recovery_timer_ = new QTimer(this);
    // Minutes to milliseconds: 5 minutes gives 300000 ms.
    recovery_timer_->setInterval(velmora::app::recovery_interval_minutes() * 60 * 1000);
    connect(recovery_timer_, &QTimer::timeout, this, guarded([this] { WriteRecoveryCopy(); }));
    recovery_timer_->start();
    // Only after application_ exists, since a restored copy replaces it through start_unnamed.
    guarded([this] { OfferRecovery(); })();
    // With nothing stored yet the array is empty, restoreGeometry fails and the 788 × 571 size
    // stays.
    restoreGeometry(user_settings()->value(QStringLiteral("window/geometry")).toByteArray());
}

void TMainForm::WriteRecoveryCopy() {
    const QString copy = velmora::app::recovery_copy_path();
    // A copy is kept only while there are unsaved changes; once the model is unmodified, the copy
    // from an earlier tick is deleted.
    if (application_->IsModified()) application_->WriteCopy(copy);
    else QFile::remove(copy);
}

void TMainForm::OfferRecovery() {
    const QStringList left = velmora::app::abandoned_recovery_copies();
    if (left.isEmpty()) return;
    // The newest copy is the work of the last program that ended without saving.
    if (user_dialogs().ask_yes_no(this, tr("上次 Velmora 意外结束时留下了未保存的模型。\n恢复它吗?"), tr("恢复"))) {
        // Loaded as an unnamed model, so saving it asks for a name instead of writing over the
        // copy.
        start_unnamed(left.back());
        application_->MarkUnsaved();
    }
    // Every copy is deleted whether restored or declined, so none is offered twice; if restoring
    // throws, this line is not reached and the copies stay.
    for (const QString& copy : left) QFile::remove(copy);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // Unsaved changes are asked about first; a cancelled question or a failed save keeps the
    // window open with its model.
    bool may_close = false;
    guarded([this, &may_close] { may_close = may_leave_model(); })();
    if (!may_close) {
        event->ignore();
        return;
    }
    // Reached only for an accepted close: the geometry is stored and the recovery copy goes, since
    // the model was saved or its changes discarded.
    user_settings()->setValue(QStringLiteral("window/geometry"), saveGeometry());
    QFile::remove(velmora::app::recovery_copy_path());
    QMainWindow::closeEvent(event);
}

TMainForm::~TMainForm() {
    // The forms go before the application object they point to.
    delete browser_;
    browser_ = nullptr;
    application_.reset();
}

void TMainForm::create_actions() {
    // One row per action: the member that receives it, its object name, its untranslated caption,
    // shortcut, toolbar image index or -1 for none, and its handler or nullptr for actions wired
    // separately below.
    struct ActionRow {
        QAction* TMainForm::*member;
        const char* name;
        const char* caption;
        QKeySequence shortcut;
        int image;
        void (TMainForm::*execute)();
    };
    const ActionRow rows[] = {
        {&TMainForm::actNew, "actNew", QT_TR_NOOP("新建"), {}, 0, &TMainForm::actNewExecute},
        {&TMainForm::actOpen, "actOpen", QT_TR_NOOP("打开"), {}, 4, &TMainForm::actOpenExecute},
        {&TMainForm::actSave, "actSave", QT_TR_NOOP("保存"), QKeySequence(Qt::CTRL | Qt::Key_S), 5, &TMainForm::actSaveExecute},
        {&TMainForm::actSaveas, "actSaveas", QT_TR_NOOP("另存为"), {}, -1, &TMainForm::actSaveasExecute},
        {&TMainForm::actClose, "actClose", QT_TR_NOOP("退出(X)"), {}, -1, nullptr},
        {&TMainForm::actReserveEngineer, "actReserveEngineer", QT_TR_NOOP("反向工程"), {}, 2, nullptr},
        {&TMainForm::actModelDiagram, "actModelDiagram", QT_TR_NOOP("模型设计"), {}, 6, nullptr},
        {&TMainForm::actEditTemplate, "actEditTemplate", QT_TR_NOOP("模板编辑"), {}, 1, nullptr},
        {&TMainForm::actModelMap, "actModelMap", QT_TR_NOOP("模型映射"), {}, 3, nullptr},
        {&TMainForm::actHelp, "actHelp", QT_TR_NOOP("帮助主题"), QKeySequence(Qt::Key_F1), -1, &TMainForm::actHelpExecute},
        {&TMainForm::actHome, "actHome", QT_TR_NOOP("主页"), {}, -1, &TMainForm::actHomeExecute},
        {&TMainForm::actGetStart, "actGetStart", QT_TR_NOOP("开始使用"), {}, -1, &TMainForm::actGetStartExecute},
        {&TMainForm::actAbout, "actAbout", QT_TR_NOOP("关于..."), {}, -1, &TMainForm::actAboutExecute},
    };
    for (const ActionRow& s : rows) {
        QAction* action = add_command(this, s.name, tr(s.caption), s.shortcut, s.execute);
        if (s.image >= 0) action->setIcon(large_icon(s.image));
        this->*s.member = action;
    }
    connect(actClose, &QAction::triggered, this, &QWidget::close);
    // Commands on one entity: enabled while an editor has an entity of their kind focused,
    // and only once their part of the program is there.
    const std::pair<QAction*, TObjectType> kinds[] = {{actReserveEngineer, dot_SysModel},
                                                      {actModelDiagram, dot_SysModel},
                                                      {actEditTemplate, dot_SysTemplate},
                                                      {actModelMap, dot_SysStrategyGrp}};
    for (const auto& [action, kind] : kinds) {
        // Each command starts without a body; set_entity_command fills it in.
        kind_commands_.push_back({action, kind, nullptr});
        // The lambdas capture an index, not a reference, because a later push_back may move the
        // vector's elements.
        const std::size_t index = kind_commands_.size() - 1;
        updates_->add(action, [this, index] {
            const KindCommand& c = kind_commands_[index];
            // Enabled only with a body, a model application, a current object, and that object's
            // type equal to the command's kind.
            return c.run && application_ && application_->CurrentObject && application_->CurrentType == c.kind;
        });
        connect(action, &QAction::triggered, this, guarded([this, index] {
                    const KindCommand& c = kind_commands_[index];
                    if (c.run && application_->CurrentObject) c.run(*this, application_->CurrentObject);
                }));
    }
}

void TMainForm::set_entity_command(QAction* action, EntityCommand command) {
    // Every row with this action gets the command; an action never added in create_actions is
    // ignored silently.
    for (KindCommand& c : kind_commands_)
        if (c.action == action) c.run = std::move(command);
    update_actions();
}

void TMainForm::build_menus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("barMainMenu"));
    QMenu* file = bar->addMenu(tr("文件"));
    file->addAction(actNew);
    file->addAction(actOpen);
    mnuRecentFiles = file->addMenu(tr("最近打开的文件"));
    mnuRecentFiles->setObjectName(QStringLiteral("mnuRecentFiles"));
    file->addSeparator();
    file->addAction(actSave);
    file->addAction(actSaveas);
    file->addSeparator();
    file->addAction(actClose);
    QMenu* project = bar->addMenu(tr("工程"));
    // The same QAction objects go in the menu and the toolbar, so their enabled states and
    // handlers are shared.
    for (QAction* a : {actReserveEngineer, actModelDiagram, actEditTemplate, actModelMap}) project->addAction(a);
    QMenu* help = bar->addMenu(tr("帮助"));
    for (QAction* a : {actHelp, actHome, actGetStart, actAbout}) help->addAction(a);

    barURL = addToolBar(tr("功能"));
    barURL->setObjectName(QStringLiteral("barURL"));
    barURL->setIconSize(QSize(32, 32));
    barURL->setMovable(false);
    barURL->setFloatable(false);
    // With its toggle action disabled, the toolbar cannot be hidden from the window's context
    // menu, nor moved or floated.
    barURL->toggleViewAction()->setEnabled(false);
    for (QAction* a : {actNew, actOpen, actSave}) barURL->addAction(a);
    barURL->addSeparator();
    for (QAction* a : {actReserveEngineer, actModelDiagram, actEditTemplate, actModelMap}) barURL->addAction(a);
}

void TMainForm::update_actions() { updates_->update_now(); }

void TMainForm::update_title() {
    if (!application_) return;
    const QString name = application_->FileName.isEmpty() ? tr("未命名") : QFileInfo(application_->FileName).fileName();
    setWindowTitle(QStringLiteral("%1[*] - Velmora").arg(name));
    // Comparing costs a write of the model to memory: at most every second, and on large
    // models no more than a twentieth of the time.
    if (title_checked_.isValid() && title_checked_.elapsed() < next_title_check_ms_) return;
    QElapsedTimer took;
    took.start();
    setWindowModified(application_->IsModified());
    // The next interval is twenty times what the check took, at least a second: a 200 ms check
    // waits 4000 ms.
    next_title_check_ms_ = std::max<qint64>(1000, took.elapsed() * 20);
    title_checked_.start();
}

void TMainForm::RefreshModelForm() { browser_->SetApplication(application_.get()); }

void TMainForm::BuildRecentFilesMenu() {
    mnuRecentFiles->clear();
    const QStringList& paths = recent_files().paths();
    // Walks the list backwards, so its last path is the menu's first entry.
    for (qsizetype i = paths.size() - 1; i >= 0; --i) {
        const QString path = paths[i];
        // Doubled ampersands show literally instead of marking a shortcut: A&B.vmd is written
        // A&&B.vmd.
        QAction* entry = mnuRecentFiles->addAction(QString(path).replace(QLatin1Char('&'), QStringLiteral("&&")));
        entry->setStatusTip(path);
        entry->setData(path);
        connect(entry, &QAction::triggered, this, guarded([this, path] {
                    if (may_leave_model()) OpenModelFile(path);
                }));
    }
}

void TMainForm::OpenModelFile(const QString& given) {
    const QFileInfo file(given);
    // A missing file, such as a stale recent entry or command-line path, is ignored without a
    // message.
    if (!file.exists()) return;
    const QString path = file.absoluteFilePath();
    if (!file.isFile()) throw velmora::com::ComError(E_FAIL, (tr("不是普通文件: ") + path).toStdString());
    // No question when this application already holds the file's lock; otherwise a reported holder
    // is shown, and No cancels the open.
    if (!application_->HoldsOpenLock(path))
        if (const auto holder = velmora::files::model_lock_holder(path.toStdString()))
            if (!user_dialogs().ask_yes_no(this,
                                           tr("模型文件已被另一个 Velmora 打开:\n%1\n(%2)\n\n仍然打开吗?")
                                               .arg(path, QString::fromStdString(*holder)),
                                           tr("打开提示")))
                return;
    // Loads into the current application object without asking about unsaved changes; the menu
    // commands ask first through may_leave_model.
    application_->LoadFromFile(path);
    application_->SetFileName(path);
    RefreshModelForm();
    BuildRecentFilesMenu();
}

bool TMainForm::may_leave_model() {
    // Pending grid edits are committed first so that IsModified counts them.
    commit_edits();
    if (!application_->IsModified()) return true;
    switch (user_dialogs().ask_save_changes(this, tr("保存对模型的修改吗?"), tr("Velmora"))) {
    case velmora::app::SaveChoice::Discard: return true;
    case velmora::app::SaveChoice::Cancel: return false;
    case velmora::app::SaveChoice::Save: break;
    }
    // A failing save throws and stops the flow; a cancelled name leaves the model changed.
    actSaveExecute();
    return !application_->IsModified();
}

void TMainForm::actNewExecute() {
    if (!may_leave_model()) return;
    const QString starter = QDir(data_dir()).absoluteFilePath(QStringLiteral("Starter.vmd"));
    // A missing starter model only warns on standard error; the new model then starts empty.
    if (!QFileInfo::exists(starter))
        std::fprintf(stderr, "velmora: %s\n", qPrintable(tr("找不到初始模型 %1,新建的模型是空的").arg(starter)));
    start_unnamed(QFileInfo::exists(starter) ? starter : QString());
}

void TMainForm::start_unnamed(const QString& content) {
    // The new object is made, filled and bound first; the old one goes only once nothing
    // points to it any more, so a failure leaves the old model in place.
    auto fresh = std::make_unique<TModelApplication>();
    if (!content.isEmpty()) fresh->LoadFromFile(content);
    try {
        // If binding the new model fails, the browser is bound back to the old one before the
        // error goes on.
        browser_->SetApplication(fresh.get());
    } catch (...) {
        browser_->SetApplication(application_.get());
        throw;
    }
    // After the swap, fresh holds the old model, which is freed when this function returns.
    std::swap(application_, fresh);
    update_actions();
}

void TMainForm::commit_edits() {
    // Every TreeListGrid under the window, including those of embedded editors, commits its edit
    // in progress.
    for (auto* grid : findChildren<velmora::widgets::TreeListGrid*>()) grid->commit_edit();
}

void TMainForm::actOpenExecute() {
    if (!may_leave_model()) return;
    const QString path = user_dialogs().choose_open_file(this, model_filter(), QStringLiteral("Model"));
    if (!path.isEmpty()) OpenModelFile(path);
}

QString TMainForm::ask_save_name() {
    const QString path =
        user_dialogs().choose_save_file(this, model_filter(), QStringLiteral("vmd"), QStringLiteral("Model"));
    // Empty when the file dialog gives no name or the user declines to overwrite an existing file.
    if (path.isEmpty()) return {};
    if (QFileInfo::exists(path) &&
        !user_dialogs().ask_yes_no(this, tr("文件已经存在,你确定替换该文件吗?"),
                                   tr("覆盖提示")))
        return {};
    return path;
}

void TMainForm::actSaveExecute() {
    commit_edits();
    if (!application_->FileName.isEmpty()) {
        application_->SaveToFile(application_->FileName);
        // The recovery copy goes only after the save has returned, so a throwing save keeps it.
        QFile::remove(velmora::app::recovery_copy_path());
        return;
    }
    const QString path = ask_save_name();
    if (path.isEmpty()) return;
    application_->SaveToFile(path);
    QFile::remove(velmora::app::recovery_copy_path());
    // The name is set only after a successful save, so a failing save leaves the model unnamed.
    application_->SetFileName(path);
    BuildRecentFilesMenu();
}

void TMainForm::actSaveasExecute() {
    commit_edits();
    const QString path = ask_save_name();
    // Writes to the chosen file only: FileName, the recovery copy and the recent menu stay as
    // before.
    if (!path.isEmpty()) application_->SaveToFile(path);
}

void TMainForm::actHelpExecute() {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QDir(data_dir()).absoluteFilePath(QStringLiteral("help/index.html"))));
}

void TMainForm::actHomeExecute() {
    const QSettings config(config_file(), QSettings::IniFormat);
    // Online/Home from Config.ini, or kDefaultHomePage when the key is absent.
    const QVariant home = config.value(QStringLiteral("Online/Home"), QString::fromLatin1(kDefaultHomePage));
    // An unquoted value with commas reads as a list of its parts.
    QDesktopServices::openUrl(QUrl(home.typeId() == QMetaType::QStringList ? home.toStringList().join(QLatin1Char(','))
                                                                          : home.toString()));
}

void TMainForm::actGetStartExecute() {
    // The example opens as a new, unnamed model, so that saving asks for a name and never
    // writes over the example.
    const QString example = QDir(data_dir()).absoluteFilePath(QStringLiteral("Example.vmd"));
    // The existence test runs first, so nobody is asked to save changes when there is no example
    // to open.
    if (QFileInfo::exists(example) && may_leave_model()) start_unnamed(example);
}

void TMainForm::actAboutExecute() {
    user_dialogs().show_about(nullptr, QStringLiteral("Velmora 0.1 Beta"), QStringLiteral("Velmora Studio"));
}

}  // namespace velmora::shell
