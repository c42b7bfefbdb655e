// The Hunspell dictionaries installed for the user: a language's ".aff" and ".dic" files side by
// side in $XDG_DATA_HOME/hunspell (~/.local/share/hunspell), /usr/share/hunspell or
// /usr/share/myspell/dicts. A language found in several folders is taken from the first.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace velmora::template_editor {

struct Dictionary {
    QString language;  // the files' base name, e.g. "en_US"
    QString aff_path;
    QString dic_path;
};

// The folders searched, the user's own first.
QStringList dictionary_folders();

// Every installed dictionary, ordered by language.
QList<Dictionary> installed_dictionaries();

// The languages of installed_dictionaries().
QStringList available_languages();

}  // namespace velmora::template_editor
