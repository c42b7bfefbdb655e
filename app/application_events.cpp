/*
 * Turns any std::exception that escapes event delivery into a message on standard error and an
 * error box, so the event loop goes on. The constructor installs the program's translations.
 */
#include "app/application_events.h"

#include <cstdio>

#include "app/translations.h"
#include "app/user_dialogs.h"
#include "platform/com/error.h"

namespace velmora::app {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) { install_translations(*this); }

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ApplicationEventsException(error);
        // Returning false reports the event as not handled; the event loop keeps running.
        return false;
    }
}

void ApplicationEventsException(const std::exception& error) {
    const QString text = QString::fromUtf8(error.what());
    std::fprintf(stderr, "velmora: %s\n", error.what());
    user_dialogs().show_error(QApplication::activeWindow(), text, QCoreApplication::translate("TApplication", "错误"));
}

}  // namespace velmora::app
