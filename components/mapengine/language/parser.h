// Parses a template text into its tree, once; errors carry line and column.
#pragma once

#include <string_view>

#include "components/mapengine/language/delimiters.h"
#include "components/mapengine/language/syntax.h"

namespace velmora::mapengine {

// How deep blocks and expressions may nest, and macros may call each other.
inline constexpr int kMaxNesting = 100;

// Throws TemplateError for the first problem found.
Block parse_template(std::string_view text, const Delimiters& delimiters);

}  // namespace velmora::mapengine
