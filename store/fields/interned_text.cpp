#include "store/fields/interned_text.h"

#include <mutex>
#include <unordered_set>

namespace tabulon {
namespace {

constexpr std::size_t kMaxPooled = 16384;

// Looks texts up by view, so a look-up builds no string.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>{}(s); }
};

struct Pool {
    std::mutex mutex;
    // Nodes never move, so pointers stay valid.
    std::unordered_set<std::u16string, TextHash, std::equal_to<>> texts;
};

Pool& pool() {
    static Pool* p = new Pool;  // lives to the end of the process
    return *p;
}

// The pooled copy of text, or null when the pool is full and does not hold it.
const std::u16string* intern(std::u16string_view text) {
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    if (auto it = p.texts.find(text); it != p.texts.end()) return &*it;
    if (p.texts.size() >= kMaxPooled) return nullptr;
    return &*p.texts.emplace(text).first;
}

}  // namespace

std::uintptr_t InternedText::empty_bits() {
    static const std::u16string* empty = intern(std::u16string_view());
    return reinterpret_cast<std::uintptr_t>(empty);
}

InternedText::InternedText() : bits_(empty_bits()) {}

InternedText::InternedText(std::u16string_view text) {
    if (const std::u16string* pooled = intern(text))
        bits_ = reinterpret_cast<std::uintptr_t>(pooled);
    else
        bits_ = reinterpret_cast<std::uintptr_t>(new std::u16string(text)) | kOwned;
}

InternedText::InternedText(const InternedText& other)
    : bits_(other.bits_ & kOwned ? reinterpret_cast<std::uintptr_t>(new std::u16string(other.view())) | kOwned
                                 : other.bits_) {}

InternedText& InternedText::operator=(const InternedText& other) {
    if (this != &other) *this = InternedText(other);
    return *this;
}

InternedText& InternedText::operator=(InternedText&& other) noexcept {
    if (this != &other) {
        release();
        bits_ = other.bits_;
        other.bits_ = empty_bits();
    }
    return *this;
}

void InternedText::release() {
    if (bits_ & kOwned) delete text();
    bits_ = 0;
}

}  // namespace tabulon
