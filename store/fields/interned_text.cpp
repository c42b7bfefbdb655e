#include "store/fields/interned_text.h"

#include <mutex>
#include <unordered_set>

namespace tabulon {
namespace {

constexpr std::size_t kMaxPooled = 16384;

struct Pool {
    std::mutex mutex;
    std::unordered_set<std::u16string> texts;  // nodes never move, so pointers stay valid
};

Pool& pool() {
    static Pool* p = new Pool;  // lives to the end of the process
    return *p;
}

// The pooled copy of text, or null when the pool is full and does not hold it.
const std::u16string* intern(std::u16string_view text) {
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    if (auto it = p.texts.find(std::u16string(text)); it != p.texts.end()) return &*it;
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
