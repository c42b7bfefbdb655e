#include "app/printers.h"

#include <QElapsedTimer>
#include <QPrintDialog>
#include <QPrinterInfo>

namespace velmora::app {

namespace {

class MachinePrinters final : public Printers {
public:
    // Asked of the print system at most every few seconds: the commands' rules ask whenever the
    // program idles, and each answer may cost a round trip to the print server.
    QStringList installed() const override {
        if (!asked_.isValid() || asked_.hasExpired(kFreshMs)) {
            names_ = QPrinterInfo::availablePrinterNames();
            asked_.start();
        }
        return names_;
    }
    bool set_up(QWidget* parent, QPrinter& printer) override {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }

private:
    static constexpr qint64 kFreshMs = 5000;
    mutable QElapsedTimer asked_;
    mutable QStringList names_;
};

Printers* replaced = nullptr;

}  // namespace

Printers& printers() {
    static MachinePrinters machine;
    return replaced ? *replaced : machine;
}

void set_printers(Printers* replacement) { replaced = replacement; }

}  // namespace velmora::app
