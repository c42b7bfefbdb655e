// The process-wide list of recently used model files, oldest first, and its file
// "Recentfiles.dat": one path per line, CR LF, in the locale's character set.
#pragma once

#include <QStringList>

namespace velmora::app {

class RecentFiles {
public:
    const QStringList& paths() const { return paths_; }
    // Moves a path already listed (ignoring letter case) to the newest place, written the
    // new way; a new path pushes out the oldest once more than five are listed.
    void record(const QString& path);
    void clear() { paths_.clear(); }

    // A missing file gives an empty list; a file that cannot be read is an error.
    void load(const QString& file);
    // Writes the list even when empty, replacing the file.
    void save(const QString& file) const;

private:
    QStringList paths_;
};

RecentFiles& recent_files();
// "Recentfiles.dat" in the user's settings folder.
QString recent_files_path();

}  // namespace velmora::app
