// The styles of a template's text, as numbered in the editor.
#pragma once

namespace velmora::template_editor {

enum class TemplateStyle : unsigned char {
    Default,              // text written as it stands
    ExpressionDelimiter,  // {{ }}, with a '-' just inside
    StatementDelimiter,   // {% %}, with a '-' just inside
    Keyword,              // if, for, endfor, and, not, true ...
    Name,                 // variables, attributes, macros
    String,               // text in quotes inside a tag
    Number,
    Operator,
    Filter,               // the name after '|' or 'is': a filter or a test
    Comment,              // {# #} and {%# %}, delimiters included
    RegionMarker,         // the map rule's ModelStart / ModelEnd / ElementStart / ElementEnd
    RawText,              // between {% raw %} and {% endraw %}
};

inline constexpr int kTemplateStyleCount = static_cast<int>(TemplateStyle::RawText) + 1;

}  // namespace velmora::template_editor
