// The tree a template text parses into: expressions, and nodes that write text, values
// and control flow.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "components/mapengine/language/position.h"
#include "components/mapengine/language/value.h"

namespace velmora::mapengine {

struct FilterInfo;
struct TestInfo;

// The name a filter block's rendered body goes by in its filter chain; no template can write it.
inline constexpr std::string_view kFilterBlockInput = " block";

enum class ExprKind {
    Literal,      // literal
    ListLiteral,  // operands
    Name,         // name
    Attribute,    // operands[0] . name
    Index,        // operands[0] [ operands[1] ]
    Call,         // operands[0] ( operands[1..] )
    Filter,       // operands[0] | filter ( operands[1..] )
    Test,         // operands[0] is [not] name ( operands[1..] )
    Not,          // not operands[0]
    Negate,       // - operands[0]
    Plus,         // + operands[0]
    And,
    Or,
    Binary,       // operands[0] op operands[1]
    Compare,      // operands[0] chain[0] operands[1] chain[1] operands[2] ...
    Conditional,  // operands[0] if operands[1] else operands[2]
};

enum class BinaryOp {
    Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, In, NotIn,
    Concat, Add, Subtract, Multiply, Divide, FloorDivide, Modulo, Power
};

struct Expr {
    ExprKind kind;
    Position at;
    std::string name;
    Value literal;
    BinaryOp op = BinaryOp::Equal;
    std::vector<BinaryOp> chain;  // Compare
    bool negated = false;
    const FilterInfo* filter = nullptr;
    const TestInfo* test = nullptr;
    std::vector<std::unique_ptr<Expr>> operands;
    int height = 1;  // levels of the tree below and including this node
    // For a name read from subjects: the kind of subject last read and the slot of the name.
    mutable const void* slot_kind = nullptr;
    mutable int slot = -1;
};
using ExprPtr = std::unique_ptr<Expr>;

enum class NodeKind { Text, Output, If, For, Set, Macro, ModelRegion, ElementRegion, CallBlock, FilterBlock, Include, Import };

struct Node;
using Block = std::vector<std::unique_ptr<Node>>;

struct Branch {
    ExprPtr condition;  // null for else
    Block body;
};

struct Node {
    NodeKind kind;
    Position at;
    std::string text;                 // Text
    ExprPtr expr;                     // Output, Set, For (the sequence), CallBlock (the call), FilterBlock (the filters),
                                      // Include and Import (the template's name)
    ExprPtr condition;                // For's optional if
    std::string name;                 // Set, For (the variable), Macro, Import (the module's name)
    std::vector<std::string> params;  // Macro, CallBlock (caller's), For (names a pair or more unpacks into)
    std::vector<Branch> branches;     // If
    Block body, else_body;            // For, Macro, regions
};

// What a macro statement defines (or a call block, as its caller); calls render body with
// the parameters bound and the names that were visible where it was defined.
struct MacroDefinition {
    const Node* node;
    std::vector<std::pair<std::string_view, Value>> closure;
};

}  // namespace velmora::mapengine
