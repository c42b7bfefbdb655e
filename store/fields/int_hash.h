// The name index of a field collection: a chained hash table from a byte-string key to a
// 32-bit value. It starts with 4 buckets and doubles before an insert once it holds as
// many entries as buckets. Entries live in one array and chain by position, so a look-up
// touches few cache lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tabulon {

template <class Value>
class THash {
public:
    using Notify = void (*)(std::string_view key);

    THash() { clear(); }
    THash(const THash&) = default;  // collections copy a shared index before changing it
    THash& operator=(const THash&) = delete;

    // h = h * 33 + byte over the key, then h + (h >> 5), in 32 bits.
    static constexpr std::uint32_t step(std::uint32_t h, unsigned char c) { return h * 33u + c; }
    static constexpr std::uint32_t finish(std::uint32_t h) { return h + (h >> 5); }
    static std::uint32_t hash(std::string_view key) {
        std::uint32_t h = 0;
        for (unsigned char c : key) h = step(h, c);
        return finish(h);
    }

    bool contains(std::string_view key) const { return lookup(key) != nullptr; }
    // The value of a missing key reads as the value type's zero.
    Value value(std::string_view key) const {
        const Value* v = lookup(key);
        return v ? *v : Value{};
    }
    const Value* lookup(std::string_view key) const {
        return find(hash(key), [&](const std::string& k) { return k == key; });
    }
    // Look-up by a precomputed hash and a key comparison, for callers that hash a key
    // without first building it.
    template <class Equal>
    const Value* find(std::uint32_t h, const Equal& equal) const {
        for (std::int32_t i = buckets_[h & mask_]; i >= 0; i = entries_[i].next)
            if (entries_[i].hash == h && equal(entries_[i].key)) return &entries_[i].value;
        return nullptr;
    }

    void set(std::string_view key, Value v) {
        if (entries_.size() > mask_) grow();
        const std::uint32_t h = hash(key);
        std::int32_t& head = buckets_[h & mask_];
        for (std::int32_t i = head; i >= 0; i = entries_[i].next) {
            Entry& e = entries_[i];
            if (e.hash == h && e.key == key) {
                if (e.value != v) {
                    e.value = v;
                    if (notify_) notify_(key);
                }
                return;
            }
        }
        entries_.push_back(Entry{std::string(key), v, h, head});
        head = static_cast<std::int32_t>(entries_.size() - 1);
        if (notify_) notify_(key);
    }

    // Back to the initial state: 4 empty buckets.
    void clear() {
        entries_.clear();
        buckets_.assign(4, -1);
        mask_ = 3;
    }

    std::size_t count() const { return entries_.size(); }
    std::size_t bucket_count() const { return buckets_.size(); }
    // The largest bucket count allowed; -1 means no limit.
    void set_bucket_limit(std::int64_t limit) { limit_ = limit; }
    void set_notify(Notify n) { notify_ = n; }

private:
    struct Entry {
        std::string key;
        Value value{};
        std::uint32_t hash = 0;
        std::int32_t next = -1;
    };

    // Doubles the buckets and moves each entry whose bucket changes under the new mask to
    // the head of its new bucket.
    void grow() {
        const std::size_t old = buckets_.size();
        if (limit_ >= 0 && static_cast<std::int64_t>(old * 2) > limit_) return;
        buckets_.resize(old * 2, -1);
        mask_ = static_cast<std::uint32_t>(old * 2 - 1);
        for (std::size_t b = 0; b < old; ++b) {
            std::int32_t* link = &buckets_[b];
            while (*link >= 0) {
                Entry& e = entries_[*link];
                const std::size_t target = e.hash & mask_;
                if (target == b) {
                    link = &e.next;
                    continue;
                }
                const std::int32_t moved = *link;
                *link = e.next;
                e.next = buckets_[target];
                buckets_[target] = moved;
            }
        }
    }

    std::vector<Entry> entries_;
    std::vector<std::int32_t> buckets_;
    std::uint32_t mask_ = 3;
    std::int64_t limit_ = -1;
    Notify notify_ = nullptr;
};

using TIntHash = THash<std::int32_t>;

}  // namespace tabulon
