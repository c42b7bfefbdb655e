// The spell checker of the template editor: Hunspell with the dictionary of the chosen language,
// the words the user added, the auto-correct list and the user's options. It reads its
// settings when it is made and writes them whenever one changes (spell_settings.h).
#pragma once

#include <memory>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>

#include "template/spell/spell_settings.h"
#include "template/spell/word_splitter.h"

namespace velmora::template_editor {

class LoadedDictionary;

class SpellChecker : public QObject {
    Q_OBJECT
public:
    // Without a language in the settings, or with one no longer installed, the dictionary of the
    // system's locale is taken if one is installed, else en_US, else the first installed.
    explicit SpellChecker(QObject* parent = nullptr);
    ~SpellChecker() override;

    SpellSettings settings() const { return settings_; }
    // Replaces all settings at once (the options dialog), loading another dictionary if the
    // language changed, and saves them.
    void apply(const SpellSettings& settings);

    QString language() const { return settings_.language; }
    void set_language(const QString& language);
    bool enabled() const { return settings_.enabled; }
    void set_enabled(bool on);
    bool ignore_digits() const { return settings_.ignore_digits; }
    void set_ignore_digits(bool on);
    bool ignore_upper_case() const { return settings_.ignore_upper_case; }
    void set_ignore_upper_case(bool on);

    // Whether the language's dictionary is installed and loaded; without one nothing is marked.
    bool has_dictionary() const;

    // The words of text (split as split_words does) that are misspelt. Left alone: words of
    // one letter or none, words with digits or in capitals when the options say so, and words
    // in a script the dictionary does not use (Chinese beside an English dictionary).
    QList<WordSpan> misspelt_words(QStringView text) const;
    // Whether text has no misspelt word.
    bool is_correct(QStringView text) const;
    // Hunspell's suggestions for a misspelt word.
    QStringList suggestions(const QString& word) const;

    // The words the user added; they are correct from now on, in any language.
    QStringList user_words() const { return settings_.user_words; }
    void add_to_dictionary(const QString& word);

    Replacements replacements() const { return replacements_; }
    void set_replacements(const Replacements& replacements);
    // What word is replaced with as it is typed, or nothing. A capitalised word takes the
    // capitalised replacement of its lower-case form ("Teh" gives "The").
    QString replacement_for(const QString& word) const;

signals:
    // The outcome of checking may differ: options, language or user words changed.
    void changed();

private:
    // One setting changed, the others kept, and applied as the dialog applies them all.
    template <class T>
    void change(T SpellSettings::*setting, const T& value) {
        SpellSettings s = settings_;
        s.*setting = value;
        apply(s);
    }
    void load_dictionary();
    bool is_word_correct(QStringView word) const;
    void save_settings() const;

    SpellSettings settings_;
    Replacements replacements_;
    std::unique_ptr<LoadedDictionary> dictionary_;
};

}  // namespace velmora::template_editor
