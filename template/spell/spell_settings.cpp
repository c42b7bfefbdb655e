/*
 * Reads and writes the two per-user INI files through QSettings, each by its fixed name inside the
 * program's settings folder. Loading falls back to the struct's defaults for any missing key.
 * Saving creates the folder first, writes every field, then syncs and reports whether the write
 * succeeded. The auto-correct list is stored as an INI array and falls back to a built-in list
 * only while its file does not exist.
 */
#include "template/spell/spell_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "app/paths.h"

namespace velmora::template_editor {

namespace {

QString settings_file(const QString& name) { return QDir(app::settings_dir()).absoluteFilePath(name); }

bool written(QSettings& settings) {
    // Flushes the pending values now, so status() reports this write rather than one made later
    // when the object is destroyed.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}  // namespace

QString spell_settings_path() { return settings_file(QStringLiteral("SpellCheck.ini")); }
QString auto_correct_path() { return settings_file(QStringLiteral("autoCorrect.ini")); }

SpellSettings load_spell_settings() {
    const QSettings file(spell_settings_path(), QSettings::IniFormat);
    SpellSettings s;
    s.language = file.value(QStringLiteral("Language")).toString();
    // Each flag falls back to its struct default, so a missing file gives checking off with both
    // kinds of words ignored.
    s.enabled = file.value(QStringLiteral("Enabled"), s.enabled).toBool();
    s.ignore_digits = file.value(QStringLiteral("IgnoreWordsWithDigits"), s.ignore_digits).toBool();
    s.ignore_upper_case = file.value(QStringLiteral("IgnoreUpperCaseWords"), s.ignore_upper_case).toBool();
    s.user_words = file.value(QStringLiteral("UserWords")).toStringList();
    return s;
}

bool save_spell_settings(const SpellSettings& s) {
    // Creates the settings folder first, so the file can be written on first use.
    QDir().mkpath(QFileInfo(spell_settings_path()).absolutePath());
    QSettings file(spell_settings_path(), QSettings::IniFormat);
    file.setValue(QStringLiteral("Language"), s.language);
    file.setValue(QStringLiteral("Enabled"), s.enabled);
    file.setValue(QStringLiteral("IgnoreWordsWithDigits"), s.ignore_digits);
    file.setValue(QStringLiteral("IgnoreUpperCaseWords"), s.ignore_upper_case);
    file.setValue(QStringLiteral("UserWords"), s.user_words);
    return written(file);
}

Replacements default_replacements() {
    return {{QStringLiteral("teh"), QStringLiteral("the")},         {QStringLiteral("adn"), QStringLiteral("and")},
            {QStringLiteral("recieve"), QStringLiteral("receive")}, {QStringLiteral("seperate"), QStringLiteral("separate")},
            {QStringLiteral("occured"), QStringLiteral("occurred")}, {QStringLiteral("untill"), QStringLiteral("until")}};
}

Replacements load_replacements() {
    // Only a missing file brings the defaults back. A file saved with an empty list loads as
    // empty, so a user who removed every entry does not get them again.
    if (!QFileInfo::exists(auto_correct_path())) return default_replacements();
    QSettings file(auto_correct_path(), QSettings::IniFormat);
    Replacements list;
    const int count = file.beginReadArray(QStringLiteral("Replacements"));
    for (int i = 0; i < count; ++i) {
        file.setArrayIndex(i);
        const QString from = file.value(QStringLiteral("Word")).toString();
        // Entries without a word are skipped; an empty replacement is kept as read.
        if (!from.isEmpty()) list.append({from, file.value(QStringLiteral("Replacement")).toString()});
    }
    file.endArray();
    return list;
}

bool save_replacements(const Replacements& replacements) {
    QDir().mkpath(QFileInfo(auto_correct_path()).absolutePath());
    QSettings file(auto_correct_path(), QSettings::IniFormat);
    // Clears the old array first, so a shorter list leaves none of a longer list's entries behind.
    file.remove(QStringLiteral("Replacements"));
    file.beginWriteArray(QStringLiteral("Replacements"), static_cast<int>(replacements.size()));
    for (int i = 0; i < replacements.size(); ++i) {
        file.setArrayIndex(i);
        file.setValue(QStringLiteral("Word"), replacements[i].from);
        file.setValue(QStringLiteral("Replacement"), replacements[i].to);
    }
    file.endArray();
    return written(file);
}

}  // namespace velmora::template_editor
