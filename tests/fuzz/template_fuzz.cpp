// Feeds the template parser and renderer arbitrary text over a small model in memory. The
// first byte picks the markers: the defaults, or a rule's "<%" "%>" "$(" ")" with model and
// element regions. No input may crash, hang or leak; template errors are expected.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tests/template/memory_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora::mapengine;
    if (size == 0) return 0;
    Delimiters d;
    if (data[0] & 1) {
        d = {"$(", ")", "<%", "%>", "<Model>", "</Model>", "<Element>", "</Element>"};
    } else if (data[0] & 2) {
        d.model_start = "[[";
        d.model_end = "]]";
    }
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    velmora::testing::MemoryModel model;
    try {
        // Small limits keep every input quick; the limits themselves are what is tested.
        render_template(parse_template(text, d), model, RenderLimits{1 << 20, 2'000'000});
    } catch (const TemplateError&) {
    }
    return 0;
}
