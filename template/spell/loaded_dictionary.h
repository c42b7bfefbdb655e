// One Hunspell dictionary in memory, spoken to in Qt's text: words are converted to and from
// the dictionary's own encoding here.
#pragma once

#include <memory>

#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include "template/spell/dictionaries.h"
#include "template/spell/dictionary_codec.h"

class Hunspell;

namespace velmora::template_editor {

class LoadedDictionary {
public:
    // Nothing when the files cannot be read or their encoding is unknown.
    static std::unique_ptr<LoadedDictionary> open(const Dictionary& dictionary);
    ~LoadedDictionary();

    // A word with a character the dictionary's encoding cannot hold is misspelt.
    bool spell(const QString& word) const;
    QStringList suggest(const QString& word) const;
    // Adds a word for as long as the dictionary is loaded.
    void add(const QString& word);
    // Whether every letter of word is of a script of the dictionary's alphabet (the letters of
    // its affix file's TRY line); true for every word when the file has no TRY line.
    bool covers_script_of(QStringView word) const;

private:
    LoadedDictionary(std::unique_ptr<Hunspell> hunspell, const std::string& encoding);

    std::unique_ptr<Hunspell> hunspell_;
    DictionaryCodec codec_;
    QSet<int> scripts_;
};

}  // namespace velmora::template_editor
