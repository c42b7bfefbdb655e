// Connection strings ("key=value;key={value with ;}") and identifiers in SQL text.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora::odbc {

// The pairs of a connection string in order; keys keep their spelling, braces are removed
// from values ("}}" inside braces stands for "}").
std::vector<std::pair<std::u16string, std::u16string>> parse_connection_string(std::u16string_view text);
// A connection string from pairs; values that need it are put in braces.
std::u16string make_connection_string(const std::vector<std::pair<std::u16string, std::u16string>>& pairs);
// The value of a key, ignoring letter case; empty when absent.
std::u16string connection_value(std::u16string_view text, std::u16string_view key);
// The text with the value of every password key (PWD, Password) replaced by "***", so that
// it can be shown or kept in an error text.
std::u16string mask_passwords(std::u16string_view text);

// A name as a catalog search pattern that matches only itself: "%", "_" and the escape
// character preceded by the escape character (as it is when the driver has none).
std::u16string escape_pattern(std::u16string_view name, std::u16string_view escape);

// The identifier in the database's quote character, embedded quotes doubled; as it is when
// the database has no quote character.
std::u16string quote_identifier(std::u16string_view name, std::u16string_view quote);

}  // namespace velmora::odbc
