/*
 * Keeps the recent-file list in memory and moves it to and from a text file: record reorders or
 * trims it, load replaces it, and save writes it whole. Read and write failures both surface as a
 * ComError. recent_files() hands out one shared list.
 */
#include "app/recent_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

#include "app/paths.h"
#include "platform/com/ansi_text.h"
#include "platform/com/error.h"
#include "platform/files/file_error.h"
#include "platform/files/regular_file.h"

namespace velmora::app {

namespace {
[[noreturn]] void fail(const QString& message) { throw velmora::com::ComError(E_FAIL, message.toStdString()); }
}  // namespace

void RecentFiles::record(const QString& path) {
    qsizetype found = -1;
    for (qsizetype i = 0; i < paths_.size() && found < 0; ++i)
        if (paths_[i].compare(path, Qt::CaseInsensitive) == 0) found = i;
    // Trace: with six listed, a new path drops the first and is appended, so the list never grows
    // past six; a path already listed is removed and appended again with the new spelling.
    if (found >= 0)
        paths_.removeAt(found);
    else if (paths_.size() > 5)
        paths_.removeFirst();
    paths_.append(path);
}

void RecentFiles::load(const QString& file) {
    paths_.clear();
    std::optional<std::string> bytes;
    try {
        bytes = velmora::files::read_regular_file_if_exists(file.toStdString());
    } catch (const velmora::files::FileError& e) {
        fail(QString::fromUtf8(e.what()));
    }
    if (!bytes) return;
    const std::u16string text = velmora::com::from_ansi(*bytes);
    QString all = QString::fromStdU16String(text);
    // One final line break is dropped so the CR LF after the last path gives no empty entry; the
    // split then accepts LF or CR LF lines, e.g. "a\r\nb\r\n" gives a and b.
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
        fail(QCoreApplication::translate("RecentFiles", "无法写入 %1: %2").arg(file, f.errorString()));
}

RecentFiles& recent_files() {
    static RecentFiles files;
    return files;
}

QString recent_files_path() { return QDir(settings_dir()).absoluteFilePath(QStringLiteral("Recentfiles.dat")); }

}  // namespace velmora::app
