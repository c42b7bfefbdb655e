// velmora [MODEL.vmd]: the program. Registers its components when needed, reads the recent
// files, shows the main window (opening the model file given), and once the window has
// closed writes the recent files, then lets the window go.
#include <cstdio>
#include <memory>

#include "app/application_events.h"
#include "app/command_guard.h"
#include "app/recent_files.h"
#include "shell/main_form.h"
#include "components/shipped/shipped_servers.h"

int main(int argc, char** argv) {
    velmora::app::TApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setApplicationVersion(QStringLiteral("0.1"));
    QApplication::setDesktopFileName(QStringLiteral("velmora"));
    std::unique_ptr<velmora::shell::TMainForm> window;
    try {
        velmora::components::register_shipped_servers(QApplication::applicationDirPath().toStdString());
        velmora::app::guarded([] { velmora::app::recent_files().load(velmora::app::recent_files_path()); })();
        window = std::make_unique<velmora::shell::TMainForm>();
    } catch (const std::exception& error) {
        // Without the data store no command could work.
        velmora::app::ApplicationEventsException(error);
        return 1;
    }
    window->show();
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) {
        const QString path = arguments.at(1);
        velmora::app::guarded([&window, path] { window->OpenModelFile(path); })();
    }
    const int result = QApplication::exec();
    velmora::app::guarded([] { velmora::app::recent_files().save(velmora::app::recent_files_path()); })();
    window.reset();
    return result;
}
