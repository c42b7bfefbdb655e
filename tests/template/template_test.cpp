// The template language: statements, expressions, filters, regions, delimiters, whitespace
// and errors, as tables of template and expected output over a small model in memory.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <cstring>

#include "tests/template/memory_model.h"

namespace velmora::testing {
namespace {

struct Case {
    const char* name;
    const char* text;
    const char* expected;
};

void expect_all(std::initializer_list<Case> cases, const Delimiters& d = {}) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryModel model;
        try {
            EXPECT_EQ(render(c.text, model, d), c.expected);
        } catch (const TemplateError& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

TEST(TemplateTest, Statements) {
    expect_all({
        {"text only", "plain { text } %", "plain { text } %"},
        {"if elif else", "{% for n in [1, 2, 3] %}{% if n == 1 %}a{% elif n == 2 %}b{% else %}c{% endif %}{% endfor %}", "abc"},
        {"for over objects", "{% for o in model.objects %}{{ o.ObjectName }};{% endfor %}", "Customer;OrderLine;"},
        {"loop variables", "{% for x in ['a','b','c'] %}{{ loop.index }}{{ loop.index0 }}{{ loop.revindex }}{{ loop.length }}"
                           "{{ 'F' if loop.first }}{{ 'L' if loop.last }} {% endfor %}", "1033F 2123 3213L "},
        {"for with if filter", "{% for p in object('OrderLine').properties if not p.IsPrimary %}{{ p.PropertyName }}"
                               "{{ loop.index }}/{{ loop.length }} {% endfor %}", "CustomerId1/2 Note2/2 "},
        {"for else", "{% for x in [] %}x{% else %}empty{% endfor %}", "empty"},
        {"nested loops", "{% for o in model.objects %}{{ o.ObjectName }}({% for p in o.properties %}{{ p.PropertyName }}"
                         "{% if not loop.last %},{% endif %}{% endfor %}) {% endfor %}", "Customer(Id,FullName) OrderLine(Id,CustomerId,Note) "},
        {"set", "{% set o = object('Customer') %}{{ o.ObjectName }}-{% set n = 2 * 3 %}{{ n }}", "Customer-6"},
        {"set inside a loop stays there", "{% set x = 1 %}{% for i in [5] %}{% set x = i %}{{ x }}{% endfor %}{{ x }}", "51"},
        {"macro", "{% macro field(name, type) %}{{ type ~ ' ' if type is defined }}{{ name }};{% endmacro %}{{ field('Id', 'int') }}{{ field('X') }}", "int Id;X;"},
        {"macro sees top-level names", "{% set suffix = '!' %}{% macro shout(t) %}{{ t | upper }}{{ suffix }}{% endmacro %}{{ shout('hi') }}", "HI!"},
        {"recursive macro", "{% macro count(n) %}{{ n }}{% if n > 0 %}{{ count(n - 1) }}{% endif %}{% endmacro %}{{ count(3) }}", "3210"},
        {"raw", "{% raw %}{{ not processed }} {% if %}{% endraw %}", "{{ not processed }} {% if %}"},
        {"comments", "a{# gone #}b{%# gone too %}c", "abc"},
        {"bare names from the loop item", "{% for p in object('Customer').properties %}{{ PropertyName }} {% endfor %}", "Id FullName "},
        {"object() and relations", "{% set f = object('OrderLine').foreigns[0] %}{{ f.ForeignKey }}->{{ f.primary_object.ObjectName }}"
                                   "{{ object('Customer').referenced_by | length }}", "CustomerId->Customer1"},
        {"comment()", "{{ comment('Generated. Do not edit.') }}", "// Generated. Do not edit."},
        {"set from a macro call", "{% macro m() %}x{% endmacro %}{% set y = m() %}{% set z = m() ~ y %}{{ y }}{{ z }}", "xxx"},
        {"object() where a property has an object", "{% for p in object('Customer').properties %}{{ object('OrderLine') }}{% endfor %}",
         "OrderLineOrderLine"},
    });
}

TEST(TemplateTest, Expressions) {
    expect_all({
        {"literals", "{{ 'it\\'s' }}|{{ \"a\\tb\\n\" }}|{{ 42 }}|{{ true }}|{{ none }}|{{ [1, 'x'] }}", "it's|a\tb\n|42|true||[1, x]"},
        {"arithmetic", "{{ 7 + 3 * 2 }} {{ (7 + 3) * 2 }} {{ 7 / 2 }} {{ 7 % 4 }} {{ -3 - -5 }} {{ 'ab' * 3 }}", "13 20 3.5 3 2 ababab"},
        {"comparisons", "{{ 1 < 2 }}{{ 2 <= 1 }}{{ 'a' < 'b' }}{{ 3 >= 3 }}{{ 1 == 1 }}{{ 1 != 1 }}{{ '1' == 1 }}", "truefalsetruetruetruefalsefalse"},
        {"in and not in", "{{ 2 in [1, 2] }}{{ 'ord' in 'Order' }}{{ 'x' not in 'abc' }}", "truefalsetrue"},
        {"logic", "{{ true and false }}{{ false or 'x' }}{{ not 0 }}{{ '' or 'empty' }}", "falsextrueempty"},
        {"concatenation", "{{ 'a' ~ 1 ~ true }}{{ 'x' + 'y' }}{{ [1] + [2] }}", "a1truexy[1, 2]"},
        {"conditional", "{{ 'yes' if 1 else 'no' }}{{ 'yes' if 0 else 'no' }}[{{ 'only' if false }}]", "yesno[]"},
        {"access", "{{ model.objects[1].ObjectName }}{{ model.objects[-1]['ObjectName'] }}{{ [5, 6][0] }}", "OrderLineOrderLine5"},
        {"tests", "{{ x is defined }}{{ model is defined }}{{ x is undefined }}{{ '' is empty }}{{ [1] is not empty }}{{ none is none }}",
         "falsetruetruetruetruetrue"},
        {"default", "{{ x | default('d') }}{{ '' | default('e') }}{{ 'v' | default('d') }}{{ model.Nothing | default('m') }}", "devm"},
        {"writing entities writes their names", "{{ object('Customer') }} {{ model }}", "Customer Shop"},
    });
}

TEST(TemplateTest, Filters) {
    expect_all({
        {"case", "{{ 'order_line' | pascal }} {{ 'OrderLine' | camel }} {{ 'ORDER_LINE' | snake }} {{ 'Order Line' | kebab }} "
                 "{{ 'orderLine' | constant }} {{ 'hELLO wORLD' | capitalize }} {{ 'hello big world' | title }} {{ 'Ab' | upper }}{{ 'Ab' | lower }}",
         "OrderLine orderLine order_line order-line ORDER_LINE Hello world Hello Big World ABab"},
        {"words", "{{ 'Category' | plural }} {{ 'people' | singular }} {{ ' x ' | trim }}| {{ 'a-b-c' | replace('-', '+') }}", "Categories person x| a+b+c"},
        {"lists", "{{ [3, 1, 2] | sort | join(',') }} {{ [1, 2, 3] | first }}{{ [1, 2, 3] | last }} {{ 'abc' | length }}{{ [1, 2] | length }} "
                  "{{ '订单' | length }} {{ '订单' | first }}",
         "1,2,3 13 32 2 订"},
        {"sort, select and reject by attribute", "{{ object('OrderLine').properties | sort('PropertyName') | join(' ') }}|"
                                                 "{{ object('OrderLine').properties | select('IsPrimary') | join }}|"
                                                 "{{ object('OrderLine').properties | reject('IsPrimary') | join(' ') }}",
         "CustomerId Id Note|Id|CustomerId Note"},
        {"type mapping", "{% for p in object('OrderLine').properties %}{{ p.type | default('object') }}/{{ p | map('Java') }} {% endfor %}",
         "int/Integer int/Integer object/String "},
        {"conversions", "{{ '42' | int + 1 }} {{ 'x' | int }} {{ 12 | string ~ 'a' }} {{ true | int }}", "43 0 12a 1"},
        {"indent", "{{ 'a\nb\n\nc' | indent(2) }}", "a\n  b\n\n  c"},
        {"chained", "{{ object('OrderLine').ObjectName | snake | upper | replace('_', ' ') }}", "ORDER LINE"},
    });
}

TEST(TemplateTest, WhitespaceRules) {
    expect_all({
        {"a line with only a statement leaves no line", "a\n  {% if true %}\nb\n  {% endif %}\nc\n", "a\nb\nc\n"},
        {"statement with text beside it keeps its line", "a {% if true %}b{% endif %}\nc", "a b\nc"},
        {"comment alone on a line", "a\n{# note #}\nb", "a\nb"},
        {"expression tags keep their line", "  {{ 1 }}\n", "  1\n"},
        {"dash markers", "a  \n {{- 'x' -}} \n  b", "axb"},
        {"dash on statements", "{% for i in [1, 2] -%}\n  {{ i }}\n{%- endfor %}", "12"},
        {"crlf lines", "a\r\n{% if true %}\r\nb\r\n{% endif %}\r\n", "a\r\nb\r\n"},
        {"last line without a break", "x\n{% set a = 1 %}", "x\n"},
    });
}

TEST(TemplateTest, RuleDelimitersAndRegions) {
    Delimiters d;
    d.expression_start = "$(";
    d.expression_end = ")";
    d.statement_start = "<%";
    d.statement_end = "%>";
    d.model_start = "<Model>";
    d.model_end = "</Model>";
    d.element_start = "<Element>";
    d.element_end = "</Element>";
    expect_all({
        {"expressions with calls inside", "$( comment('x') ) $( 'a(b)' ) $( (1 + 2) * 3 )", "// x a(b) 9"},
        {"statements", "<% for o in model.objects %>$(o.ObjectName | snake) <% endfor %>", "customer order_line "},
        {"regions", "<Model>\ntable $(ObjectName):\n<Element>\n  $(PropertyName) $(type | default('?'))\n</Element>\n</Model>\n",
         "table Customer:\n  Id int\n  FullName string\ntable OrderLine:\n  Id int\n  CustomerId int\n  Note ?\n"},
        {"element region of an object set by name", "<% set o = object('Customer') %>\n<Element>$(PropertyName);</Element>", "Id;FullName;"},
        {"default markers are plain text here", "{{ x }} {% y %}", "{{ x }} {% y %}"},
    },
               d);
}

struct ErrorCase {
    const char* name;
    const char* text;
    const char* message;  // expected start of what()
};

TEST(TemplateTest, ErrorsNameLineAndColumn) {
    const ErrorCase cases[] = {
        {"unclosed block", "a\n{% for o in model.objects %}\nx", "第 2 行，第 1 列: for 块没有结束（应为 endfor）"},
        {"unclosed if", "{% if true %}", "第 1 行，第 1 列: if 块没有结束（应为 endif）"},
        {"stray end", "x {% endif %}", "第 1 行，第 3 列: endif 没有对应的开始"},
        {"mismatched end", "{% if 1 %}{% endfor %}", "第 1 行，第 11 列: endfor 没有对应的开始（应为 endif）"},
        {"unclosed tag", "ok\n  {{ x", "第 2 行，第 3 列: 标签没有结束（应为 \"}}\"）"},
        {"unknown filter", "{{ 'x' | shout }}", "第 1 行，第 10 列: 未知的过滤器 'shout'"},
        {"filter arguments", "{{ 'x' | replace('a') }}", "第 1 行，第 10 列: 过滤器 'replace' 接受 2 个参数，而不是 1 个"},
        {"undefined name", "line one\n  {{ missing }}", "第 2 行，第 6 列: 'missing' 未定义"},
        {"undefined attribute", "{{ model.Missing }}", "第 1 行，第 9 列: 实体没有属性 'Missing'"},
        {"bad syntax", "{{ 1 + }}", "第 1 行，第 8 列: 应为表达式，实际为标签结尾"},
        {"unexpected character", "{{ a $ b }}", "第 1 行，第 6 列: 意外的字符 '$'"},
        {"unknown statement", "{% loop x %}", "第 1 行，第 1 列: 未知的语句 'loop'"},
        {"column counts characters", "订单 {{ nope }}", "第 1 行，第 7 列: 'nope' 未定义"},
        {"type error", "{{ 1 + 'a' }}", "第 1 行，第 6 列: 不能对整数和文本使用 '+'"},
        {"left operand first", "{{ x + y }}", "第 1 行，第 4 列: 'x' 未定义"},
        {"division by zero", "{{ 1 / 0 }}", "第 1 行，第 6 列: 除数为零"},
        {"unknown object", "{{ object('Nope') }}", "第 1 行，第 10 列: 模型中没有名为 'Nope' 的对象"},
        {"element region without an object", "<Element>x</Element>", "第 1 行，第 1 列: 元素区域需要当前范围内有一个对象"},
    };
    Delimiters d;
    d.element_start = "<Element>";
    d.element_end = "</Element>";
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryModel model;
        try {
            const std::string out = render(c.text, model, d);
            ADD_FAILURE() << "rendered: " << out;
        } catch (const TemplateError& e) {
            EXPECT_EQ(std::string(e.what()).substr(0, std::strlen(c.message)), c.message);
        }
    }
}

std::string repeated(const char* piece, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += piece;
    return s;
}

TEST(TemplateTest, NestingAndRecursionAreBounded) {
    MemoryModel model;
    std::string deep_blocks;
    for (int i = 0; i < 150; ++i) deep_blocks += "{% if true %}";
    std::string deep_expression = "{{ " + std::string(300, '(') + "1" + std::string(300, ')') + " }}";
    const std::pair<std::string, const char*> cases[] = {
        {deep_blocks, "块嵌套超过 100 层"},
        {deep_expression, "表达式嵌套超过 100 层"},
        {"{% macro f(n) %}{{ f(n + 1) }}{% endmacro %}{{ f(0) }}", "宏相互调用超过 100 层"},
        {"{% set t = 'x' * 1000 %}{% for a in [1,2,3] %}{{ t }}{{ t }}{% endfor %}", "输出将超过 4096 字节"},
        {"{{ 'x' * 5000 }}", "输出将超过 4096 字节"},
        {"{% set t = [1,2,3,4,5,6,7,8,9,10] %}{% for a in t %}{% for b in t %}{% for c in t %}{% for d in t %}{% for e in t %}"
         "{% endfor %}{% endfor %}{% endfor %}{% endfor %}{% endfor %}",
         "模板运行时间过长（超过 20000 步）"},
        {"{{ 0" + repeated(" + 0", 200000) + " }}", "表达式嵌套超过 100 层"},
        {"{{ 'x'" + repeated(" | upper", 500) + " }}", "表达式嵌套超过 100 层"},
        {"{{ '' * 9223372036854775807 }}{{ 'abcd' * 4611686018427387904 }}", "输出将超过 4096 字节"},
        {"{% set s = 'x' * 1000 %}{% set s = s ~ s %}{% set s = s ~ s %}{% set s = s ~ s %}", "输出将超过 4096 字节"},
        {"{% set l = [] %}" + repeated("{% set l = [l] %}", 101), "列表嵌套超过 100 层"},
        {"{% set t = 'ab' * 2000 %}{% for i in [1,2,3,4,5,6,7,8,9,10] %}{% if 'b' * 1000 ~ 'c' in t %}{% endif %}{% endfor %}",
         "模板运行时间过长"},
        // Filters that grow a text are charged before they build it.
        {"{{ ('a\\n' * 1000) | indent(1000) }}", "输出将超过 4096 字节"},
        {"{{ ('x' * 1000) | replace('x', 'y' * 100) }}", "输出将超过 4096 字节"},
        {"{{ [1, 2, 3, 4, 5, 6, 7, 8, 9, 10] | join('x' * 1000) }}", "输出将超过 4096 字节"},
        // A list that shares its items many times over is measured, not written, first.
        {"{% set a = ['x' * 100] %}{% set a = [a, a, a, a, a, a, a, a, a, a] %}{% set a = [a, a, a, a, a, a, a, a, a, a] %}"
         "{{ a }}", "输出将超过 4096 字节"},
        {"{% set a = ['x' * 100] %}{% set a = [a, a, a, a, a, a, a, a, a, a] %}{% set a = [a, a, a, a, a, a, a, a, a, a] %}"
         "{{ a | join }}", "输出将超过 4096 字节"},
        {"{% set a = ['x' * 100] %}{% set a = [a, a, a, a, a, a, a, a, a, a] %}{% set a = [a, a, a, a, a, a, a, a, a, a] %}"
         "{{ a | upper }}", "输出将超过 4096 字节"},
        {"{% set a = ['x' * 100] %}{% set a = [a, a, a, a, a, a, a, a, a, a] %}{% set a = [a, a, a, a, a, a, a, a, a, a] %}"
         "{{ 'b' ~ a }}", "输出将超过 4096 字节"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(message);
        try {
            render_template(parse_template(text, {}), model, RenderLimits{4096, 20000});
            ADD_FAILURE() << "no error";
        } catch (const TemplateError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

// A value that would outgrow the output limit is refused before it is built, so memory
// stays near what the template's own values need.
TEST(TemplateLimitsTest, GrowingFiltersFailBeforeTheyAllocate) {
    MemoryModel model;
    const char* templates[] = {
        "{{ ('a\\n' * 10000000) | indent(1000) }}",
        "{{ ('x' * 1000000) | replace('x', 'y' * 100000) }}",
        "{% set a = ['x' * 1000] %}{% set a = [a, a, a, a, a, a, a, a, a, a] %}{% set a = [a, a, a, a, a, a, a, a, a, a] %}{% set a = [a, a, a, a, a, a, a, a, a, a] %}"
        "{% set a = [a, a, a, a, a, a, a, a, a, a] %}{% set a = [a, a, a, a, a, a, a, a, a, a] %}{% set a = [a, a, a, a, a, a, a, a, a, a] %}{{ a }}",
    };
    for (const char* text : templates) {
        SCOPED_TRACE(text);
        rusage before{};
        ::getrusage(RUSAGE_SELF, &before);
        try {
            render_template(parse_template(text, {}), model);
            ADD_FAILURE() << "no error";
        } catch (const TemplateError& e) {
            EXPECT_NE(std::string(e.what()).find("输出将超过"), std::string::npos) << e.what();
        }
        rusage after{};
        ::getrusage(RUSAGE_SELF, &after);
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 300L * 1024) << "kilobytes more at the peak";
    }
}

}  // namespace
}  // namespace velmora::testing
