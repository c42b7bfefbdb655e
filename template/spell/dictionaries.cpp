/*
 * Builds the list of installed Hunspell dictionaries by listing the ".dic" files in each search
 * folder and keeping only those with a readable ".aff" file of the same base name beside them.
 * Folders are walked in the order dictionary_folders() gives, so the first folder that holds a
 * language supplies it. The result is sorted by language, and available_languages() only takes the
 * names from it.
 */
#include "template/spell/dictionaries.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>

namespace velmora::template_editor {

QStringList dictionary_folders() {
    QString data_home = qEnvironmentVariable("XDG_DATA_HOME");
    // An unset or empty XDG_DATA_HOME falls back to ~/.local/share.
    if (data_home.isEmpty()) data_home = QDir::home().absoluteFilePath(QStringLiteral(".local/share"));
    return {QDir(data_home).absoluteFilePath(QStringLiteral("hunspell")), QStringLiteral("/usr/share/hunspell"),
            QStringLiteral("/usr/share/myspell/dicts")};
}

QList<Dictionary> installed_dictionaries() {
    QList<Dictionary> found;
    for (const QString& folder : dictionary_folders()) {
        const QDir dir(folder);
        for (const QFileInfo& dic : dir.entryInfoList({QStringLiteral("*.dic")}, QDir::Files | QDir::Readable)) {
            // Hyphenation patterns are ".dic" files too, but without an affix file beside them.
            const QString language = dic.completeBaseName();
            const QFileInfo aff(dir.absoluteFilePath(language + QStringLiteral(".aff")));
            if (!aff.isFile() || !aff.isReadable()) continue;
            // A language already found in an earlier folder is skipped, so the user's own copy
            // wins over the system's.
            const bool known = std::any_of(found.cbegin(), found.cend(),
                                           [&](const Dictionary& d) { return d.language == language; });
            if (!known) found.append({language, aff.absoluteFilePath(), dic.absoluteFilePath()});
        }
    }
    std::sort(found.begin(), found.end(),
              [](const Dictionary& a, const Dictionary& b) { return a.language < b.language; });
    return found;
}

QStringList available_languages() {
    QStringList languages;
    for (const Dictionary& d : installed_dictionaries()) languages.append(d.language);
    return languages;
}

}  // namespace velmora::template_editor
