// Renders a parsed template against an environment.
#pragma once

#include <string>

#include "components/mapengine/language/subject.h"
#include "components/mapengine/language/syntax.h"

namespace velmora::mapengine {

// Output beyond max_output bytes (texts and lists too large to write count as well), or more
// than max_steps steps (nodes, loop passes, and the bytes or items an operation scans or
// builds), ends the run with an error, so no template can exhaust memory or run without end.
struct RenderLimits {
    std::size_t max_output = std::size_t(256) << 20;
    std::uint64_t max_steps = 500'000'000;
};

// How deep the renderer itself may recurse through nodes, expressions and macro calls.
inline constexpr int kMaxRenderDepth = 1000;

// The text root writes; throws TemplateError with the line and column of the failing part.
std::string render_template(const Block& root, Environment& environment, RenderLimits limits = {});
// The same into out, replacing what it held and reusing its storage.
void render_template(const Block& root, Environment& environment, std::string& out, RenderLimits limits = {});

}  // namespace velmora::mapengine
