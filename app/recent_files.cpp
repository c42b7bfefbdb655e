#include "app/recent_files.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "app/paths.h"
#include "platform/com/ansi_text.h"
#include "platform/com/error.h"

namespace velmora::app {

namespace {
[[noreturn]] void fail(const QString& message) { throw velmora::com::ComError(E_FAIL, message.toStdString()); }
}  // namespace

void RecentFiles::record(const QString& path) {
    qsizetype found = -1;
    for (qsizetype i = 0; i < paths_.size() && found < 0; ++i)
        if (paths_[i].compare(path, Qt::CaseInsensitive) == 0) found = i;
    if (found >= 0)
        paths_.removeAt(found);
    else if (paths_.size() > 5)
        paths_.removeFirst();
    paths_.append(path);
}

void RecentFiles::load(const QString& file) {
    paths_.clear();
    QFile f(file);
    if (!f.exists()) return;
    if (!f.open(QIODevice::ReadOnly)) fail(QStringLiteral("Cannot read %1: %2").arg(file, f.errorString()));
    const QByteArray bytes = f.readAll();
    const std::u16string text = velmora::com::from_ansi(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    QString all = QString::fromStdU16String(text);
    if (all.endsWith(QLatin1String("\r\n")))
        all.chop(2);
    else if (all.endsWith(QLatin1Char('\n')))
        all.chop(1);
    if (all.isEmpty()) return;
    for (QString line : all.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        paths_.append(line);
    }
}

void RecentFiles::save(const QString& file) const {
    QDir().mkpath(QFileInfo(file).absolutePath());
    std::u16string text;
    for (const QString& p : paths_) {
        text += p.toStdU16String();
        text += u"\r\n";
    }
    const std::string bytes = velmora::com::to_ansi(text);
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
        !f.commit())
        fail(QStringLiteral("Cannot write %1: %2").arg(file, f.errorString()));
}

RecentFiles& recent_files() {
    static RecentFiles files;
    return files;
}

QString recent_files_path() { return QDir(settings_dir()).absoluteFilePath(QStringLiteral("Recentfiles.dat")); }

}  // namespace velmora::app
