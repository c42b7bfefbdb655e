// Jinja's built-in filters and tests. Rows on lists of texts and numbers are rendered by ours
// and by Jinja2 alike; filters that read entities' attributes run against the model in memory.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "components/mapengine/language/template_tests.h"
#include "tests/template/jinja_compare.h"

namespace velmora::testing {
namespace {

TEST(BuiltinFilters, ListFiltersAgreeWithJinja) {
    // Rows with nullptr as the expected text are the ones whose names describe an error. In the
    // first row, sorting ignores case and keeps the order of equal keys, giving 'a'(1), 'A'(3),
    // 'B'(2), 'b'(1). Each group is named after its first item, so the output is a=1,3 and B=2,1.
    // With case_sensitive the groupers are A,B,a,b.
    const Agreement rows[] = {
        {"groupby sorts and groups ignoring case; a group's grouper is its first item's",
         "{% for g in [[1, 'a'], [2, 'B'], [1, 'b'], [3, 'A']] | groupby(1) %}{{ g[0] }}={{ g[1] | map(attribute=0) | join(',') }};{% endfor %}"
         "{{ [[1, 'a'], [2, 'B'], [1, 'b'], [3, 'A']] | groupby(1, case_sensitive=true) | map(attribute=0) | join(',') }}",
         "a=1,3;B=2,1;A,B,a,b"},
        {"groupby numbers equal in value, with a default for what is missing",
         "{% for g in [[2, 'a'], [1.0, 'b'], [1, 'c'], []] | groupby('0', default=2) %}{{ g[0] }}:{{ g[1] | length }} {% endfor %}",
         "1.0:2 2:2 "},
        {"groupby cannot order texts and numbers", "{{ [[1], ['a']] | groupby(0) }}", nullptr},
        {"selectattr and rejectattr with a test, an argument, or the attribute's truth",
         "{% set xs = [[1, 'a'], [2, 'b'], [3, 'c'], [0, 'd']] %}{{ xs | selectattr(0, 'odd') | map(attribute=1) | join }}|"
         "{{ xs | rejectattr(0, 'lt', 2) | map(attribute=1) | join }}|{{ xs | selectattr(0) | map(attribute=1) | join }}|"
         "{{ xs | rejectattr('1', 'in', 'abc') | map(attribute=0) | join }}",
         "ac|bc|abc|0"},
        {"map(attribute=...) with a default; join of an attribute",
         "{{ [[1, 'a'], [2], [3, 'c']] | map(attribute=1, default='-') | join }} {{ [[1, 'a'], [2, 'b']] | join(', ', attribute=1) }} "
         "{{ [[1, 'a'], [2, 'b']] | join(attribute=0) }}",
         "a-c a, b 12"},
        {"unique keeps first occurrences", "{{ ['a', 'B', 'b', 'A', 1, 1.0] | unique | join(',') }} {{ ['a', 'A'] | unique(true) | join(',') }} "
                                           "{{ [[1, 'x'], [2, 'X'], [3, 'y']] | unique(attribute=1) | map(attribute=0) | join(',') }}",
         "a,B,1 a,A 1,3"},
        {"min and max", "{{ [3, 1.5, 2] | min }} {{ ['b', 'A', 'c'] | max }} {{ ['b', 'A', 'C'] | max(case_sensitive=true) }} "
                        "{{ [[1, 'b'], [2, 'a'], [3, 'A']] | min(attribute=1) | first }} {{ [[1, 5], [2, 9], [3, 9]] | max(attribute='1') | first }}",
         "1.5 c b 2 2"},
        {"sum", "{{ [1, 2.5, 3] | sum }} {{ [[1, 2], [3, 4]] | sum(attribute=1) }} {{ [1, 2] | sum(start=10) }} {{ [] | sum }}", "6.5 6 13 0"},
        {"sum needs numbers", "{{ ['a', 'b'] | sum }}", nullptr},
        {"batch and slice",
         "{% for row in [1, 2, 3, 4, 5] | batch(2) %}{{ row | join(',') }};{% endfor %}"
         "{% for row in [1, 2, 3, 4, 5] | batch(3, 0) %}{{ row | join(',') }};{% endfor %}"
         "{% for col in [1, 2, 3, 4, 5, 6, 7] | slice(3) %}{{ col | join(',') }};{% endfor %}"
         "{% for col in [1, 2, 3, 4, 5, 6, 7] | slice(3, 'x') %}{{ col | join(',') }};{% endfor %}{{ [] | slice(2) | list | length }}",
         "1,2;3,4;5;1,2,3;4,5,0;1,2,3;4,5;6,7;1,2,3;4,5,x;6,7,x;2"},
        {"slice into no slices", "{{ [1] | slice(0) | list }}", nullptr},
        {"list and reverse", "{{ 'abc' | list | join(',') }} {{ '订单表' | reverse }} {{ [1, 2, 3] | reverse | join }} {{ '订单' | list | last }}",
         "a,b,c 表单订 321 单"},
    };
    expect_agreement(rows);
}

TEST(BuiltinFilters, TestsAgreeWithJinja) {
    // For the eight one-item lists the counts read none 1, boolean 2, true 1, false 1, string 2,
    // number 4 (the booleans count as numbers), integer 1 (they do not count as integers), float
    // 1, sequence 3 and iterable 3 ('a', [] and ''), and defined 8.
    const Agreement rows[] = {
        {"tests of kind",
         "{% set xs = [[1], [2.5], ['a'], [none], [true], [false], [[]], ['']] %}"
         "{% for t in ['none', 'boolean', 'true', 'false', 'string', 'number', 'integer', 'float', 'sequence', 'iterable', 'defined'] %}"
         "{{ xs | selectattr(0, t) | list | length }}{% endfor %}",
         "12112411338"},
        {"comparisons under all their names",
         "{% for t in ['eq', 'equalto', '==', 'ne', '!=', 'lt', '<', 'lessthan', 'le', '<=', 'gt', '>', 'greaterthan', 'ge', '>='] %}"
         "{{ [[1], [2], [3], [4]] | selectattr(0, t, 2) | map(attribute=0) | join }},{% endfor %}"
         "{{ [['b'], ['B'], ['c']] | selectattr(0, '>', 'b') | map(attribute=0) | join }}",
         "2,2,2,134,134,1,1,1,12,12,34,34,34,234,234,c"},
        {"number and membership tests",
         "{% for t in ['odd', 'even'] %}{{ [[-3], [-2], [0], [7], [3.0]] | selectattr(0, t) | map(attribute=0) | join(' ') }},{% endfor %}"
         "{{ [[3], [4], [9]] | selectattr(0, 'divisibleby', 3) | map(attribute=0) | join }},"
         "{{ [[1], [2], [3]] | selectattr(0, 'in', [1, 3]) | map(attribute=0) | join }},"
         "{{ [['ab'], ['x']] | selectattr(0, 'in', 'abc') | map(attribute=0) | join }},"
         "{{ [[none], [0], ['']] | selectattr(0, 'sameas', none) | list | length }}",
         "-3 7 3.0,-2 0,39,13,ab,1"},
        {"a missing attribute is undefined to defined and undefined",
         "{{ [[1], []] | selectattr(0, 'defined') | list | length }}{{ [[1], [], []] | rejectattr(0, 'undefined') | list | length }}", "11"},
        {"an unknown test", "{{ [[1]] | selectattr(0, 'nosuch') | list }}", nullptr},
        {"odd needs a number", "{{ [['a']] | selectattr(0, 'odd') | list }}", nullptr},
        {"no order between a number and a text", "{{ [[1]] | selectattr(0, 'lt', 'a') | list }}", nullptr},
    };
    expect_agreement(rows);
}

TEST(BuiltinFilters, TextFiltersAgreeWithJinja) {
    // center follows Python's str.center. 'abc' in 8 has 5 spaces to place, 2 left and 3 right,
    // while 'ab' in 5 has 3 spaces, 2 left and 1 right. The default width is 80.
    const Agreement rows[] = {
        {"indent: width 4 by default, the first line and blank lines on request",
         "{{ 'a\\nb\\n\\nc' | indent }}|{{ 'a\\nb\\n\\nc' | indent(2, true) }}|{{ 'a\\nb\\n\\nc' | indent(2, blank=true) }}|"
         "{{ 'a\\nb' | indent('> ', first=true) }}",
         "a\n    b\n\n    c|  a\n  b\n\n  c|a\n  b\n  \n  c|> a\n> b"},
        {"center", "[{{ 'abc' | center(8) }}][{{ 'ab' | center(5) }}][{{ 'abcdef' | center(3) }}]{{ 'x' | center | length }}",
         "[  abc   ][  ab ][abcdef]80"},
        {"wordwrap at blanks, in hyphens and through long words, paragraph by paragraph",
         "{{ 'The quick brown fox jumps over the lazy dog' | wordwrap(10) }}|"
         "{{ 'a well-known supercalifragilistic word\\n\\nnext' | wordwrap(8, wrapstring='/') }}|"
         "{{ 'a well-known supercalifragilistic word' | wordwrap(8, false, '/', false) }}",
         "The quick\nbrown fox\njumps over\nthe lazy\ndog|a well-/known su/percalif/ragilist/ic word//next|"
         "a/well-known/supercalifragilistic/word"},
        {"wordwrap to no width", "{{ 'x' | wordwrap(0) }}", nullptr},
        {"truncate with Jinja's default leeway of 5",
         "{{ 'foo bar baz qux' | truncate(9) }}|{{ 'foo bar baz qux' | truncate(9, true) }}|{{ 'foo bar baz qux' | truncate(11) }}|"
         "{{ 'foo bar baz qux' | truncate(11, false, '...', 0) }}|{{ 'foo bar baz qux' | truncate(length=5, end='!', leeway=0) }}|"
         "{{ '订单订单订单订单订单' | truncate(4, true, '…', 0) }}",
         "foo...|foo ba...|foo bar baz qux|foo bar...|foo!|订单订…"},
        {"truncate shorter than its end", "{{ 'abcdef' | truncate(2, leeway=0) }}", nullptr},
        {"format as Python's %", "{{ '%s-%d|%5.2f|%x' | format('a', 7, 3.14159, 255) }}|{{ '%-4s|%03d|%%|%+i' | format('b', 5, 4) }}|"
                                 "{{ '%.3e|%#o|%X|%.2s' | format(12345.678, 8, 255, 'xyz') }}|{{ '100%%' | format }}",
         "a-7| 3.14|ff|b   |005|%|+4|1.235e+04|0o10|FF|xy|100%"},
        {"format with too few arguments", "{{ '%s %s' | format(1) }}", nullptr},
        {"format with too many arguments", "{{ '%s' | format(1, 2) }}", nullptr},
        {"format of a text as a number", "{{ '%d' | format('x') }}", nullptr},
        {"tojson escapes what HTML would read",
         "{{ ['a<b>', 'it\\'s & \"q\"', 1, 2.5, none, true, '中\\n', [], 1e300] | tojson }}",
         "[\"a\\u003cb\\u003e\", \"it\\u0027s \\u0026 \\\"q\\\"\", 1, 2.5, null, true, \"\\u4e2d\\n\", [], 1e+300]"},
        {"tojson indented", "{{ [1, ['x']] | tojson(2) }}", "[\n  1,\n  [\n    \"x\"\n  ]\n]"},
    };
    expect_agreement(rows);
}

TEST(BuiltinFilters, NumberFiltersAgreeWithJinja) {
    const Agreement rows[] = {
        {"round halves to even on the exact value; an integer stays one unless ceil or floor",
         "{{ 42.55 | round }} {{ 42.55 | round(1, 'floor') }} {{ 2.5 | round }} {{ 3.5 | round }} {{ 2.675 | round(2) }} "
         "{{ 1234 | round(-2) }} {{ 1250 | round(-2) }} {{ 42 | round }} {{ -0.5 | round(method='ceil') }} {{ 7 | round(method='floor') }} "
         "{{ 1234.5 | round(-1) }} {{ -2.5 | round }}",
         "43.0 42.5 2.0 4.0 2.67 1200 1200 42 0.0 7.0 1230.0 -2.0"},
        {"round by an unknown method", "{{ 1.5 | round(method='up') }}", nullptr},
        {"round of a text", "{{ 'a' | round }}", nullptr},
        {"abs", "{{ -3 | abs }} {{ -2.5 | abs }} {{ 4 | abs }}", "3 2.5 4"},
    };
    expect_agreement(rows);
}

// In the model tests expected is the rendered output; in the error tests it is the whole error
// message.
struct Case {
    const char* name;
    const char* text;
    const char* expected;
};

// Entities have no counterpart in Jinja2: these rows are ours alone.
TEST(BuiltinFilters, ReadAttributesOfModelEntities) {
    // The expected texts imply that OrderLine has Id and CustomerId of type 3 and Note of type 99.
    // That is why the sum is 3+3+99 = 105, the max by type is Note, and the min by name is
    // CustomerId.
    const Case cases[] = {
        {"groupby an attribute",
         "{% for g in object('OrderLine').properties | groupby('PropertyType') %}{{ g[0] }}: {{ g[1] | join(', ') }}; {% endfor %}",
         "3: Id, CustomerId; 99: Note; "},
        {"groupby through a path, with a default",
         "{% for g in model.objects | map(attribute='properties') | map(attribute='0') | groupby('object.ObjectName') %}{{ g[0] }} {% endfor %}"
         "{{ model.objects | groupby('Missing', default='-') | map(attribute=0) | join }}",
         "Customer OrderLine -"},
        {"selectattr and rejectattr",
         "{{ object('OrderLine').properties | selectattr('IsPrimary') | join }}|"
         "{{ object('OrderLine').properties | rejectattr('PropertyType', 'eq', 3) | join }}|"
         "{{ object('OrderLine').properties | selectattr('PropertyName', 'in', ['Id', 'Note']) | join(',') }}|"
         "{{ model.objects | selectattr('Missing', 'undefined') | length }}",
         "Id|Note|Id,Note|2"},
        {"map by attribute, and by property map as before",
         "{{ model.objects | map(attribute='ObjectName') | join(',') }} {{ object('OrderLine').properties | map(attribute='Missing', default='?') | join }} "
         "{{ object('OrderLine').properties[0] | map('CSharp') }} {{ object('OrderLine').properties[2] | map(MapName='Java') }}",
         "Customer,OrderLine ??? int String"},
        {"sum, min, max and unique of an attribute",
         "{{ object('OrderLine').properties | sum(attribute='PropertyType') }} {{ object('OrderLine').properties | max(attribute='PropertyType') }} "
         "{{ object('OrderLine').properties | min(attribute='PropertyName') }} "
         "{{ object('OrderLine').properties | unique(attribute='PropertyType') | join(',') }}",
         "105 Note CustomerId Id,Note"},
        {"join of an attribute", "{{ model.objects | join(', ', attribute='ObjectName') }}", "Customer, OrderLine"},
        {"tojson writes an entity as its name", "{{ object('Customer').properties | tojson }}", "[\"Id\", \"FullName\"]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh model, so no case depends on what an earlier one rendered.
        MemoryModel model;
        try {
            EXPECT_EQ(render(c.text, model), c.expected);
        } catch (const TemplateError& e) {
            // Catching the error turns a throwing case into that case's failure, so the remaining
            // cases still run.
            ADD_FAILURE() << e.what();
        }
    }
}

TEST(BuiltinFilters, ErrorsNameTheFilterAndWhere) {
    // Columns count from 1 and point at the filter's or test's name. In "{{ [1] | batch(0) }}" the
    // prefix "{{ [1] | " is 9 characters, so batch starts at column 10. On the second line of the
    // groupby case, "  {{ model.objects | " is 21 characters, giving column 22.
    const Case cases[] = {
        {"a count below one", "{{ [1] | batch(0) }}", "第 1 行，第 10 列: 过滤器 'batch' 的参数 'linecount' 应大于 0"},
        {"an argument of the wrong type", "{{ 'x' | center('a') }}", "第 1 行，第 10 列: 过滤器 'center' 的参数 'width' 需要整数，而不是文本"},
        {"an unknown test", "{{ [1] | selectattr(0, 'nosuch') }}", "第 1 行，第 10 列: 未知的测试 'nosuch'"},
        {"a test without its argument", "{{ [[1]] | selectattr(0, 'divisibleby') }}", "第 1 行，第 12 列: 测试 'divisibleby' 接受 1 个参数，而不是 0 个"},
        {"a test of the wrong type", "{{ [['a']] | rejectattr(0, 'even') }}", "第 1 行，第 14 列: 测试 'even' 需要数字，而不是文本"},
        {"a missing attribute", "\n  {{ model.objects | groupby('Missing') }}", "第 2 行，第 22 列: 过滤器 'groupby' 遇到没有 'Missing' 的项"},
        {"a property map and an attribute", "{{ model.objects | map('CSharp', attribute='x') }}",
         "第 1 行，第 20 列: 过滤器 'map' 不能同时给出映射名称和 'attribute'"},
        {"a format without its argument", "{{ '%s %d' | format('a') }}", "第 1 行，第 14 列: 过滤器 'format': 格式需要 2 个参数，只给了 1 个"},
        {"a format of the wrong type", "{{ '%x' | format(1.5) }}", "第 1 行，第 11 列: 过滤器 'format': %x 需要整数，而不是浮点数"},
        {"an unsupported format", "{{ '%c' | format(1) }}", "第 1 行，第 11 列: 过滤器 'format': 不支持格式字符 'c'"},
        {"unique of lists", "{{ [[1]] | unique }}", "第 1 行，第 12 列: 过滤器 'unique' 不能比较列表"},
        {"no order", "{{ [1, 'a'] | max }}", "第 1 行，第 15 列: 过滤器 'max' 无法比较整数和文本的顺序"},
        {"an integer sum too large", "{{ [9223372036854775807, 1] | sum }}", "第 1 行，第 31 列: 过滤器 'sum': 整数溢出"},
        {"round's method", "{{ 1 | round(method='up') }}", "第 1 行，第 8 列: 过滤器 'round' 的参数 'method' 应为 common、ceil 或 floor"},
        {"truncate shorter than its end", "{{ 'abcdef' | truncate(2) }}", "第 1 行，第 15 列: 过滤器 'truncate' 的长度 2 短于结尾 '...'"},
        {"an unknown keyword", "{{ [1] | sum(begin=1) }}", "第 1 行，第 14 列: 过滤器 'sum' 没有参数 'begin'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryModel model;
        try {
            const std::string out = render(c.text, model);
            // Here any successful render is a failure, and its output is shown.
            ADD_FAILURE() << "rendered: " << out;
        } catch (const TemplateError& e) {
            // Only the exact message passes, position included.
            EXPECT_EQ(std::string(e.what()), c.expected);
        }
    }
}

// A filter that would build more than the output limit fails before it builds anything.
TEST(BuiltinFilters, GrowthIsChargedBeforeBuilding) {
    // Each template would build more than the 4096-byte limit, even where the final output is
    // short. 1000 one-letter items behind list | length, or 1000 one-item batches behind batch |
    // length, must be charged as they are built, not as they are printed.
    const char* small[] = {
        "{{ 'x' | center(5000) }}",
        "{{ ('a ' * 1000) | wordwrap(1, wrapstring='x' * 100) }}",
        "{{ '%5000d' | format(1) }}",
        "{{ ('<' * 1000) | tojson }}",
        "{{ ('x' * 1000) | list | length }}",
        "{{ [1] | batch(1000, 0) | length }}",
        "{{ [1] | slice(1000) | length }}",
        "{{ ('a\\n' * 1000) | indent('x' * 10, blank=true) }}",
    };
    for (const char* text : small) {
        SCOPED_TRACE(text);
        MemoryModel model;
        try {
            // The limits are given directly, with 4096 as the output limit whose number appears in
            // the expected message.
            render_template(parse_template(text, {}), model, RenderLimits{4096, 1'000'000});
            ADD_FAILURE() << "no error";
        } catch (const TemplateError& e) {
            EXPECT_NE(std::string(e.what()).find("输出将超过 4096 字节"), std::string::npos) << e.what();
        }
    }
    // Sizes in the billions and trillions: a filter that allocated before charging would need
    // gigabytes here.
    const char* huge[] = {
        "{{ 'x' | center(2000000000) }}",
        "{{ '%2000000000s' | format('x') }}",
        "{{ [1] | batch(4000000000000, 0) }}",
        "{{ [1] | slice(4000000000000) }}",
    };
    for (const char* text : huge) {
        SCOPED_TRACE(text);
        MemoryModel model;
        rusage before{};
        ::getrusage(RUSAGE_SELF, &before);
        EXPECT_THROW(render(text, model), TemplateError);
        rusage after{};
        ::getrusage(RUSAGE_SELF, &after);
        // On Linux ru_maxrss is in kilobytes, so the bound allows a rise of at most 100 MiB in the
        // process's peak memory.
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 100L * 1024) << "kilobytes more at the peak";
    }
}

// It only adds up the bytes charged and enforces no limit, so a test can measure how much work a
// call reports.
class CountingBudget final : public GrowthBudget {
public:
    void charge_growth(std::uint64_t bytes, Position) override { charged += bytes; }
    std::uint64_t charged = 0;
};

// The table the language's 'is' and selectattr share: names, argument counts, and functions.
TEST(TemplateTestTable, FindsJinjasTestsWithTheirArguments) {
    EXPECT_EQ(find_test("nosuch"), nullptr);
    struct Row {
        const char* name;
        int min_args, max_args;
        bool takes_undefined;
        Value value;
        std::vector<Value> args;
        bool expected;
    };
    // Among these rows only defined and undefined accept an undefined value. sameas compares
    // identity, so false is not the same as 0. greaterthan compares a float with an integer.
    const Row rows[] = {
        {"defined", 0, 0, true, Value::undefined(), {}, false},
        {"undefined", 0, 0, true, Value::undefined(), {}, true},
        {"empty", 0, 0, false, Value::text(""), {}, true},
        {"empty", 0, 0, false, Value::integer(0), {}, false},
        {"divisibleby", 1, 1, false, Value::integer(-9), {Value::integer(3)}, true},
        {"odd", 0, 0, false, Value::integer(-3), {}, true},
        {"in", 1, 1, false, Value::text("de"), {Value::text("order")}, true},
        {"sameas", 1, 1, false, Value::boolean(false), {Value::integer(0)}, false},
        {"greaterthan", 1, 1, false, Value::floating(2.5), {Value::integer(2)}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TestInfo* test = find_test(row.name);
        ASSERT_NE(test, nullptr);
        EXPECT_EQ(test->min_args, row.min_args);
        EXPECT_EQ(test->max_args, row.max_args);
        EXPECT_EQ(test->takes_undefined, row.takes_undefined);
        CountingBudget budget;
        EXPECT_EQ(test->apply(row.value, row.args, Position{}, budget), row.expected);
    }
    CountingBudget budget;
    // A list of 50 ones: 2 is not in it, so the test has to scan all 50 items.
    const Value list = Value::list(std::make_shared<const ValueList>(ValueList(50, Value::integer(1))));
    const Value in_list[] = {list};
    find_test("in")->apply(Value::integer(2), std::span<const Value>(in_list), Position{}, budget);
    // At least one unit per scanned item is expected.
    EXPECT_GE(budget.charged, 50u) << "scanning a list counts as work";
    try {
        // The position passed to apply is the one the error reports, so callers decide where an
        // error points.
        find_test("even")->apply(Value::text("x"), {}, Position{3, 7}, budget);
        ADD_FAILURE() << "no error";
    } catch (const TemplateError& e) {
        EXPECT_EQ(e.at().line, 3);
        EXPECT_EQ(e.at().column, 7);
    }
}

}  // namespace
}  // namespace velmora::testing
