// Converts words between Qt's text and the encoding a Hunspell dictionary works in (its affix
// file's SET line: UTF-8, ISO8859-1, KOI8-R, microsoft-cp1251 ...), through iconv for all but
// UTF-8.
#pragma once

#include <optional>
#include <string>

#include <QString>

namespace velmora::template_editor {

class DictionaryCodec {
public:
    // encoding as Hunspell names it; an empty name means ISO8859-1, Hunspell's default.
    explicit DictionaryCodec(const std::string& encoding);
    ~DictionaryCodec();
    DictionaryCodec(const DictionaryCodec&) = delete;
    DictionaryCodec& operator=(const DictionaryCodec&) = delete;

    // False when iconv knows no such encoding.
    bool is_valid() const;
    // Nothing when the word has a character the encoding cannot hold.
    std::optional<std::string> encode(const QString& word) const;
    QString decode(const std::string& bytes) const;

private:
    bool utf8_ = false;
    void* to_dictionary_ = nullptr;
    void* from_dictionary_ = nullptr;
};

}  // namespace velmora::template_editor
