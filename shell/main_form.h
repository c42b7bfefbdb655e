// The main window: menu, toolbar and status bar around the model browser, the file
// commands, the commands that work on the focused entity, and help.
#pragma once

#include <functional>
#include <memory>

#include <QElapsedTimer>
#include <QMainWindow>

class QTimer;

#include "app/model_application.h"
#include "shell/model_browser.h"

class QAction;
class QMenu;
class QToolBar;

namespace velmora::diagram {
class TModelDiagramForm;
}
namespace velmora::template_editor {
class TTEForm;
}

namespace velmora::shell {

using velmora::app::Entity;
using velmora::app::TModelApplication;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // The one way a model file is opened; a path with nothing behind it does nothing, one
    // with a special file behind it (a FIFO, a device, a folder) is an error.
    void OpenModelFile(const QString& path);
    // The recovery copy of a changed model is written (or, unchanged, removed); one left by a
    // program that ended without saving is offered as an unnamed model at start.
    void WriteRecoveryCopy();
    void OfferRecovery();
    void RefreshModelForm();
    void BuildRecentFilesMenu();

    // What a command on the focused entity does once its part of the program exists; a
    // command without one stays disabled.
    using EntityCommand = std::function<void(TMainForm& window, const Entity& entity)>;
    void set_entity_command(QAction* action, EntityCommand command);

    TModelApplication* application() const { return application_.get(); }
    TModelForm* model_form() const { return browser_; }
    // The model diagram, made once and shown in the browser's client panel by "模型设计".
    velmora::diagram::TModelDiagramForm* diagram_form() const { return diagram_; }
    velmora::template_editor::TTEForm* template_form() const { return template_editor_; }
    void update_actions();

    QMenu* mnuRecentFiles = nullptr;
    QToolBar* barURL = nullptr;
    QAction* actNew = nullptr;
    QAction* actOpen = nullptr;
    QAction* actSave = nullptr;
    QAction* actSaveas = nullptr;
    QAction* actClose = nullptr;
    QAction* actReserveEngineer = nullptr;
    QAction* actModelDiagram = nullptr;
    QAction* actEditTemplate = nullptr;
    QAction* actModelMap = nullptr;
    QAction* actHelp = nullptr;
    QAction* actHome = nullptr;
    QAction* actGetStart = nullptr;
    QAction* actAbout = nullptr;

protected:
    // Remembers the window's place and size for the next session.
    void closeEvent(QCloseEvent* event) override;

private:
    void create_actions();
    void build_menus();
    void actNewExecute();
    void actOpenExecute();
    void actSaveExecute();
    void actSaveasExecute();
    void actHelpExecute();
    void actHomeExecute();
    void actGetStartExecute();
    void actAboutExecute();
    // Makes a new, unnamed model the current one: read from the file content (a model shipped
    // with the program), or empty when content is empty.
    void start_unnamed(const QString& content);
    // Writes what is being typed in any grid cell into its entity, so that saving includes
    // it; the cell stays open for more typing.
    void commit_edits();
    // Before the model is left (New, Open, a recent file, Get Started, closing): when it has
    // unsaved changes, asks whether to save them; false when the user cancels or the save
    // did not happen.
    bool may_leave_model();
    // The file's name (or 未命名) and the modified mark in the title.
    void update_title();
    QElapsedTimer title_checked_;
    QTimer* recovery_timer_ = nullptr;
    qint64 next_title_check_ms_ = 0;
    // The chosen file name, or empty when the user cancels or declines replacing a file.
    QString ask_save_name();

    struct KindCommand {
        QAction* action;
        TObjectType kind;
        EntityCommand run;
    };
    std::vector<KindCommand> kind_commands_;
    std::unique_ptr<TModelApplication> application_;
    TModelForm* browser_ = nullptr;
    velmora::diagram::TModelDiagramForm* diagram_ = nullptr;
    velmora::template_editor::TTEForm* template_editor_ = nullptr;
    velmora::widgets::ActionUpdates* updates_ = nullptr;
};

// The home page opened when "Config.ini" names none.
inline constexpr const char* kDefaultHomePage = "https://velmora.org/";

}  // namespace velmora::shell
