// Where the template language uses Jinja's syntax it has Jinja's meaning: each row renders
// the same template with ours and with Jinja2 and expects the same output, or an error from both.
#include <gtest/gtest.h>

#include "tests/support/run_program.h"
#include "tests/template/memory_model.h"

namespace velmora::testing {
namespace {

struct Agreement {
    const char* what;
    const char* text;
    const char* expected;  // ours and Jinja2's; null: both refuse the template
    Delimiters delimiters = {};
};

Delimiters markers(const char* expression_start, const char* expression_end, const char* statement_start,
                   const char* statement_end) {
    Delimiters d;
    d.expression_start = expression_start;
    d.expression_end = expression_end;
    d.statement_start = statement_start;
    d.statement_end = statement_end;
    return d;
}

TEST(JinjaAgreement, SharedSyntaxHasJinjasMeaning) {
    const Agreement rows[] = {
        {"a longer marker wins (ERB)", "<%= 1 %><% if true %>y<% endif %>", "1y", markers("<%=", "%>", "<%", "%>")},
        {"a longer marker wins (PHP)", "<?= 2 ?><? for i in [1, 2] ?><?= i ?><? endfor ?>", "212", markers("<?=", "?>", "<?", "?>")},
        {"a sign binds tighter than filters", "{% set n = 42 %}{{ -n|string|length }}", "3"},
        {"unary plus", "{{ +3 }} {{ -(2 - 5) }}", "3 3"},
        {"set in a loop body does not carry", "{% set x = 9 %}{% for i in [1,2,3] %}{{ x }}{% set x = i %}{{ x }}{% endfor %}{{ x }}",
         "9192939"},
        {"none is not iterable", "{% for x in none %}{% endfor %}", nullptr},
        {"loop is no loop variable", "{% for loop in [1] %}{% endfor %}", nullptr},
        {"constants cannot be assigned", "{% set true = 1 %}", nullptr},
        {"comparisons chain", "{{ 'y' if 4 < 2 < 3 else 'n' }}{{ 'y' if 1 < 2 < 3 else 'n' }}{{ 'y' if 1 < 3 > 2 != 5 else 'n' }}",
         "nyy"},
        {"sort ignores case", "{{ ['c', 'A', 'b', 'D'] | sort | join(',') }}", "A,b,c,D"},
        {"sort with case", "{{ ['c', 'A', 'b', 'D'] | sort(case_sensitive=true) | join(',') }}", "A,D,b,c"},
        {"sort reversed", "{{ [3, 1, 2] | sort(reverse=true) | join(',') }}", "3,2,1"},
        {"division", "{{ 3 / 2 }} {{ 4 / 2 }} {{ 7 // 2 }} {{ -7 // 2 }} {{ -7 % 3 }} {{ 7 % -3 }} {{ 2 ** 10 }}",
         "1.5 2.0 3 -4 2 -2 1024"},
        {"floats print as Python does", "{{ 0.1 + 0.2 }} {{ 1e16 }} {{ 1.5e-5 }} {{ 2.5 * 2 }} {{ 10 / 4 }}",
         "0.30000000000000004 1e+16 1.5e-05 5.0 2.5"},
        {"int and float filters", "{{ '42'|int }} {{ '1.9'|int }} {{ 2.7|int }} {{ '2.5'|float }} {{ 'x'|int }}", "42 1 2 2.5 0"},
        {"division by zero", "{{ 1 / 0 }}", nullptr},
        {"precedence of ~", "{{ 2 * 3 ~ 4 }} {{ 1 ~ 2 * 3 }}", "64 16"},
        {"title starts words after hyphens and brackets", "{{ 'foo-bar baz(qUX)' | title }}", "Foo-Bar Baz(Qux)"},
        {"a macro sees where it was defined",
         "{% for i in [1, 2] %}{% set y = i * 10 %}{% macro m() %}{{ y }}{% endmacro %}{{ m() }}{% endfor %}", "1020"},
        {"a missing macro argument is undefined",
         "{% macro m(a) %}{{ 'd' if a is defined else 'u' }}{% endmacro %}{{ m() }}{{ m(1) }}", "ud"},
        {"using a missing macro argument fails", "{% macro m(a) %}{{ a }}{% endmacro %}{{ m() }}", nullptr},
    };
    for (const Agreement& row : rows) {
        SCOPED_TRACE(row.what);
        MemoryModel model;
        std::string ours;
        bool ours_failed = false;
        try {
            ours = render(row.text, model, row.delimiters);
        } catch (const TemplateError& e) {
            ours_failed = true;
            ours = e.what();
        }
        if (row.expected) EXPECT_EQ(ours, row.expected);
        else EXPECT_TRUE(ours_failed) << ours;

        const Delimiters d = row.delimiters;
        auto or_default = [](const std::string& s, const char* fallback) { return s.empty() ? std::string(fallback) : s; };
        const ProgramRun jinja = run_program("/usr/bin/python3", {JINJA_RENDER_SCRIPT, row.text,
                                                                  or_default(d.expression_start, "{{"), or_default(d.expression_end, "}}"),
                                                                  or_default(d.statement_start, "{%"), or_default(d.statement_end, "%}")});
        if (jinja.status == 4) GTEST_SKIP() << "Jinja2 is not installed";
        if (row.expected) EXPECT_EQ(jinja.out, row.expected) << jinja.err;
        else EXPECT_EQ(jinja.status, 3) << "Jinja2 gave " << jinja.out;
    }
}

// Where we differ from Jinja on purpose, ours is what the language reference says.
TEST(JinjaAgreement, DeliberateDifferences) {
    const std::pair<const char*, const char*> rows[] = {
        {"{{ true }} {{ none }}|", "true |"},  // Jinja: True None
        {"{{ '' | default('x') }}", "x"},      // Jinja: empty text stays
    };
    for (const auto& [text, expected] : rows) {
        MemoryModel model;
        EXPECT_EQ(render(text, model), expected);
    }
    MemoryModel model;
    EXPECT_THROW(render("{{ '12345678901234567890' | int }}", model), TemplateError) << "Jinja: a big integer";
    EXPECT_THROW(render("{{ 9223372036854775807 + 1 }}", model), TemplateError);
    EXPECT_THROW(render("{{ 99999999999999999999 }}", model), TemplateError);
}

}  // namespace
}  // namespace velmora::testing
