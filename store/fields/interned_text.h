// Texts that many objects share, such as field names and captions: each distinct text is
// kept once for the life of the process, and an InternedText is a pointer to it.
#pragma once

#include <string>
#include <string_view>

namespace tabulon {

class InternedText {
public:
    InternedText();
    explicit InternedText(std::u16string_view text);
    std::u16string_view view() const { return *text_; }

private:
    const std::u16string* text_;
};

}  // namespace tabulon
