/*
 * Updates a parsed template in place when the new text changes only the inside of one quoted text
 * in a tag. It finds the changed span from the common prefix and suffix of the two texts. It then
 * checks that the span lies between a pair of matching quotes on one line with no escapes, and
 * looks for the Literal expression the tokenizer made at that opening quote with the old value. It
 * replaces that literal's value and shifts the columns of every later node and expression on the
 * same line by the change in character count.
 */
#include "components/mapengine/language/literal_edit.h"

#include <algorithm>

#include "components/mapengine/language/characters.h"

namespace velmora::mapengine {

namespace {

bool is_quote(char c) { return c == '"' || c == '\''; }

// Nothing in s can end a quoted text, start an escape or change a line number.
bool is_plain(std::string_view s) {
    // A quote or backslash would change where a literal ends or what its value is, and a line
    // break would move every later line, so spans holding any of them are never edited.
    return std::none_of(s.begin(), s.end(), [](char c) { return is_quote(c) || c == '\\' || c == '\n' || c == '\r'; });
}

// Visits e before its operands, depth first, skipping a null e and null operands.
template <class Visit>
void each_expr(Expr* e, const Visit& visit) {
    if (!e) return;
    visit(*e);
    for (auto& operand : e->operands) each_expr(operand.get(), visit);
}

// Every expression of the tree, and every node's position.
template <class VisitExpr, class VisitNode>
void each_part(Block& block, const VisitExpr& expr, const VisitNode& node) {
    for (auto& n : block) {
        node(*n);
        each_expr(n->expr.get(), expr);
        each_expr(n->condition.get(), expr);
        for (Branch& b : n->branches) {
            each_expr(b.condition.get(), expr);
            each_part(b.body, expr, node);
        }
        each_part(n->body, expr, node);
        each_part(n->else_body, expr, node);
    }
}

Position position_of(std::string_view text, std::size_t offset) {
    const std::string_view before = text.substr(0, offset);
    const std::size_t line_start = before.rfind('\n') + 1;  // 0 on the first line
    return {static_cast<int>(std::count(before.begin(), before.end(), '\n')) + 1,
            static_cast<int>(character_count(before.substr(line_start))) + 1};
}

}  // namespace

bool edit_literal(Block& tree, std::string_view parsed_text, std::string_view text) {
    const std::string_view& old = parsed_text;
    if (old == text) return true;
    // The suffix is capped at limit - prefix so the two never overlap: for old "ab" and text
    // "aab", prefix is 1 and suffix is 1, leaving old_part empty and new_part "a".
    const std::size_t limit = std::min(old.size(), text.size());
    std::size_t prefix = 0;
    while (prefix < limit && old[prefix] == text[prefix]) ++prefix;
    std::size_t suffix = 0;
    while (suffix < limit - prefix && old[old.size() - 1 - suffix] == text[text.size() - 1 - suffix]) ++suffix;
    // Whole characters on both sides of the change.
    while (prefix > 0 && ((prefix < old.size() && is_continuation_byte(old[prefix])) ||
                          (prefix < text.size() && is_continuation_byte(text[prefix]))))
        --prefix;
    while (suffix > 0 && is_continuation_byte(old[old.size() - suffix])) --suffix;
    const std::string_view old_part = old.substr(prefix, old.size() - suffix - prefix);
    const std::string_view new_part = text.substr(prefix, text.size() - suffix - prefix);
    if (!is_plain(old_part) || !is_plain(new_part)) return false;

    // The quoted text around the change, without escapes, on one line.
    std::size_t open = prefix;
    while (open > 0 && !is_quote(old[open - 1]) && old[open - 1] != '\\' && old[open - 1] != '\n') --open;
    // The scan back also stops at a backslash or line break, so the change must sit in one run of
    // plain characters after its opening quote; reaching the start of old without a quote also
    // refuses the edit.
    if (open == 0 || !is_quote(old[open - 1])) return false;
    --open;
    std::size_t close = prefix + old_part.size();
    // Looks for the same kind of quote that opened; a backslash or line break before it means an
    // escape or a second line inside the literal, which this edit does not cover.
    while (close < old.size() && old[close] != old[open]) {
        if (old[close] == '\\' || old[close] == '\n') return false;
        ++close;
    }
    if (close >= old.size()) return false;

    // The literal the tokenizer made of it starts at its opening quote.
    const Position at = position_of(old, open);
    const std::string_view old_value = old.substr(open + 1, close - open - 1);
    Expr* literal = nullptr;
    each_part(
        tree,
        [&](Expr& e) {
            // Requiring both the opening quote's position and the old value ties the quoted span
            // to a literal of the tree; a span between the closing quote of one literal and the
            // opening quote of the next matches nothing, and the edit is refused.
            if (e.kind == ExprKind::Literal && e.at.line == at.line && e.at.column == at.column &&
                e.literal.is(Value::Type::Text) && e.literal.as_text() == old_value)
                literal = &e;
        },
        [](Node&) {});
    if (!literal) return false;

    // The opening quote stays put and the closing quote moves by the length difference: {{ o("ab")
    // }} changed to {{ o("axb") }} has open 5, close 8, an empty old_part and new_part "x", so the
    // new value is text.substr(6, 3), "axb".
    literal->literal = Value::text(text.substr(open + 1, close + new_part.size() - old_part.size() - open - 1));
    // changed_at is the column of the first changed character; only positions strictly after it
    // shift, so the literal itself, which starts at the quote, keeps its column.
    const int changed_at = at.column + static_cast<int>(character_count(old.substr(open, prefix - open)));
    const int shift = static_cast<int>(character_count(new_part)) - static_cast<int>(character_count(old_part));
    const auto move = [&](Position& p) {
        if (p.line == at.line && p.column > changed_at) p.column += shift;
    };
    each_part(tree, [&](Expr& e) { move(e.at); }, [&](Node& n) { move(n.at); });
    return true;
}

}  // namespace velmora::mapengine
