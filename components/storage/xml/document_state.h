// An XML document with the text it was parsed from. Nodes handed out share it, so a node
// stays valid after its manager moves on to another document.
#pragma once

#include <pugixml.hpp>
#include <string>

namespace velmora::storage {

struct DocumentState {
    pugi::xml_document doc;
    std::string source;  // the text last parsed, for positions in messages; empty if built
};

}  // namespace velmora::storage
