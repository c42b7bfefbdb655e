/*
 * Resolves the data and settings directories from environment variables, with fallbacks.
 */
#include "app/paths.h"

#include <QCoreApplication>
#include <QDir>

namespace velmora::app {

QString data_dir() {
    // Otherwise data lives in ../share/velmora, relative to the executable's directory.
    const QString overridden = qEnvironmentVariable("VELMORA_DATA_DIR");
    if (!overridden.isEmpty()) return overridden;
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../share/velmora"));
}

QString settings_dir() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An unset or empty XDG_CONFIG_HOME falls back to ~/.config.
    if (base.isEmpty()) base = QDir::home().absoluteFilePath(QStringLiteral(".config"));
    return QDir(base).absoluteFilePath(QStringLiteral("velmora"));
}

}  // namespace velmora::app
