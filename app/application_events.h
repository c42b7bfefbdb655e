// The program's QApplication: an error that escapes a command reaches notify, which shows
// its description in a message box captioned "错误" and writes it to standard error. The
// command has stopped at its failing step; the program goes on.
#pragma once

#include <exception>

#include <QApplication>

namespace velmora::app {

class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows and logs an error that ended a command.
void ApplicationEventsException(const std::exception& error);

}  // namespace velmora::app
