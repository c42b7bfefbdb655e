// velmora [MODEL.vmd]: the program. Registers its components when needed, reads the recent
// files, shows the main window (opening the model file given), and writes the recent files
// when the window has closed.
#include <cstdio>

#include "app/application_events.h"
#include "app/command_guard.h"
#include "app/recent_files.h"
#include "app/window/main_form.h"
#include "app/window/start_up.h"

int main(int argc, char** argv) {
    velmora::app::TApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setApplicationVersion(QStringLiteral("0.1"));
    QApplication::setDesktopFileName(QStringLiteral("velmora"));
    try {
        velmora::app::register_components(QApplication::applicationDirPath());
    } catch (const std::exception& error) {
        velmora::app::ApplicationEventsException(error);
        return 1;
    }
    velmora::app::guarded([] { velmora::app::recent_files().load(velmora::app::recent_files_path()); })();

    int result = 0;
    {
        velmora::app::TMainForm window;
        window.show();
        const QStringList arguments = QApplication::arguments();
        if (arguments.size() > 1) {
            const QString path = arguments.at(1);
            velmora::app::guarded([&window, path] { window.OpenModelFile(path); })();
        }
        result = QApplication::exec();
    }
    velmora::app::guarded([] { velmora::app::recent_files().save(velmora::app::recent_files_path()); })();
    return result;
}
