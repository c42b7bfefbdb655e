// Folding by the template lexer: statement blocks, their branches and the map rule's regions.
#include <gtest/gtest.h>

#include "tests/template_editor/lexer/styled_editor.h"

namespace velmora::testing {
namespace {

// One case holds a label for the failure trace, the text, the expected fold level of each line,
// and the markers to use.
struct Case {
    const char* name;
    std::string text;
    QStringList levels;  // per line, above the base; "+" marks a fold header
    // Left default-constructed, the markers are the default ones such as "{%" and "{{", as the
    // other cases show.
    mapengine::Delimiters delimiters = {};
};

// Only the region markers are set; tag markers keep their defaults, so "{{ ObjectName }}" is still
// a tag inside a region.
mapengine::Delimiters region_markers() {
    mapengine::Delimiters d;
    d.model_start = "[[model]]";
    d.model_end = "[[/model]]";
    d.element_start = "[[element]]";
    d.element_end = "[[/element]]";
    return d;
}

TEST(TemplateLexerFoldTest, FoldsBlocksAndRegions) {
    // A line that opens a block is a header at the level before it, and the lines inside plus the
    // closing line sit one deeper; the level drops on the next line, so nested if/for gives 0+,
    // 1+, 2, 2, 1, 0. elif and else lines become headers again, a block opened and closed on one
    // line adds nothing, and unmatched closers never take the level below zero.
    const Case cases[] = {
        {"nested if and for",
         "{% if a %}\n{% for x in xs %}\n{{ x }}\n{% endfor %}\n{% endif %}\ntail",
         {"0+", "1+", "2", "2", "1", "0"}},
        {"whitespace control",
         "{%- for x in xs -%}\n  {{- x -}}\n{%- endfor -%}\ntail",
         {"0+", "1", "1", "0"}},
        {"keywords in capitals",
         "{% IF a %}\nx\n{% Endif %}\ntail",
         {"0+", "1", "1", "0"}},
        {"branches fold each",
         "{% if a %}\nx\n{% elif b %}\ny\n{% else %}\nz\n{% endif %}\ntail",
         {"0+", "1", "0+", "1", "0+", "1", "1", "0"}},
        {"a block closed and another opened on one line",
         "{% for x in xs %}\nx\n{% endfor %}{% for y in ys %}\ny\n{% endfor %}",
         {"0+", "1", "0+", "1", "1"}},
        {"blocks opened and closed on one line, and 'if' inside tags",
         "{% if a %}x{% endif %}\n{{ a if b else c }}\n{% set v = a if b else c %}\ntail",
         {"0", "0", "0", "0"}},
        {"macro, call, filter and raw",
         "{% macro m(a) %}\n{% call(x) n() %}\n{% filter upper %}\n{% raw %}\n{% if %}\n{% endraw %}\n"
         "{% endfilter %}\n{% endcall %}\n{% endmacro %}\ntail",
         {"0+", "1+", "2+", "3+", "4", "4", "3", "2", "1", "0"}},
        {"comments and raw text hide statements",
         "{# {% if a %} #}\n{%# {% for x in y %} %}\n{% raw %}{% for %}{% endraw %}\ntail",
         {"0", "0", "0", "0"}},
        {"regions",
         "[[model]]\nclass {{ ObjectName }}\n[[element]]\n  {{ PropertyName }}\n[[/element]]\n[[/model]]\ntail",
         {"0+", "1", "1+", "2", "2", "1", "0"},
         region_markers()},
        {"more closed than opened",
         "{% endif %}\n{% else %}\n{% if a %}\nx",
         {"0", "0", "0+", "1"}},
    };
    // Each case gets a fresh editor with its own markers, so no state carries over from the case
    // before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StyledEditor e(c.delimiters);
        e.show(c.text);
        EXPECT_EQ(e.fold_levels(), c.levels);
    }
}

}  // namespace
}  // namespace velmora::testing
