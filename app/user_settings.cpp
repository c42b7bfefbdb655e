/*
 * Opens velmora.conf in the settings folder as an INI file, returning a new handle the caller
 * owns.
 */
#include "app/user_settings.h"

#include <QDir>

#include "app/paths.h"

namespace velmora::app {

std::unique_ptr<QSettings> user_settings() {
    return std::make_unique<QSettings>(QDir(settings_dir()).absoluteFilePath(QStringLiteral("velmora.conf")),
                                       QSettings::IniFormat);
}

}  // namespace velmora::app
