#include "app/printers.h"

#include <QPrintDialog>
#include <QPrinterInfo>

namespace velmora::app {

namespace {

class MachinePrinters final : public Printers {
public:
    QStringList installed() const override { return QPrinterInfo::availablePrinterNames(); }
    bool set_up(QWidget* parent, QPrinter& printer) override {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }
};

Printers* replaced = nullptr;

}  // namespace

Printers& printers() {
    static MachinePrinters machine;
    return replaced ? *replaced : machine;
}

void set_printers(Printers* replacement) { replaced = replacement; }

}  // namespace velmora::app
