// The tests of the forms run inside the program's own application object on the offscreen
// platform.
#include <QTemporaryDir>
#include <QThreadPool>
#include <gtest/gtest.h>

#include "app/application_events.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The forms remember column widths and pane sizes per user: the tests keep theirs apart
    // from the user's running them.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
    velmora::app::TApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Events still queued (deferred deletions, queued calls) are delivered before the
    // application goes, so that nothing they own is left behind.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // Threads Qt started for its own work finish before the application goes.
    QThreadPool::globalInstance()->waitForDone();
    return result;
}
