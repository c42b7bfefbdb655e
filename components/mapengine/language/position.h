// Where something stands in a template text, and the error that names that place.
#pragma once

#include <stdexcept>
#include <string>

namespace velmora::mapengine {

// 1-based line, and 1-based column counted in characters.
struct Position {
    int line = 1;
    int column = 1;
};

// A template that cannot be parsed or rendered: "第 L 行，第 C 列: what is wrong".
class TemplateError : public std::runtime_error {
public:
    TemplateError(Position at, const std::string& problem)
        : std::runtime_error("第 " + std::to_string(at.line) + " 行，第 " + std::to_string(at.column) + " 列: " +
                             problem),
          at_(at) {}
    Position at() const { return at_; }

private:
    Position at_;
};

}  // namespace velmora::mapengine
