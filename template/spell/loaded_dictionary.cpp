/*
 * Loads a Hunspell instance from a dictionary's two files, makes a codec for the encoding Hunspell
 * reports, and records the scripts of the letters on the affix file's TRY line. Every query first
 * encodes the QString into the dictionary's bytes. A word the encoding cannot hold counts as
 * misspelt, gets no suggestions and is not added. covers_script_of lets callers skip words written
 * in an alphabet the dictionary does not use.
 */
#include "template/spell/loaded_dictionary.h"

#include <hunspell.hxx>

#include <QFile>
#include <QFileInfo>

namespace velmora::template_editor {

namespace {

// The TRY line of an affix file: the letters Hunspell tries when it makes suggestions, in
// the dictionary's encoding.
std::string try_letters(const QString& aff_path) {
    QFile file(aff_path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        // TRY must be followed by a space or tab, so a longer keyword that begins with TRY does
        // not match. The value is kept as raw bytes in the dictionary's encoding.
        if (line.startsWith("TRY") && line.size() > 3 && (line[3] == ' ' || line[3] == '\t'))
            return line.mid(4).trimmed().toStdString();
    }
    return {};
}

QSet<int> scripts_of(const QString& letters) {
    QSet<int> scripts;
    for (const char32_t c : letters.toUcs4())
        if (QChar::isLetter(c)) scripts.insert(QChar::script(c));
    return scripts;
}

}  // namespace

LoadedDictionary::LoadedDictionary(std::unique_ptr<Hunspell> hunspell, const std::string& encoding)
    : hunspell_(std::move(hunspell)), codec_(encoding) {}

LoadedDictionary::~LoadedDictionary() = default;

std::unique_ptr<LoadedDictionary> LoadedDictionary::open(const Dictionary& dictionary) {
    // Both files are checked before Hunspell is given the paths, encoded for the file system by
    // encodeName.
    if (!QFileInfo(dictionary.aff_path).isReadable() || !QFileInfo(dictionary.dic_path).isReadable()) return nullptr;
    auto hunspell = std::make_unique<Hunspell>(QFile::encodeName(dictionary.aff_path).constData(),
                                               QFile::encodeName(dictionary.dic_path).constData());
    const std::string encoding = hunspell->get_dict_encoding();
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<LoadedDictionary> loaded(new LoadedDictionary(std::move(hunspell), encoding));
    if (!loaded->codec_.is_valid()) return nullptr;
    // The TRY bytes are decoded first, so KOI8-R letters, for example, become Cyrillic characters
    // and their script is recorded.
    loaded->scripts_ = scripts_of(loaded->codec_.decode(try_letters(dictionary.aff_path)));
    return loaded;
}

bool LoadedDictionary::spell(const QString& word) const {
    const std::optional<std::string> encoded = codec_.encode(word);
    return encoded && hunspell_->spell(*encoded);
}

QStringList LoadedDictionary::suggest(const QString& word) const {
    const std::optional<std::string> encoded = codec_.encode(word);
    QStringList found;
    if (!encoded) return found;
    for (const std::string& s : hunspell_->suggest(*encoded)) found.append(codec_.decode(s));
    return found;
}

void LoadedDictionary::add(const QString& word) {
    if (const std::optional<std::string> encoded = codec_.encode(word)) hunspell_->add(*encoded);
}

bool LoadedDictionary::covers_script_of(QStringView word) const {
    // An empty set means no TRY line, or letters that could not be decoded; then every word counts
    // as covered.
    if (scripts_.isEmpty()) return true;
    for (const char32_t c : word.toUcs4()) {
        if (!QChar::isLetter(c)) continue;
        const QChar::Script script = QChar::script(c);
        // Letters of the Common or Inherited script belong to no single alphabet and never reject
        // a word.
        if (script != QChar::Script_Common && script != QChar::Script_Inherited && !scripts_.contains(script))
            return false;
    }
    return true;
}

}  // namespace velmora::template_editor
