/*
 * Names this process's recovery copy after its process id and finds the copies whose processes
 * have ended, all in a "recovery" folder under the settings folder; the interval between copies
 * comes from the user's settings.
 */
#include "app/recovery_copies.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <QDir>
#include <QFileInfo>

#include "app/paths.h"
#include "app/user_settings.h"

namespace velmora::app {

namespace {

const QString kPrefix = QStringLiteral("recovery-");
const QString kSuffix = QStringLiteral(".vmd");

QDir recovery_folder() { return QDir(settings_dir() + QStringLiteral("/recovery")); }

// Signal 0 only tests the process: EPERM means it exists under another user; a pid of zero or less
// counts as gone.
bool running(qint64 pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

}  // namespace

QString recovery_copy_path() {
    const QDir folder = recovery_folder();
    folder.mkpath(QStringLiteral("."));
    return folder.filePath(kPrefix + QString::number(::getpid()) + kSuffix);
}

QStringList abandoned_recovery_copies() {
    QFileInfoList found = recovery_folder().entryInfoList({kPrefix + QStringLiteral("*") + kSuffix}, QDir::Files, QDir::Time | QDir::Reversed);
    QStringList abandoned;
    for (const QFileInfo& file : found) {
        bool number = false;
        const qint64 pid = file.completeBaseName().mid(kPrefix.size()).toLongLong(&number);
        if (number && pid != ::getpid() && !running(pid)) abandoned.append(file.absoluteFilePath());
    }
    return abandoned;
}

int recovery_interval_minutes() {
    bool number = false;
    const int minutes = user_settings()->value(QStringLiteral("Recovery/Minutes"), 5).toInt(&number);
    // A missing, non-numeric or non-positive setting gives 5, e.g. "0" or "abc".
    return number && minutes > 0 ? minutes : 5;
}

}  // namespace velmora::app
