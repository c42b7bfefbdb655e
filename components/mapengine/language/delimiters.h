// The markers a template is written with. The map rule gives them; empty ones take the
// defaults, and an empty region marker means the template has no such region.
#pragma once

#include <string>

namespace velmora::mapengine {

struct Delimiters {
    std::string expression_start = "{{", expression_end = "}}";
    std::string statement_start = "{%", statement_end = "%}";
    std::string model_start, model_end;      // once per object of the model
    std::string element_start, element_end;  // once per property of the object in scope
};

}  // namespace velmora::mapengine
