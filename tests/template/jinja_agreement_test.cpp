// Where the template language uses Jinja's syntax it has Jinja's meaning: each row renders
// the same template with ours and with Jinja2 and expects the same output, or an error from both.
#include <gtest/gtest.h>

#include "tests/template/jinja_compare.h"

namespace velmora::testing {
namespace {

// Each row goes through expect_agreement, which renders it with our renderer and again with Jinja2
// in a Python process. A row whose third field is nullptr must make ours throw TemplateError and
// the Jinja2 script exit with status 3.
TEST(JinjaAgreement, SharedSyntaxHasJinjasMeaning) {
    // Rows follow Python's arithmetic, so "-7 // 2" floors to -4, "-7 % 3" takes the divisor's
    // sign and gives 2, and "4 / 2" prints "2.0". In "set in a loop body does not carry", each
    // pass starts again from the outer x of 9 and prints 9 and then i, and the outer x is still 9
    // after the loop, giving "91" "92" "93" "9". The ERB row expects "<%= 1 %>" to write 1, so the
    // longer "<%=" must win over the "<%" it begins with.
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
        {"loop neighbours and cycle",
         "{% for i in [1, 2, 3] %}{{ loop.previtem if loop.previtem is defined else '-' }}"
         "{{ loop.nextitem if loop.nextitem is defined else '-' }}{{ loop.cycle('a', 'b') }}{% endfor %}",
         "-2a13b2-a"},
        {"loop.changed and depth", "{% for x in [1, 1, 2, 3, 3] %}{% if loop.changed(x) %}{{ x }}{{ loop.depth }}{{ loop.depth0 }}{% endif %}{% endfor %}",
         "110210310"},
        {"for unpacks pairs", "{% for a, b in [[1, 2], [3, 4]] %}{{ a }}{{ b }};{% endfor %}", "12;34;"},
        {"call block", "{% macro wrap(t) %}<{{ t }}>{{ caller() }}</{{ t }}>{% endmacro %}{% call wrap('b') %}x{% endcall %}",
         "<b>x</b>"},
        {"call block with arguments",
         "{% set p = '#' %}{% macro each(xs) %}{% for x in xs %}{{ caller(x) }}{% endfor %}{% endmacro %}"
         "{% call(v) each([1, 2]) %}[{{ p }}{{ v }}]{% endcall %}",
         "[#1][#2]"},
        {"tests with and without brackets",
         "{% for t in [3 is odd, 6 is divisibleby 3, 6 is divisibleby(4), 'a' is string, 1.5 is number, 2 is in [1, 2], "
         "'x' is eq 'x', 3 is gt 2, undefined_name is not defined, none is none, 4 is not even] %}{{ 'y' if t else 'n' }}{% endfor %}",
         "yynyyyyyyyn"},
        {"an unknown test is refused", "{{ 1 is blue }}", nullptr},
        {"filter block", "{% filter upper %}abc{% endfilter %}{% filter replace('a', 'b') | upper %}aa{% endfilter %}", "ABCBB"},
    };
    // The first row whose Jinja2 run reports status 4 marks the whole test skipped and ends the
    // loop, so rows after it are not checked with either renderer.
    expect_agreement(rows);
}

// Where we differ from Jinja on purpose, ours is what the language reference says.
TEST(JinjaAgreement, DeliberateDifferences) {
    // These rows are rendered only by ours; each trailing note gives what Jinja2 would write
    // instead. Ours writes true as "true" and none as nothing, and default replaces empty text as
    // well as undefined values.
    const std::pair<const char*, const char*> rows[] = {
        {"{{ true }} {{ none }}|", "true |"},  // Jinja: True None
        {"{{ '' | default('x') }}", "x"},      // Jinja: empty text stays
    };
    for (const auto& [text, expected] : rows) {
        // Each row gets a fresh model, as in expect_agreement.
        MemoryModel model;
        EXPECT_EQ(render(text, model), expected);
    }
    // These three checks share one model.
    MemoryModel model;
    // Ours keeps integers in 64 bits, so text too long for that range is refused where Python's
    // int would grow.
    EXPECT_THROW(render("{{ '12345678901234567890' | int }}", model), TemplateError) << "Jinja: a big integer";
    // 9223372036854775807 is the largest 64-bit signed value, so adding 1 overflows and ours must
    // refuse rather than wrap.
    EXPECT_THROW(render("{{ 9223372036854775807 + 1 }}", model), TemplateError);
    // A literal that does not fit in 64 bits is refused while the template is read or rendered; no
    // output is produced.
    EXPECT_THROW(render("{{ 99999999999999999999 }}", model), TemplateError);
}

}  // namespace
}  // namespace velmora::testing
