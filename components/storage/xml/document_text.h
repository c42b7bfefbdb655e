// XML documents as text and files: parsing with the position of the first error, writing
// with carriage returns kept as character references, and replacing a file atomically.
#pragma once

#include <pugixml.hpp>
#include <functional>
#include <string>
#include <string_view>

#include "components/storage/xml/xml_sink.h"

namespace velmora::storage {

// The version attribute every written root carries.
inline constexpr Attribute kVersionAttribute{"version", "1"};
inline constexpr const char* kModelRoot = "VelmoraModel";

// Parses text into doc; throws ComError naming origin, the cause, line and column.
void parse_document(pugi::xml_document& doc, std::string_view text, const std::string& origin);
// The whole content of the regular file at path; throws ComError naming the file and the cause.
std::string read_file(const std::string& path);
// Reads and parses the file at path.
void load_document(pugi::xml_document& doc, const std::string& path);
// The document as UTF-8 text, indented, one element per line.
std::string document_text(const pugi::xml_document& doc);
// Writes text to a temporary file beside path and renames it over path (see files::replace_file).
void replace_file(const std::string& path, const std::string& text);
// "第 L 行，第 C 列" of a node, for messages.
std::string position_of(pugi::xml_node node, std::string_view text);
// Where a node stands in the text it was parsed from, for messages.
using PositionOf = std::function<std::string(pugi::xml_node)>;
// Parses the text in place (it must stay alive as long as doc); throws as parse_document.
// position names the line and column of an offset in the text as it was before parsing.
void parse_document_in_place(pugi::xml_document& doc, char* text, std::size_t size, const std::string& origin,
                             const std::function<std::string(std::ptrdiff_t offset)>& position);
// "第 L 行，第 C 列" of an offset in text.
std::string line_and_column(std::string_view text, std::ptrdiff_t offset);
// A new document with a versioned root element.
pugi::xml_node new_document(pugi::xml_document& doc, const char* root);

}  // namespace velmora::storage
