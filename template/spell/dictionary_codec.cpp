/*
 * Wraps a pair of iconv converters, one from UTF-8 into the dictionary's encoding and one back,
 * opened together in the constructor and closed in the destructor. A UTF-8 dictionary skips iconv
 * and leaves both handles null. If either direction cannot be opened, both are released and the
 * codec stays invalid: encode then gives nothing and decode gives an empty string.
 */
#include "template/spell/dictionary_codec.h"

#include <cstdint>

#include <iconv.h>

namespace velmora::template_editor {

namespace {

// iconv_open reports failure as (iconv_t)-1, not as a null handle.
const auto kNoConverter = reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1));

// Hunspell's names as iconv knows them.
std::string iconv_name(std::string encoding) {
    if (encoding.empty()) return "ISO8859-1";
    if (encoding.rfind("microsoft-", 0) == 0) return encoding.substr(10);  // microsoft-cp1251: CP1251
    if (encoding == "TIS620-2533") return "TIS-620";
    return encoding;
}

// Runs bytes through an iconv converter; nothing when a character cannot be converted.
std::optional<std::string> convert(void* handle, const std::string& input) {
    auto converter = static_cast<iconv_t>(handle);
    // Resets the converter's shift state so that a stateful encoding carries nothing over from the
    // previous word.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    // Room for four output bytes per input byte plus eight: a 5-byte word gets a 28-byte buffer.
    std::string output(input.size() * 4 + 8, '\0');
    char* in = const_cast<char*>(input.data());
    std::size_t in_left = input.size();
    char* out = output.data();
    std::size_t out_left = output.size();
    // Any error, such as an unconvertible character or a full buffer, gives up the whole word.
    if (iconv(converter, &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1)) return std::nullopt;
    // The call with null input writes any sequence the target needs to return to its initial shift
    // state.
    if (iconv(converter, nullptr, nullptr, &out, &out_left) == static_cast<std::size_t>(-1)) return std::nullopt;
    // out_left is the room left unused, so this trims output to the bytes written.
    output.resize(output.size() - out_left);
    return output;
}

}  // namespace

DictionaryCodec::DictionaryCodec(const std::string& encoding) {
    const std::string name = iconv_name(encoding);
    if (name == "UTF-8" || name == "utf-8" || name == "UTF8") {
        utf8_ = true;
        return;
    }
    // iconv_open takes the target encoding first, so `to` turns UTF-8 into the dictionary's
    // encoding.
    iconv_t to = iconv_open(name.c_str(), "UTF-8");
    iconv_t from = iconv_open("UTF-8", name.c_str());
    if (to == kNoConverter || from == kNoConverter) {
        if (to != kNoConverter) iconv_close(to);
        if (from != kNoConverter) iconv_close(from);
        return;
    }
    to_dictionary_ = to;
    from_dictionary_ = from;
}

DictionaryCodec::~DictionaryCodec() {
    if (to_dictionary_) iconv_close(static_cast<iconv_t>(to_dictionary_));
    if (from_dictionary_) iconv_close(static_cast<iconv_t>(from_dictionary_));
}

bool DictionaryCodec::is_valid() const { return utf8_ || to_dictionary_; }

std::optional<std::string> DictionaryCodec::encode(const QString& word) const {
    if (utf8_) return word.toStdString();
    if (!to_dictionary_) return std::nullopt;
    return convert(to_dictionary_, word.toStdString());
}

QString DictionaryCodec::decode(const std::string& bytes) const {
    if (utf8_) return QString::fromStdString(bytes);
    if (!from_dictionary_) return {};
    const std::optional<std::string> utf8 = convert(from_dictionary_, bytes);
    return utf8 ? QString::fromStdString(*utf8) : QString();
}

}  // namespace velmora::template_editor
