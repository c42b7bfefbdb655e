// Property values as XML elements: a text as the element's text, an integer or a boolean
// with a type attribute. Every text value round-trips exactly: carriage returns are written
// as character references, and texts XML cannot carry (a NUL, an unpaired surrogate) are
// written as hexadecimal UTF-16 code units.
#pragma once

#include <pugixml.hpp>
#include <string>

#include "components/storage/xml/kinds.h"
#include "platform/com/bstr.h"

namespace velmora::storage {

// Writes the value of field as a child element of entity.
void write_value(pugi::xml_node entity, IField* field);
// Whether element holds a value of kind; returns a description of what is wrong, or empty.
std::string check_value(pugi::xml_node element, ValueKind kind);
// Whether element (checked) holds the value a new field starts with: an empty text, 0 or
// false. Reading skips such values.
bool holds_initial_value(pugi::xml_node element);
// Stores element's value into field (element was checked for the field's kind).
void read_value(pugi::xml_node element, IField* field, velmora::com::ScratchBstr& scratch);

}  // namespace velmora::storage
