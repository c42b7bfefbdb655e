#include "platform/com/ansi_text.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace velmora::com {

namespace {

constexpr const char* kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
constexpr char16_t kReplacement = 0xFFFD;

bool is_high_surrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool is_low_surrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Upper-case letters without '-' and '_', so that "utf8" and "UTF-8" compare equal.
std::string codeset_key(std::string_view name) {
    std::string key;
    for (char c : name) {
        if (c == '-' || c == '_') continue;
        key += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return key;
}

bool names_utf8(std::string_view name) {
    std::string key = codeset_key(name);
    return key == "UTF8" || key == "ANSIX3.41968" || key == "ASCII" || key == "USASCII";
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The length of the run of ASCII characters at the start of text.
template <class Char>
std::size_t ascii_run(const Char* text, std::size_t size) {
    std::size_t n = 0;
    while (n < size && static_cast<std::make_unsigned_t<Char>>(text[n]) < 0x80) ++n;
    return n;
}

void utf16_to_utf8_into(std::u16string_view text, char32_t unpaired, std::string& out) {
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c < 0x80) {
            // Runs of ASCII, the bulk of most texts, are copied in one step.
            const std::size_t run = ascii_run(text.data() + i, text.size() - i);
            const std::size_t at = out.size();
            out.resize(at + run);
            for (std::size_t k = 0; k < run; ++k) out[at + k] = static_cast<char>(text[i + k]);
            i += run - 1;
        } else if (is_high_surrogate(c) && i + 1 < text.size() && is_low_surrogate(text[i + 1])) {
            append_utf8(out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else if (is_high_surrogate(c) || is_low_surrogate(c)) {
            append_utf8(out, unpaired);
        } else {
            append_utf8(out, c);
        }
    }
}

std::string utf16_to_utf8(std::u16string_view text, char32_t unpaired) {
    std::string out;
    utf16_to_utf8_into(text, unpaired, out);
    return out;
}

// Each maximal ill-formed subsequence becomes one U+FFFD, as Unicode recommends.
// UTF-16 never needs more code units than UTF-8 has bytes, so out is sized once and filled
// through a pointer, then cut to what was written.
void utf8_to_utf16(std::string_view bytes, std::u16string& out) {
    const std::size_t start = out.size();
    out.resize(start + bytes.size());
    char16_t* w = out.data() + start;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            // Runs of ASCII, the bulk of most texts, go eight bytes at a time.
            while (end - p >= 8) {
                std::uint64_t chunk;
                std::memcpy(&chunk, p, 8);
                if (chunk & 0x8080808080808080ULL) break;
                for (int k = 0; k < 8; ++k) w[k] = p[k];
                p += 8;
                w += 8;
            }
            if (p < end && *p < 0x80) *w++ = *p++;
            continue;
        }
        std::size_t len;
        char32_t c;
        unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the first continuation byte
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            c = b & 0x0F;
            if (b == 0xE0) lo = 0xA0;  // overlong
            if (b == 0xED) hi = 0x9F;  // surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            c = b & 0x07;
            if (b == 0xF0) lo = 0x90;  // overlong
            if (b == 0xF4) hi = 0x8F;  // beyond U+10FFFF
        } else {
            *w++ = kReplacement;
            ++p;
            continue;
        }
        std::size_t j = 1;
        for (; j < len && p + j < end; ++j) {
            const unsigned char t = p[j];
            if (t < lo || t > hi) break;
            lo = 0x80;
            hi = 0xBF;
            c = (c << 6) | (t & 0x3F);
        }
        p += j;
        if (j < len) {
            *w++ = kReplacement;
        } else if (c >= 0x10000) {
            *w++ = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            *w++ = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            *w++ = static_cast<char16_t>(c);
        }
    }
    out.resize(static_cast<std::size_t>(w - out.data()));
}

const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1));

// iconv descriptors keep conversion state and may not be shared between threads, so
// each thread opens its own and keeps them until it ends.
class DescriptorCache {
public:
    DescriptorCache() = default;
    DescriptorCache(const DescriptorCache&) = delete;
    DescriptorCache& operator=(const DescriptorCache&) = delete;
    ~DescriptorCache() {
        for (auto& e : entries_) iconv_close(e.cd);
    }

    // kNoDescriptor when iconv knows no such conversion.
    iconv_t get(const std::string& to, const std::string& from) {
        for (auto& e : entries_)
            if (e.to == to && e.from == from) return e.cd;
        iconv_t cd = iconv_open(to.c_str(), from.c_str());
        if (cd != kNoDescriptor) entries_.push_back({to, from, cd});
        return cd;
    }

private:
    struct Entry {
        std::string to, from;
        iconv_t cd;
    };
    std::vector<Entry> entries_;
};

iconv_t descriptor(const std::string& to, const std::string& from) {
    thread_local DescriptorCache cache;
    iconv_t cd = cache.get(to, from);
    if (cd == kNoDescriptor) throw std::runtime_error("没有从 " + from + " 到 " + to + " 的转换");
    // Start from the initial shift state.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return cd;
}

// Output bytes of one iconv run, grown as needed.
class Sink {
public:
    explicit Sink(std::size_t capacity) : buf_(capacity + 16, '\0') {}

    // Converts until the input is used up (0) or iconv stops with EILSEQ or EINVAL.
    // in == nullptr writes the reset sequence of a stateful code set.
    int convert(iconv_t cd, const char** in, std::size_t* in_left) {
        for (;;) {
            char* out = buf_.data() + used_;
            std::size_t out_left = buf_.size() - used_;
            std::size_t r = iconv(cd, in ? const_cast<char**>(in) : nullptr, in_left, &out, &out_left);
            int err = errno;
            used_ = static_cast<std::size_t>(out - buf_.data());
            if (r != static_cast<std::size_t>(-1)) return 0;
            if (err != E2BIG) return err;
            buf_.resize(buf_.size() * 2);
        }
    }
    void append(const void* data, std::size_t size) {
        if (buf_.size() - used_ < size) buf_.resize(buf_.size() * 2 + size);
        std::memcpy(buf_.data() + used_, data, size);
        used_ += size;
    }
    std::string take() {
        buf_.resize(used_);
        return std::move(buf_);
    }

private:
    std::string buf_;
    std::size_t used_ = 0;
};

}  // namespace

AnsiCodec::AnsiCodec(std::string codeset) : codeset_(std::move(codeset)), utf8_(names_utf8(codeset_)) {
    if (utf8_) {
        codeset_ = "UTF-8";
        return;
    }
    // An empty name would make iconv pick the global locale's set: refuse it like any
    // name iconv does not know.
    bool known = !codeset_.empty();
    if (known) {
        try {
            descriptor(codeset_, kUtf16);
            descriptor(kUtf16, codeset_);
        } catch (const std::runtime_error&) {
            known = false;
        }
    }
    if (!known) throw std::runtime_error("未知的字符集 \"" + codeset_ + "\"");
}

std::string AnsiCodec::encode(std::u16string_view text) const {
    if (utf8_) return utf16_to_utf8(text, U'?');
    iconv_t cd = descriptor(codeset_, kUtf16);
    Sink sink(text.size() * 2);
    const char* in = reinterpret_cast<const char*>(text.data());
    std::size_t in_left = text.size() * sizeof(char16_t);
    static constexpr char16_t question = u'?';
    for (;;) {
        int err = sink.convert(cd, &in, &in_left);
        if (err == 0) break;
        if (err != EILSEQ && err != EINVAL) throw std::runtime_error("字符集转换失败");
        // A character the code set lacks, or an unpaired surrogate: skip one character
        // (a whole pair when it is one) and write '?' in the code set's own form.
        std::size_t units = 1;
        if (err == EILSEQ && in_left >= 4) {
            char16_t pair[2];
            std::memcpy(pair, in, sizeof pair);
            if (is_high_surrogate(pair[0]) && is_low_surrogate(pair[1])) units = 2;
        }
        in += units * sizeof(char16_t);
        in_left -= units * sizeof(char16_t);
        const char* q = reinterpret_cast<const char*>(&question);
        std::size_t q_left = sizeof question;
        sink.convert(cd, &q, &q_left);
    }
    sink.convert(cd, nullptr, nullptr);
    return sink.take();
}

void AnsiCodec::encode(std::u16string_view text, std::string& out) const {
    if (utf8_)
        utf16_to_utf8_into(text, U'?', out);
    else
        out = encode(text);
}

std::u16string AnsiCodec::decode(std::string_view bytes) const {
    if (utf8_) {
        std::u16string out;
        utf8_to_utf16(bytes, out);
        return out;
    }
    iconv_t cd = descriptor(kUtf16, codeset_);
    Sink sink(bytes.size() * 2);
    const char* in = bytes.data();
    std::size_t in_left = bytes.size();
    for (;;) {
        int err = sink.convert(cd, &in, &in_left);
        if (err == 0) break;
        if (err != EILSEQ && err != EINVAL) throw std::runtime_error("字符集转换失败");
        sink.append(&kReplacement, sizeof kReplacement);
        if (err == EINVAL) break;  // a character cut off at the end
        ++in;
        --in_left;
    }
    std::string raw = sink.take();
    std::u16string out(raw.size() / sizeof(char16_t), u'\0');
    std::memcpy(out.data(), raw.data(), out.size() * sizeof(char16_t));
    return out;
}

std::string codeset_from_environment() {
    if (const char* forced = std::getenv("VELMORA_CODEPAGE"); forced && *forced) return forced;
    // A locale object of our own: setlocale would change the whole process.
    locale_t loc = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(nullptr));
    if (!loc) loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (!loc) return "UTF-8";
    std::string codeset = nl_langinfo_l(CODESET, loc);
    freelocale(loc);
    return codeset;
}

const AnsiCodec& ansi_codec() {
    static const AnsiCodec codec = [] {
        try {
            return AnsiCodec(codeset_from_environment());
        } catch (const std::runtime_error&) {
            return AnsiCodec("UTF-8");
        }
    }();
    return codec;
}

std::string to_utf8(std::u16string_view text) { return utf16_to_utf8(text, 0xFFFD); }

void to_utf8(std::u16string_view text, std::string& out) { utf16_to_utf8_into(text, 0xFFFD, out); }

std::u16string from_utf8(std::string_view text) {
    std::u16string out;
    utf8_to_utf16(text, out);
    return out;
}

void append_utf8(std::string_view text, std::u16string& out) { utf8_to_utf16(text, out); }

}  // namespace velmora::com
