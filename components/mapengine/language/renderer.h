// Renders a parsed template against an environment.
#pragma once

#include <string>

#include "components/mapengine/language/subject.h"
#include "components/mapengine/language/syntax.h"

namespace velmora::mapengine {

// Output beyond this size, or more steps than kMaxSteps, ends the run with an error, so no
// template can exhaust memory or run without end.
inline constexpr std::size_t kMaxOutput = std::size_t(256) << 20;
inline constexpr std::uint64_t kMaxSteps = 500'000'000;

// The text root writes; throws TemplateError with the line and column of the failing part.
std::string render_template(const Block& root, Environment& environment);

}  // namespace velmora::mapengine
