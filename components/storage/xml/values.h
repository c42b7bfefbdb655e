// Property values as XML elements: a text as the element's text, an integer or a boolean
// with a type attribute. Every text value round-trips exactly: carriage returns are written
// as character references, and texts XML cannot carry (a NUL, an unpaired surrogate) are
// written as hexadecimal UTF-16 code units.
#pragma once

#include <pugixml.hpp>
#include <functional>
#include <string>
#include <string_view>

#include "components/storage/xml/kinds.h"
#include "components/storage/xml/xml_sink.h"
#include "platform/com/bstr.h"

namespace velmora::storage {

// Storage reused from one value to the next while writing.
struct ValueBuffers {
    std::string name, text;
};

// Writes the value of field as an element inside the current one of out.
void write_value(XmlSink& out, IField* field, ValueBuffers& buffers);
// Whether element holds a value of kind; returns a description of what is wrong, or empty.
std::string check_value(pugi::xml_node element, ValueKind kind);
// Whether element (checked) holds the value a new field starts with: an empty text, 0 or
// false. Reading skips such values.
bool holds_initial_value(pugi::xml_node element);
// Told of a text value's bytes once they have been copied for the data store, so that the
// memory holding them can be given back before the store makes its own copy.
using ConsumedText = std::function<void(std::string_view text)>;

// Stores element's value into field (element was checked for the field's kind).
void read_value(pugi::xml_node element, IField* field, velmora::com::ScratchBstr& scratch,
                const ConsumedText& consumed = {});

}  // namespace velmora::storage
