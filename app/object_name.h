// Putting an object's name where a per-object template says "[*]". The name is escaped for
// the place it lands in, so that any name (quotes, backslashes, template markers) gives the
// same files as a plain one: inside a quoted text of a tag, quotes and backslashes are
// escaped; in the template's plain text, every marker the engine would see in the name is
// written through an expression instead.
#pragma once

#include <string>
#include <string_view>

#include "store/tabulon.h"

namespace velmora::app {

// A map rule's markers as the engine reads them: empty tag markers take the defaults,
// empty region markers mean no such region.
struct TemplateMarkers {
    std::u16string expression_start = u"{{", expression_end = u"}}";
    std::u16string statement_start = u"{%", statement_end = u"%}";
    std::u16string model_start, model_end, element_start, element_end;
};

// name as the content of a quoted text in a tag: quotes and backslashes escaped.
std::u16string quoted_escaped(std::u16string_view name);

// The markers of a map rule.
TemplateMarkers template_markers(ISysMapRule* rule);

// The template with each "[*]" replaced by name, escaped for where it stands.
std::u16string substitute_object_name(std::u16string_view text, std::u16string_view name, const TemplateMarkers& markers);

}  // namespace velmora::app
