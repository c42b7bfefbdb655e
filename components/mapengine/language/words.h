// Word helpers behind the template filters: splitting names into words, the usual identifier
// cases, and English plurals. Case mapping is ASCII only; any other byte (UTF-8 sequences
// included) passes through unchanged and belongs to the word around it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora::mapengine {

// The words of a name, as views into text. Words are separated by '_', '-' and blanks (space,
// tab, CR, LF). A capital also starts a word when it follows a lower-case letter (digits may
// come between) or when a lower-case letter follows it: "orderLine" and "HTTPServer" give two
// words, "ORDER" one. Digits stay with the letters before them ("Table10Name" gives "Table10"
// and "Name", "TABLE10ID" one word).
std::vector<std::string_view> split_words(std::string_view text);

std::string to_upper(std::string_view text);
std::string to_lower(std::string_view text);
// The words of text joined in one identifier style: OrderLine, orderLine, order_line,
// order-line, ORDER_LINE.
std::string to_pascal(std::string_view text);
std::string to_camel(std::string_view text);
std::string to_snake(std::string_view text);
std::string to_kebab(std::string_view text);
std::string to_constant(std::string_view text);
// The same styles appended to out, for writers that build one text.
enum class IdentifierStyle { Pascal, Camel, Snake, Kebab, Constant };
void append_identifier(std::string& out, std::string_view text, IdentifierStyle style);
// The first character in upper case, the rest in lower case.
std::string capitalize(std::string_view text);
// Each blank-separated word capitalized; the blanks are kept as they are.
std::string title_case(std::string_view text);
// text without blanks at either end.
std::string trim(std::string_view text);

// The plural or singular of the last word of text; the rest of text is kept. The letters the
// two forms share keep their case; the changed ending is in capitals when text has no
// lower-case letter. Words that do not end in an ASCII letter are left as they are.
std::string plural(std::string_view text);
std::string singular(std::string_view text);

}  // namespace velmora::mapengine
