// The spell checker's settings per user, in the program's settings folder ($XDG_CONFIG_HOME/
// velmora): SpellCheck.ini holds the language, whether checking is on, the two kinds of words
// left alone and the words the user added; autoCorrect.ini holds the auto-correct list.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace velmora::template_editor {

struct SpellSettings {
    QString language;  // empty until one is chosen
    // Off until the user asks for it: most of a template is syntax and names, not English.
    bool enabled = false;
    // Template text is full of names such as "utf8", "col2" and "SQL" or "DDL": words with
    // digits and words in capitals are left alone unless the user asks otherwise.
    bool ignore_digits = true;
    bool ignore_upper_case = true;
    QStringList user_words;
    bool operator==(const SpellSettings&) const = default;
};

// A word typed and what it is replaced with.
struct Replacement {
    QString from;
    QString to;
    bool operator==(const Replacement&) const = default;
};
using Replacements = QList<Replacement>;

QString spell_settings_path();
QString auto_correct_path();

SpellSettings load_spell_settings();
// False when the file could not be written.
bool save_spell_settings(const SpellSettings& settings);

// The list of a new user, until autoCorrect.ini is first written: a few common English slips.
Replacements default_replacements();
Replacements load_replacements();
bool save_replacements(const Replacements& replacements);

}  // namespace velmora::template_editor
