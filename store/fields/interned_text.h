// Texts that many objects share, such as field names and captions: each distinct text is
// kept once for the life of the process. Past a bound on distinct texts, a text is kept by
// the object itself, so texts that are made up on the fly cannot grow the pool forever.
#pragma once

#include <memory>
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
    std::unique_ptr<const std::u16string> owned_;
};

}  // namespace tabulon
