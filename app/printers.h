// The one seam through which the program reaches this machine's printers: the installed ones
// and the printer set-up dialog. Tests put their own in.
#pragma once

#include <QStringList>

class QPrinter;
class QWidget;

namespace velmora::app {

class Printers {
public:
    virtual ~Printers() = default;
    virtual QStringList installed() const = 0;
    // The set-up dialog on printer: true when the user confirmed it.
    virtual bool set_up(QWidget* parent, QPrinter& printer) = 0;
};

Printers& printers();
// Replaces the machine's printers (null restores them); the caller keeps ownership.
void set_printers(Printers* replacement);

}  // namespace velmora::app
