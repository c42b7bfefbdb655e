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

InternedText::InternedText() {
    static const std::u16string* empty = intern(std::u16string_view());
    text_ = empty;
}

InternedText::InternedText(std::u16string_view text) : text_(intern(text)) {
    if (!text_) {
        owned_ = std::make_unique<const std::u16string>(text);
        text_ = owned_.get();
    }
}

}  // namespace tabulon
