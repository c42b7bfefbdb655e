// The name index of a field collection: a chained hash table from a byte-string key to a
// 32-bit value. It starts with 4 buckets and doubles before an insert once it holds as
// many entries as buckets.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tabulon {

template <class Value>
class THash {
public:
    using Notify = void (*)(std::string_view key);

    THash() { clear(); }
    THash(const THash&) = delete;
    THash& operator=(const THash&) = delete;

    static std::uint32_t hash(std::string_view key) {
        std::uint32_t h = 0;
        for (unsigned char c : key) h = h * 33u + c;
        return h + (h >> 5);
    }

    bool contains(std::string_view key) const { return find(key) != nullptr; }
    // The value of a missing key reads as the value type's zero.
    Value value(std::string_view key) const {
        const Entry* e = find(key);
        return e ? e->value : Value{};
    }
    const Value* lookup(std::string_view key) const {
        const Entry* e = find(key);
        return e ? &e->value : nullptr;
    }

    void set(std::string_view key, Value v) {
        if (count_ > mask_) grow();
        std::unique_ptr<Entry>& head = buckets_[hash(key) & mask_];
        for (Entry* e = head.get(); e; e = e->next.get()) {
            if (e->key == key) {
                if (e->value != v) {
                    e->value = v;
                    if (notify_) notify_(key);
                }
                return;
            }
        }
        auto entry = std::make_unique<Entry>();
        entry->key.assign(key);
        entry->value = v;
        entry->next = std::move(head);
        head = std::move(entry);
        ++count_;
        if (notify_) notify_(key);
    }

    // Back to the initial state: 4 empty buckets.
    void clear() {
        buckets_.clear();
        buckets_.resize(4);
        mask_ = 3;
        count_ = 0;
    }

    std::size_t count() const { return count_; }
    std::size_t bucket_count() const { return buckets_.size(); }
    // The largest bucket count allowed; -1 means no limit.
    void set_bucket_limit(std::int64_t limit) { limit_ = limit; }
    void set_notify(Notify n) { notify_ = n; }

private:
    struct Entry {
        std::unique_ptr<Entry> next;
        std::string key;
        Value value{};
    };

    const Entry* find(std::string_view key) const {
        for (const Entry* e = buckets_[hash(key) & mask_].get(); e; e = e->next.get())
            if (e->key == key) return e;
        return nullptr;
    }

    // Doubles the buckets and moves each entry whose bucket changes under the new mask.
    void grow() {
        const std::size_t old = buckets_.size();
        if (limit_ >= 0 && static_cast<std::int64_t>(old * 2) > limit_) return;
        buckets_.resize(old * 2);
        mask_ = static_cast<std::uint32_t>(old * 2 - 1);
        for (std::size_t b = 0; b < old; ++b) {
            std::unique_ptr<Entry>* link = &buckets_[b];
            while (*link) {
                std::size_t target = hash((*link)->key) & mask_;
                if (target == b) {
                    link = &(*link)->next;
                    continue;
                }
                std::unique_ptr<Entry> moved = std::move(*link);
                *link = std::move(moved->next);
                moved->next = std::move(buckets_[target]);
                buckets_[target] = std::move(moved);
            }
        }
    }

    std::vector<std::unique_ptr<Entry>> buckets_;
    std::uint32_t mask_ = 3;
    std::size_t count_ = 0;
    std::int64_t limit_ = -1;
    Notify notify_ = nullptr;
};

using TIntHash = THash<std::int32_t>;

}  // namespace tabulon
