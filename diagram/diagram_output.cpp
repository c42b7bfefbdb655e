// The graph on paper and in picture files.
#include <stdexcept>

#include <QDir>
#include <QFileInfo>
#include <QPrinter>

#include "app/printers.h"
#include "app/user_dialogs.h"
#include "diagram/model_diagram_form.h"
#include "platform/graph/graph_pictures.h"

namespace velmora::diagram {

namespace {
// Kept clear on every side of the printed page, in printer pixels.
constexpr int kPrintMargin = 50;
const char kExportCaption[] = "Export As Metafile";
const char kPictureFilter[] =
    "Enhanced Metafiles (*.emf);;Scalable Vector Graphics (*.svg);;PNG Images (*.png);;PDF Documents (*.pdf)";
}  // namespace

void TModelDiagramForm::FilePrintExecute() {
    QPrinter printer(QPrinter::HighResolution);
    if (!velmora::app::printers().set_up(this, printer)) return;
    if (!velmora::graph::print_graph(*graph_, printer, kPrintMargin))
        throw std::runtime_error("The printer " + printer.printerName().toStdString() + " could not start printing.");
}

void TModelDiagramForm::FileExportExecute() {
    // The last picture's name with the metafile extension; before the first one the model's
    // name, so the proposed file is not a hidden ".emf".
    QString base = QFileInfo(GraphFileName).completeBaseName();
    if (base.isEmpty() && diagram_model_)
        base = velmora::app::kind_access(dot_SysModel).property(QStringLiteral("SysModelName")).read(diagram_model_.get()).toString();
    const QString name = base + QStringLiteral(".emf");
    const QString initial = GraphFileName.isEmpty() ? name : QFileInfo(GraphFileName).dir().filePath(name);
    auto& dialogs = velmora::app::user_dialogs();
    const QString caption = QString::fromLatin1(kExportCaption);
    const QString path = dialogs.choose_save_file(this, QString::fromLatin1(kPictureFilter), QStringLiteral("emf"), initial, caption);
    if (path.isEmpty()) return;
    if (QFileInfo::exists(path) &&
        !dialogs.ask_yes_no(this, QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName()),
                            caption))
        return;
    velmora::graph::export_graph(*graph_, path);
    GraphFileName = path;
}

}  // namespace velmora::diagram
