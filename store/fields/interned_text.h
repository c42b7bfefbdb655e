// Texts that many objects share, such as field names and captions: each distinct text is
// kept once for the life of the process. Past a bound on distinct texts, a text is kept by
// the object itself, so texts that are made up on the fly cannot grow the pool forever.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tabulon {

class InternedText {
public:
    InternedText();
    explicit InternedText(std::u16string_view text);
    // A pooled text is shared by copying its pointer; an owned one is duplicated.
    InternedText(const InternedText& other);
    InternedText& operator=(const InternedText& other);
    InternedText(InternedText&& other) noexcept : bits_(other.bits_) { other.bits_ = empty_bits(); }
    InternedText& operator=(InternedText&& other) noexcept;
    ~InternedText() { release(); }

    std::u16string_view view() const { return *text(); }

private:
    // A pointer to the text; the lowest bit marks a text this object owns.
    static constexpr std::uintptr_t kOwned = 1;
    static std::uintptr_t empty_bits();
    const std::u16string* text() const { return reinterpret_cast<const std::u16string*>(bits_ & ~kOwned); }
    void release();

    std::uintptr_t bits_;
};

}  // namespace tabulon
