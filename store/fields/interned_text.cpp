#include "store/fields/interned_text.h"

#include <mutex>
#include <unordered_set>

namespace tabulon {
namespace {

struct Pool {
    std::mutex mutex;
    std::unordered_set<std::u16string> texts;  // nodes never move, so pointers stay valid
};

Pool& pool() {
    static Pool* p = new Pool;  // lives to the end of the process
    return *p;
}

const std::u16string* intern(std::u16string_view text) {
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    return &*p.texts.emplace(text).first;
}

}  // namespace

InternedText::InternedText() {
    static const std::u16string* empty = intern(std::u16string_view());
    text_ = empty;
}

InternedText::InternedText(std::u16string_view text) : text_(intern(text)) {}

}  // namespace tabulon
