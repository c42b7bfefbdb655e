// Re-using a parsed template for a text that differs only inside one quoted text of a tag.
// A per-object strategy sets the same template once per object with the object's name put in
// (object("SalesOrder")); parsing it afresh each time would cost more than rendering it.
#pragma once

#include <string_view>

#include "components/mapengine/language/syntax.h"

namespace velmora::mapengine {

// When text differs from parsed_text (what tree was parsed from) only inside one quoted text
// of a tag, on one line and without quotes, backslashes or line breaks in the parts that
// differ, makes tree what parsing text gives (that literal's value and the columns after it
// on its line) and returns true. Otherwise returns false and leaves tree as it was.
bool edit_literal(Block& tree, std::string_view parsed_text, std::string_view text);

}  // namespace velmora::mapengine
