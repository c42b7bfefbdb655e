/*
 * Turns generated text into file bytes: each CR, LF or CRLF becomes CRLF, the last line is closed
 * with CRLF too, and the result is converted by to_ansi.
 */
#include "codegen/output_file.h"

#include "platform/com/ansi_text.h"

namespace velmora::codegen {

std::string output_bytes(std::u16string_view text) {
    std::u16string lines;
    lines.reserve(text.size() + text.size() / 16 + 2);
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t end = text.find_first_of(u"\r\n", i);
        if (end == std::u16string_view::npos) {
            lines.append(text.substr(i));
            lines.append(u"\r\n");
            break;
        }
        lines.append(text.substr(i, end - i));
        lines.append(u"\r\n");
        // A CRLF pair is skipped as one break, while a lone CR or LF counts as one break each. For
        // example, "a\rb\nc" gives "a\r\nb\r\nc\r\n", and "a\n" gives "a\r\n" with no extra break.
        // Empty input never enters the loop and yields empty bytes.
        i = end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
    }
    return velmora::com::to_ansi(lines);
}

}  // namespace velmora::codegen
