#include "app/dialogs/select_directory.h"

#include <QFileDialog>
#include <QDir>

namespace velmora::app {

bool SelectDirectory(const QString& caption, const QString& root, QString& folder, QWidget* parent) {
    folder.clear();
    QFileDialog dialog(parent, caption, root);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // Qt's own dialog speaks the program's language (a desktop's dialog speaks the desktop's)
    // and reports navigation, which keeps the user inside the root's subtree.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!root.isEmpty()) {
        const QString base = QDir(root).absolutePath();
        QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog, [&dialog, base](const QString& dir) {
            const QString d = QDir(dir).absolutePath();
            if (d != base && !d.startsWith(base + QLatin1Char('/'))) dialog.setDirectory(base);
        });
    }
    if (dialog.exec() != QDialog::Accepted) return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return false;
    folder = chosen.front();
    return true;
}

}  // namespace velmora::app
