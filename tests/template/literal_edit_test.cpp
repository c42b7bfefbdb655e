// A parsed template re-used for a text that differs inside one quoted text must render, and
// fail, exactly as that text parsed afresh; any other change must be refused.
#include <gtest/gtest.h>

#include "components/mapengine/language/literal_edit.h"
#include "tests/template/memory_model.h"

namespace velmora::testing {
namespace {

// The output, or the error with its line and column.
std::string outcome(const Block& tree) {
    MemoryModel model;
    try {
        return render_template(tree, model);
    } catch (const TemplateError& e) {
        return std::string("error: ") + e.what();
    }
}

TEST(LiteralEditTest, GivesWhatParsingTheNewTextGives) {
    struct Row {
        const char* name;
        const char* before;
        const char* after;
        bool edited;
    };
    const Row rows[] = {
        {"object name", "{% set o = object(\"Customer\") %}{{ o.ObjectName }}", "{% set o = object(\"OrderLine\") %}{{ o.ObjectName }}", true},
        {"columns after it move", "{{ 'ab' ~ 1 / 0 }}", "{{ 'abcdef' ~ 1 / 0 }}", true},
        {"shorter, and wider characters", "x\n{{ '订单行' }} {{ missing }}\n{{ other }}", "x\n{{ 'a' }} {{ missing }}\n{{ other }}", true},
        {"emptied", "{{ 'Customer' ~ nope }}", "{{ '' ~ nope }}", true},
        {"the other quote before it", "{{ \"it's A\" ~ 1 / 0 }}", "{{ \"it's B\" ~ 1 / 0 }}", false},
        {"a quote in the change", "{{ 'A' }}", "{{ 'A'' }}", false},
        {"an escape before it", "{{ 'a\\'A' }}", "{{ 'a\\'B' }}", false},
        {"two literals", "{{ 'A' ~ 'A' }}", "{{ 'B' ~ 'B' }}", false},
        {"plain text", "name: A {{ 1 }}", "name: B {{ 1 }}", false},
        {"a comment", "{# 'A' #}{{ 1 }}", "{# 'B' #}{{ 1 }}", false},
        {"a raw block", "{% raw %}'A'{% endraw %}", "{% raw %}'B'{% endraw %}", false},
        {"a line break", "{{ 'A' }}", "{{ 'A\n' }}", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Block tree = parse_template(row.before, {});
        const std::string before = outcome(tree);
        ASSERT_EQ(edit_literal(tree, row.before, row.after), row.edited);
        EXPECT_EQ(outcome(tree), row.edited ? outcome(parse_template(row.after, {})) : before);
    }
}

}  // namespace
}  // namespace velmora::testing
