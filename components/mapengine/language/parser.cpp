/*
 * Turns template text into a tree of nodes and expressions. split_template cuts the text into
 * pieces, and BlockBuilder takes them in order. It appends text and output nodes to the current
 * block and keeps a stack of open blocks (if, for, macro, call, filter and the model and element
 * regions) that end tags must close innermost first. Each tag's content is tokenized with offsets
 * into the whole text. ExpressionParser parses those tokens by recursive descent, one method per
 * precedence level, resolving filters and tests by name as it goes. Nesting is bounded both by
 * recursion depth and by the height of each expression tree, and every error carries a line and
 * column from the shared LineMap.
 */
#include "components/mapengine/language/parser.h"

#include <algorithm>
#include <charconv>
#include <unordered_set>

#include "components/mapengine/language/filters.h"
#include "components/mapengine/language/lexer.h"
#include "components/mapengine/language/template_tests.h"

namespace velmora::mapengine {

namespace {

// Integer and Float tokens carry their parsed number, String carries its unescaped value, Symbol
// is an operator or punctuation, and End closes every token list.
enum class Tok { Name, Integer, Float, String, Symbol, End };

struct Token {
    Tok kind;
    std::string_view text;  // as written; for strings, without quotes and escapes resolved in value
    std::string value;
    std::int64_t number = 0;
    double real = 0;
    // An offset into the whole template, not into the tag, so the LineMap can turn it into a
    // position.
    std::size_t offset;
};

// Bytes from 0x80 up count as letters, so names may hold non-ASCII UTF-8 characters; digits may
// follow the first character but cannot start a name.
bool is_name_start(unsigned char c) { return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80; }
bool is_name_char(unsigned char c) { return is_name_start(c) || (c >= '0' && c <= '9'); }

// a and b as one text, with a blank between them where a Latin word meets the other part, as
// Chinese text sets such words apart ("endif 没有对应的开始", "模型结束标记没有对应的开始").
std::string joined(std::string_view a, std::string_view b) {
    // Any ASCII byte except a blank counts, punctuation included: when a ends in a Chinese
    // character and b is "'x'", a blank goes between them, and two Chinese ends get none.
    const auto latin = [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != ' '; };
    std::string out(a);
    if (!a.empty() && !b.empty() && (latin(a.back()) || latin(b.front()))) out += ' ';
    return out.append(b);
}

// The tokens of a tag's content, which starts at base in the template.
std::vector<Token> tokenize(std::string_view s, std::size_t base, const LineMap& lines) {
    std::vector<Token> out;
    // A guess of one token per three bytes, which only saves reallocations.
    out.reserve(s.size() / 3 + 2);
    std::size_t i = 0;
    // Errors point at base + at, the byte's place in the whole template.
    auto fail = [&](std::size_t at, const std::string& what) { throw TemplateError(lines.at(base + at), what); };
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        const std::size_t start = i;
        if (is_name_start(c)) {
            while (i < s.size() && is_name_char(static_cast<unsigned char>(s[i]))) ++i;
            out.push_back({Tok::Name, s.substr(start, i - start), {}, 0, 0, base + start});
        } else if (c >= '0' && c <= '9') {
            const auto digits = [&] {
                while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
            };
            digits();
            bool real = false;
            // A point starts a fraction only when a digit follows it, so "1.name" is the integer 1
            // followed by "." and a name.
            if (i + 1 < s.size() && s[i] == '.' && s[i + 1] >= '0' && s[i + 1] <= '9') {
                ++i;
                digits();
                real = true;
            }
            // The exponent is taken only when a digit follows its optional sign: "2e" is the
            // integer 2 followed by the name "e".
            if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
                std::size_t j = i + 1;
                if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
                if (j < s.size() && s[j] >= '0' && s[j] <= '9') {
                    i = j;
                    digits();
                    real = true;
                }
            }
            Token t{real ? Tok::Float : Tok::Integer, s.substr(start, i - start), {}, 0, 0, base + start};
            if (real) {
                std::from_chars(s.data() + start, s.data() + i, t.real);
            } else {
                auto [p, ec] = std::from_chars(s.data() + start, s.data() + i, t.number);
                // An integer past 64 bits fails here, such as 9223372036854775808; a minus sign is
                // a separate token, so the literal is read before any negation.
                if (ec != std::errc()) fail(start, "整数 " + std::string(t.text) + " 超出 64 位");
            }
            out.push_back(std::move(t));
        } else if (c == '"' || c == '\'') {
            Token t{Tok::String, {}, {}, 0, 0, base + start};
            for (++i;; ++i) {
                // Running out of content before the closing quote reports the position of the
                // opening quote.
                if (i >= s.size()) fail(start, "文本常量没有结束");
                if (s[i] == static_cast<char>(c)) break;
                if (s[i] != '\\') {
                    t.value += s[i];
                    continue;
                }
                if (++i >= s.size()) fail(start, "文本常量没有结束");
                switch (s[i]) {
                    case 'n': t.value += '\n'; break;
                    case 't': t.value += '\t'; break;
                    case 'r': t.value += '\r'; break;
                    case '\\':
                    case '"':
                    case '\'': t.value += s[i]; break;
                    // Only these escapes exist, and any other reports the position of its
                    // backslash.
                    default: fail(i - 1, std::string("未知的转义 \\") + s[i]);
                }
            }
            // Steps past the closing quote, so text covers the literal with both quotes.
            ++i;
            t.text = s.substr(start, i - start);
            out.push_back(std::move(t));
        } else {
            // Two-character operators are tried first, so "**" is one token and not two "*".
            static constexpr std::string_view two[] = {"==", "!=", "<=", ">=", "//", "**"};
            std::size_t n = 1;
            for (auto op : two)
                if (s.substr(i, 2) == op) n = 2;
            // Any other character, such as "!" alone or "{", is rejected at its own position.
            if (n == 1 && std::string_view("()[],.|~+-*/%<>=:").find(static_cast<char>(c)) == std::string_view::npos)
                fail(i, std::string("意外的字符 '") + static_cast<char>(c) + "'");
            i += n;
            out.push_back({Tok::Symbol, s.substr(start, n), {}, 0, 0, base + start});
        }
    }
    // The End token sits at the end of the content, so errors about the end of the tag point just
    // after the last token.
    out.push_back({Tok::End, {}, {}, 0, 0, base + s.size()});
    return out;
}

// Parses one tag's tokens: p_ indexes the current token, and each method consumes what it parses
// and leaves p_ on the first token it did not use.
class ExpressionParser {
public:
    ExpressionParser(std::vector<Token> tokens, const LineMap& lines) : t_(std::move(tokens)), lines_(lines) {}

    // Clamps to the last token, which tokenize always makes End, so looking past the end never
    // goes out of range.
    const Token& peek(std::size_t ahead = 0) const { return t_[std::min(p_ + ahead, t_.size() - 1)]; }
    bool at_end() const { return peek().kind == Tok::End; }
    bool is_word(std::string_view w, std::size_t ahead = 0) const { return peek(ahead).kind == Tok::Name && peek(ahead).text == w; }
    bool is_symbol(std::string_view s) const { return peek().kind == Tok::Symbol && peek().text == s; }
    Position position() const { return lines_.at(peek().offset); }

    [[noreturn]] void fail(const std::string& what) const { throw TemplateError(position(), what); }
    // The current token as written, in quotes, or a phrase for the end of the tag.
    std::string describe() const {
        return peek().kind == Tok::End ? std::string("标签结尾") : "'" + std::string(peek().text) + "'";
    }
    void expect_symbol(std::string_view s) {
        if (!is_symbol(s)) fail("应为 '" + std::string(s) + "'" + joined("，实际为", describe()));
        ++p_;
    }
    void expect_word(std::string_view w) {
        if (!is_word(w)) fail("应为 '" + std::string(w) + "'" + joined("，实际为", describe()));
        ++p_;
    }
    // Accepts any Name token; callers that must refuse some names check them afterwards.
    std::string name(const char* what) {
        if (peek().kind != Tok::Name) fail("应为" + std::string(what) + joined("，实际为", describe()));
        return std::string(t_[p_++].text);
    }
    void expect_end() {
        if (!at_end()) fail(joined("意外的", describe()));
    }

    // A Conditional has the operands value, condition and else; without else, the third is a
    // Literal left at its default value. The else part recurses into expression, so "a if b else c
    // if d else e" nests to the right.
    ExprPtr expression() {
        Depth guard(*this);
        ExprPtr e = or_expr();
        if (is_word("if")) {
            auto c = make(ExprKind::Conditional);
            ++p_;
            attach(*c, std::move(e));
            attach(*c, or_expr());
            if (is_word("else")) {
                ++p_;
                attach(*c, expression());
            } else {
                attach(*c, make(ExprKind::Literal));
            }
            return c;
        }
        return e;
    }

    // A filter block's chain: "upper | indent(2)" applied to its rendered body.
    ExprPtr filter_chain() {
        auto input = make(ExprKind::Name);
        input->name = std::string(kFilterBlockInput);
        // A "|" token is inserted before the first filter name, at that name's offset, so the
        // chain parses like "input | upper | indent(2)" with a Name node as its input. The offset
        // is read while the argument is built, before insert can reallocate t_.
        t_.insert(t_.begin() + static_cast<std::ptrdiff_t>(p_), Token{Tok::Symbol, "|", {}, 0, 0, peek().offset});
        return filters_and_tests(std::move(input));
    }

    // An expression without a trailing "if ... else" (the sequence of a for loop).
    ExprPtr or_expr() {
        // Called on its own where a following "if" belongs to the statement, as in a for loop's
        // condition.
        ExprPtr e = and_expr();
        while (is_word("or")) e = binary_node(ExprKind::Or, std::move(e), [&] { return and_expr(); });
        return e;
    }

private:
    // Counts recursion through expression, not_expr, signed_operand and primary, and the
    // destructor undoes the count even when parsing throws. Parentheses add recursion but no tree
    // level, so "((((x))))" is bounded here and not by height.
    struct Depth {
        explicit Depth(ExpressionParser& p) : p_(p) {
            if (++p_.depth_ > kMaxNesting) p_.fail("表达式嵌套超过 " + std::to_string(kMaxNesting) + " 层");
        }
        ~Depth() { --p_.depth_; }
        ExpressionParser& p_;
    };

    // Adds an operand, keeping the tree within the nesting limit however it grows (chains
    // of operators or filters add a level per link without recursing here).
    void attach(Expr& parent, ExprPtr operand) {
        // height is the longest path below a node. A chain like a + b + c + ... is built by a
        // loop, each link one level higher, so this check is what bounds it.
        parent.height = std::max(parent.height, operand->height + 1);
        if (parent.height > kMaxNesting)
            throw TemplateError(parent.at, "表达式嵌套超过 " + std::to_string(kMaxNesting) + " 层");
        parent.operands.push_back(std::move(operand));
    }

    ExprPtr make(ExprKind k) {
        auto e = std::make_unique<Expr>();
        e->kind = k;
        // The position is the current token's, so a binary node, made before its operator is
        // consumed, points at the operator.
        e->at = position();
        return e;
    }

    template <class Next>
    ExprPtr binary_node(ExprKind k, ExprPtr left, Next&& next) {
        auto e = make(k);
        ++p_;
        attach(*e, std::move(left));
        attach(*e, next());
        return e;
    }

    // Builds one left-associative link: the tree so far becomes the left operand, next parses the
    // right one, and skip is the number of tokens the operator takes.
    ExprPtr binary_op(BinaryOp op, ExprPtr left, ExprPtr (ExpressionParser::*next)(), std::size_t skip = 1) {
        auto e = make(ExprKind::Binary);
        e->op = op;
        p_ += skip;
        attach(*e, std::move(left));
        attach(*e, (this->*next)());
        return e;
    }

    ExprPtr and_expr() {
        ExprPtr e = not_expr();
        while (is_word("and")) e = binary_node(ExprKind::And, std::move(e), [&] { return not_expr(); });
        return e;
    }

    // not binds looser than comparisons, so "not a == b" is "not (a == b)", and "not not x" nests
    // two Not nodes.
    ExprPtr not_expr() {
        if (is_word("not")) {
            Depth guard(*this);
            auto e = make(ExprKind::Not);
            ++p_;
            attach(*e, not_expr());
            return e;
        }
        return compare();
    }

    // Comparisons chain as in Jinja: a < b < c is a < b and b < c, b evaluated once.
    ExprPtr compare() {
        static constexpr std::pair<std::string_view, BinaryOp> ops[] = {
            {"==", BinaryOp::Equal}, {"!=", BinaryOp::NotEqual}, {"<", BinaryOp::Less},
            {"<=", BinaryOp::LessEqual}, {">", BinaryOp::Greater}, {">=", BinaryOp::GreaterEqual}};
        // One Compare node holds all operands, and chain holds the operators between them: "a < b
        // <= c" gives the operands a, b, c and the chain Less, LessEqual, so chain is always one
        // shorter than operands.
        ExprPtr first = additive();
        ExprPtr chain;
        for (;;) {
            BinaryOp op{};
            std::size_t skip = 1;
            bool matched = false;
            for (const auto& [text, o] : ops)
                if (is_symbol(text)) {
                    op = o;
                    matched = true;
                    break;
                }
            if (!matched && is_word("in")) {
                op = BinaryOp::In;
                matched = true;
            } else if (!matched && is_word("not") && is_word("in", 1)) {
                op = BinaryOp::NotIn;
                skip = 2;
                matched = true;
            }
            // With no operator, the operand is returned unwrapped, so every Compare node has at
            // least one operator.
            if (!matched) return chain ? std::move(chain) : std::move(first);
            if (!chain) {
                chain = make(ExprKind::Compare);
                attach(*chain, std::move(first));
            }
            p_ += skip;
            chain->chain.push_back(op);
            attach(*chain, additive());
        }
    }

    // Jinja's order from here down: + and -, then ~, then * / // %, then **, then unary - and +.
    ExprPtr additive() {
        ExprPtr e = concat();
        for (;;) {
            // The loop builds left-deep trees: "a - b - c" is "(a - b) - c".
            if (is_symbol("+")) e = binary_op(BinaryOp::Add, std::move(e), &ExpressionParser::concat);
            else if (is_symbol("-")) e = binary_op(BinaryOp::Subtract, std::move(e), &ExpressionParser::concat);
            else return e;
        }
    }

    ExprPtr concat() {
        ExprPtr e = multiplicative();
        while (is_symbol("~")) e = binary_op(BinaryOp::Concat, std::move(e), &ExpressionParser::multiplicative);
        return e;
    }

    ExprPtr multiplicative() {
        static constexpr std::pair<std::string_view, BinaryOp> ops[] = {
            {"*", BinaryOp::Multiply}, {"/", BinaryOp::Divide}, {"//", BinaryOp::FloorDivide}, {"%", BinaryOp::Modulo}};
        ExprPtr e = power();
        for (;;) {
            bool matched = false;
            for (const auto& [text, op] : ops)
                if (is_symbol(text)) {
                    // "//" arrives from the tokenizer as one token, so it never matches "/".
                    e = binary_op(op, std::move(e), &ExpressionParser::power);
                    matched = true;
                    break;
                }
            if (!matched) return e;
        }
    }

    ExprPtr power() {
        ExprPtr e = unary();
        while (is_symbol("**")) e = binary_op(BinaryOp::Power, std::move(e), &ExpressionParser::unary);
        return e;
    }

    // A sign binds tighter than filters and tests: -n|string is (-n)|string.
    ExprPtr unary() {
        ExprPtr e = signed_operand();
        return filters_and_tests(std::move(e));
    }

    ExprPtr signed_operand() {
        if (is_symbol("-") || is_symbol("+")) {
            Depth guard(*this);
            // Signs recurse, so "--x" is a Negate inside a Negate, each counted by Depth.
            auto e = make(is_symbol("-") ? ExprKind::Negate : ExprKind::Plus);
            ++p_;
            attach(*e, signed_operand());
            return e;
        }
        return postfix();
    }

    void arguments(Expr& into, std::string_view close) {
        // A trailing comma before close is accepted, as in "[1, 2,]"; a missing comma between
        // items stops the loop, and expect_symbol reports the token it found.
        while (!is_symbol(close)) {
            attach(into, expression());
            if (!is_symbol(",")) break;
            ++p_;
        }
        expect_symbol(close);
    }

    ExprPtr postfix() {
        ExprPtr e = primary();
        for (;;) {
            // Attribute, index and call suffixes may follow each other in any order, each wrapping
            // the tree so far: "a.b[0](x)" is a Call on an Index on an Attribute.
            if (is_symbol(".")) {
                auto a = make(ExprKind::Attribute);
                ++p_;
                // Only a Name token may follow the point, so "x.0" is rejected.
                a->name = name("属性名");
                attach(*a, std::move(e));
                e = std::move(a);
            } else if (is_symbol("[")) {
                auto a = make(ExprKind::Index);
                ++p_;
                attach(*a, std::move(e));
                attach(*a, expression());
                expect_symbol("]");
                e = std::move(a);
            } else if (is_symbol("(")) {
                auto a = make(ExprKind::Call);
                ++p_;
                attach(*a, std::move(e));
                arguments(*a, ")");
                e = std::move(a);
            } else {
                break;
            }
        }
        return e;
    }

    ExprPtr filters_and_tests(ExprPtr e) {
        while (is_symbol("|")) {
            ++p_;
            auto f = make(ExprKind::Filter);
            f->name = name("过滤器名");
            // Filters are resolved at parse time, and an unknown name fails at the filter name's
            // position.
            f->filter = find_filter(f->name);
            if (!f->filter) throw TemplateError(f->at, "未知的过滤器 '" + f->name + "'");
            attach(*f, std::move(e));
            if (is_symbol("(")) {
                ++p_;
                filter_arguments(*f);
            }
            // n counts the arguments without the input, including the holes that filter_arguments
            // filled.
            const int n = static_cast<int>(f->operands.size()) - 1;
            if (n < f->filter->min_args || n > f->filter->max_args)
                throw TemplateError(f->at, "过滤器 '" + f->name + "' 接受 " + arity(*f->filter) + "，而不是 " + std::to_string(n) + " 个");
            e = std::move(f);
        }
        // A test comes after all the operand's filters; once the test is parsed, no further filter
        // is read here.
        if (is_word("is")) {
            auto t = make(ExprKind::Test);
            ++p_;
            if (is_word("not")) {
                t->negated = true;
                ++p_;
            }
            // Test errors point at the test name, after any "not".
            const Position at = position();
            t->name = name("测试名");
            t->test = find_test(t->name);
            if (!t->test) throw TemplateError(at, "未知的测试 '" + t->name + "'");
            attach(*t, std::move(e));
            // Arguments in brackets, or one without them as in Jinja: "is divisibleby 3".
            if (is_symbol("(")) {
                ++p_;
                arguments(*t, ")");
            } else if (starts_test_argument()) {
                // An argument without brackets is parsed by postfix, with no sign or operators: in
                // "x is divisibleby 3 and y" it takes only 3.
                attach(*t, postfix());
            }
            const int n = static_cast<int>(t->operands.size()) - 1;
            if (n < t->test->min_args || n > t->test->max_args)
                throw TemplateError(at, "测试 '" + t->name + "' 接受 " +
                                            (t->test->min_args == t->test->max_args
                                                 ? std::to_string(t->test->min_args)
                                                 : std::to_string(t->test->min_args) + " 到 " + std::to_string(t->test->max_args)) +
                                            " 个参数，而不是 " + std::to_string(n) + " 个");
            e = std::move(t);
        }
        return e;
    }

    // A filter's arguments: positional ones, then keyword ones ("reverse=true") placed by the
    // filter's parameter names; a place left open holds an undefined value.
    void filter_arguments(Expr& f) {
        // given is indexed by parameter slot: positional arguments append, and keywords may fill
        // any slot, growing the vector as needed.
        std::vector<ExprPtr> given;
        bool keywords = false;
        while (!is_symbol(")")) {
            if (peek().kind == Tok::Name && peek(1).kind == Tok::Symbol && peek(1).text == "=") {
                keywords = true;
                const Position at = position();
                const std::string key = name("参数名");
                ++p_;
                std::size_t slot = kMaxFilterArgs;
                for (std::size_t i = 0; i < kMaxFilterArgs; ++i)
                    if (!f.filter->params[i].empty() && f.filter->params[i] == key) slot = i;
                if (slot == kMaxFilterArgs) throw TemplateError(at, "过滤器 '" + f.name + "' 没有参数 '" + key + "'");
                if (given.size() <= slot) given.resize(slot + 1);
                // A keyword naming a slot already filled, positionally or by keyword, is an error:
                // if the first parameter is a, "f(1, a=2)" fails here.
                if (given[slot]) throw TemplateError(at, "过滤器 '" + f.name + "' 的参数 '" + key + "' 给了两次");
                given[slot] = expression();
            } else {
                if (keywords) fail("位置参数不能跟在关键字参数之后");
                given.push_back(expression());
            }
            if (!is_symbol(",")) break;
            ++p_;
        }
        expect_symbol(")");
        // Holes before the last filled slot become undefined literals: a keyword for the third
        // parameter alone gives the input, then undefined, undefined and that value, so n is 3.
        for (ExprPtr& g : given) {
            if (!g) {
                g = make(ExprKind::Literal);
                g->literal = Value::undefined();
            }
            attach(f, std::move(g));
        }
    }

    // True for a literal, "[" or a name other than these keywords: "x is defined and y" gives
    // defined no argument, while "x is sameas none" takes none as its argument.
    bool starts_test_argument() const {
        const Token& t = peek();
        if (t.kind == Tok::Integer || t.kind == Tok::Float || t.kind == Tok::String) return true;
        if (t.kind == Tok::Symbol) return t.text == "[";
        if (t.kind != Tok::Name) return false;
        static constexpr std::string_view words[] = {"else", "or", "and", "if", "in", "not", "is"};
        for (auto w : words)
            if (t.text == w) return false;
        return true;
    }

    static std::string arity(const FilterInfo& f) {
        if (f.min_args == f.max_args) return std::to_string(f.min_args) + " 个参数";
        return std::to_string(f.min_args) + " 到 " + std::to_string(f.max_args) + " 个参数";
    }

    // Depth here bounds nesting in brackets, which recurses through expression without adding a
    // node; "(x)" returns x itself.
    ExprPtr primary() {
        Depth guard(*this);
        const Token& t = peek();
        if (t.kind == Tok::Integer) {
            auto e = make(ExprKind::Literal);
            e->literal = Value::integer(t.number);
            ++p_;
            return e;
        }
        if (t.kind == Tok::Float) {
            auto e = make(ExprKind::Literal);
            e->literal = Value::floating(t.real);
            ++p_;
            return e;
        }
        if (t.kind == Tok::String) {
            auto e = make(ExprKind::Literal);
            e->literal = Value::text(t.value);
            ++p_;
            return e;
        }
        if (t.kind == Tok::Name) {
            static constexpr std::string_view reserved[] = {"and", "or", "not", "in", "is", "if", "else"};
            for (auto r : reserved)
                if (t.text == r) fail(joined("意外的", describe()));
            auto e = make(ExprKind::Literal);
            // Both spellings of each constant become a literal value, with none as the default
            // Value; every other name becomes a Name node.
            if (t.text == "true" || t.text == "True") e->literal = Value::boolean(true);
            else if (t.text == "false" || t.text == "False") e->literal = Value::boolean(false);
            else if (t.text == "none" || t.text == "None") e->literal = Value();
            else {
                e->kind = ExprKind::Name;
                e->name = std::string(t.text);
            }
            ++p_;
            return e;
        }
        if (is_symbol("(")) {
            ++p_;
            ExprPtr e = expression();
            expect_symbol(")");
            return e;
        }
        if (is_symbol("[")) {
            auto e = make(ExprKind::ListLiteral);
            ++p_;
            arguments(*e, "]");
            return e;
        }
        // fail never returns, so no value is needed after it.
        fail(joined("应为表达式，实际为", describe()));
    }

    // Not const, because filter_chain inserts a token into it.
    std::vector<Token> t_;
    const LineMap& lines_;
    std::size_t p_ = 0;
    // The current recursion depth, kept by Depth.
    int depth_ = 0;
};

// Assembles pieces into nested blocks.
class BlockBuilder {
public:
    // current_ is the block that receives new nodes; it starts at the root and moves into and out
    // of block bodies as tags open and close.
    BlockBuilder(std::string_view text, const LineMap& lines) : text_(text), lines_(lines) { current_ = &root_; }

    Block run(std::vector<Piece> pieces) {
        for (Piece& piece : pieces) add(piece);
        // An unclosed block is reported at the start of the innermost one, naming the end tag it
        // needs.
        if (!open_.empty()) {
            const Open& o = open_.back();
            throw TemplateError(o.node->at, std::string(o.what) + "没有结束" + joined("（应为", o.end) + "）");
        }
        return std::move(root_);
    }

private:
    // what names the block and end names its closing tag, both used only in messages.
    struct Open {
        Node* node;
        std::string_view what, end;
    };

    Node& append(NodeKind kind, Position at) {
        // Nodes are held by unique_ptr, so the Node* kept in open_ stays valid when a block's
        // vector grows.
        auto n = std::make_unique<Node>();
        n->kind = kind;
        n->at = at;
        current_->push_back(std::move(n));
        return *current_->back();
    }

    void open(Node& n, Block* body, std::string_view what, std::string_view end) {
        // The stack of open blocks, and so the block nesting, is capped at kMaxNesting.
        if (static_cast<int>(open_.size()) >= kMaxNesting)
            throw TemplateError(n.at, "块嵌套超过 " + std::to_string(kMaxNesting) + " 层");
        open_.push_back({&n, what, end});
        current_ = body;
    }

    // Closes the innermost block, which must be of kind; restores the enclosing block.
    void close(NodeKind kind, Position at, std::string_view name) {
        // The end tag must match the innermost open block: in an if holding an open for, endif
        // fails, and the message names endfor.
        if (open_.empty() || open_.back().node->kind != kind)
            throw TemplateError(at, joined(name, "没有对应的开始") +
                                        (open_.empty() ? "" : joined("（应为", open_.back().end) + "）"));
        open_.pop_back();
        current_ = open_.empty() ? &root_ : innermost_block();
    }

    // The block to resume after an inner one closes: an if's latest branch, a for's else body once
    // its else has been seen, or the body otherwise.
    Block* innermost_block() {
        Node* n = open_.back().node;
        switch (n->kind) {
            case NodeKind::If: return &n->branches.back().body;
            case NodeKind::For: return in_else_.count(n) ? &n->else_body : &n->body;
            default: return &n->body;
        }
    }

    void add(Piece& piece) {
        const Position at = lines_.at(piece.offset);
        switch (piece.kind) {
            case PieceKind::Text: append(NodeKind::Text, at).text = std::move(piece.text); return;
            case PieceKind::Expression: {
                // The tag's content is tokenized with its own offset, so every position refers to
                // the whole template.
                ExpressionParser p(tokenize(piece.text, piece.content_offset, lines_), lines_);
                if (p.at_end()) throw TemplateError(at, "表达式标签为空");
                Node& n = append(NodeKind::Output, at);
                n.expr = p.expression();
                // Leftover tokens are an error, so "{{ a b }}" fails at b.
                p.expect_end();
                return;
            }
            case PieceKind::ModelStart: {
                Node& n = append(NodeKind::ModelRegion, at);
                // Regions are blocks like any other, and only their own end marker closes them.
                open(n, &n.body, "模型区域", "模型结束标记");
                return;
            }
            case PieceKind::ElementStart: {
                Node& n = append(NodeKind::ElementRegion, at);
                open(n, &n.body, "元素区域", "元素结束标记");
                return;
            }
            case PieceKind::ModelEnd: close(NodeKind::ModelRegion, at, "模型结束标记"); return;
            case PieceKind::ElementEnd: close(NodeKind::ElementRegion, at, "元素结束标记"); return;
            case PieceKind::Statement: statement(piece, at); return;
        }
    }

    // A name that can be assigned: not a constant.
    static std::string assignable(ExpressionParser& p, const char* what) {
        const Position at = p.position();
        std::string name = p.name(what);
        static constexpr std::string_view constants[] = {"true", "false", "none", "True", "False", "None"};
        for (auto c : constants)
            if (name == c) throw TemplateError(at, "不能给常量 '" + name + "' 赋值");
        return name;
    }

    // "(a, b)": the parameter names of a macro or a call block's caller.
    static std::vector<std::string> parameter_names(ExpressionParser& p) {
        std::vector<std::string> names;
        p.expect_symbol("(");
        while (!p.is_symbol(")")) {
            names.push_back(p.name("参数名"));
            if (!p.is_symbol(",")) break;
            p.expect_symbol(",");
        }
        p.expect_symbol(")");
        return names;
    }

    void statement(const Piece& piece, Position at) {
        ExpressionParser p(tokenize(piece.text, piece.content_offset, lines_), lines_);
        if (p.at_end()) throw TemplateError(at, "语句标签为空");
        // The first token must be a name, the statement keyword; anything else fails and reports
        // the token found.
        const std::string keyword = p.name("语句");
        if (keyword == "if") {
            Node& n = append(NodeKind::If, at);
            // The first branch holds the condition, and the tag's body goes into that branch.
            n.branches.push_back({p.expression(), {}});
            open(n, &n.branches.back().body, "if 块", "endif");
        } else if (keyword == "elif" || keyword == "else") {
            Node* top = open_.empty() ? nullptr : open_.back().node;
            if (top && top->kind == NodeKind::If) {
                // A branch without a condition is an else, so no elif or else may follow it.
                if (!top->branches.back().condition) throw TemplateError(at, keyword + " 出现在 else 之后");
                top->branches.push_back({keyword == "elif" ? p.expression() : nullptr, {}});
                current_ = &top->branches.back().body;
            } else if (top && top->kind == NodeKind::For && keyword == "else" && !in_else_.count(top)) {
                in_else_.insert(top);
                current_ = &top->else_body;
            } else {
                throw TemplateError(at, keyword + " 不在 if 块中");
            }
        } else if (keyword == "for") {
            Node& n = append(NodeKind::For, at);
            n.name = assignable(p, "循环变量");
            // "for key, items in pairs" unpacks each item, a list of as many values.
            if (p.is_symbol(",")) {
                // With several names, params holds all of them, the first included; with one name,
                // params stays empty and only name is set.
                n.params.push_back(n.name);
                while (p.is_symbol(",")) {
                    p.expect_symbol(",");
                    n.params.push_back(assignable(p, "循环变量"));
                }
            }
            for (const std::string& name : n.params.empty() ? std::vector<std::string>{n.name} : n.params)
                if (name == "loop") throw TemplateError(at, "'loop' 不能作为循环变量（它是循环本身）");
            p.expect_word("in");
            // or_expr leaves a following "if" for the loop's condition: "for x in items if x.ok"
            // sets condition instead of parsing a conditional expression.
            n.expr = p.or_expr();
            if (p.is_word("if")) {
                p.expect_word("if");
                n.condition = p.expression();
            }
            open(n, &n.body, "for 块", "endfor");
        } else if (keyword == "set") {
            Node& n = append(NodeKind::Set, at);
            n.name = assignable(p, "变量名");
            p.expect_symbol("=");
            n.expr = p.expression();
        } else if (keyword == "macro") {
            Node& n = append(NodeKind::Macro, at);
            n.name = p.name("宏名");
            n.params = parameter_names(p);
            open(n, &n.body, "宏", "endmacro");
        } else if (keyword == "call") {
            // {% call name(args) %} or {% call(a, b) name(args) %}: the body is the macro's caller().
            Node& n = append(NodeKind::CallBlock, at);
            if (p.is_symbol("(")) n.params = parameter_names(p);
            n.expr = p.expression();
            // The outermost node must be a Call, so a bare name or a filtered call is refused.
            if (n.expr->kind != ExprKind::Call) throw TemplateError(at, "call 块需要一个宏调用");
            n.name = "caller";
            open(n, &n.body, "call 块", "endcall");
        } else if (keyword == "filter") {
            Node& n = append(NodeKind::FilterBlock, at);
            // The chain is parsed with the block's rendered body as its input; see filter_chain.
            n.expr = p.filter_chain();
            open(n, &n.body, "filter 块", "endfilter");
        } else if (keyword == "include") {
            append(NodeKind::Include, at).expr = p.expression();
        } else if (keyword == "import") {
            Node& n = append(NodeKind::Import, at);
            n.expr = p.or_expr();
            p.expect_word("as");
            n.name = assignable(p, "模块名");
        } else if (keyword == "endcall") {
            close(NodeKind::CallBlock, at, "endcall");
        } else if (keyword == "endfilter") {
            close(NodeKind::FilterBlock, at, "endfilter");
        } else if (keyword == "endif") {
            close(NodeKind::If, at, "endif");
        } else if (keyword == "endfor") {
            close(NodeKind::For, at, "endfor");
        } else if (keyword == "endmacro") {
            close(NodeKind::Macro, at, "endmacro");
        } else {
            throw TemplateError(at, "未知的语句 '" + keyword + "'");
        }
        // Every statement must use all its tokens, so "{% endif x %}" fails at x.
        p.expect_end();
    }

    std::string_view text_;
    const LineMap& lines_;
    Block root_;
    Block* current_;
    std::vector<Open> open_;
    // The For nodes whose else has been seen, so that later pieces and innermost_block go to
    // else_body.
    std::unordered_set<const Node*> in_else_;
};

}  // namespace

// The LineMap is built once and shared by splitting, tokenizing and the builder; it lives until
// run returns, which covers every use of it.
Block parse_template(std::string_view text, const Delimiters& delimiters) {
    const LineMap lines(text);
    return BlockBuilder(text, lines).run(split_template(text, delimiters, lines));
}

}  // namespace velmora::mapengine
