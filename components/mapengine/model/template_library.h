// The templates of a data manager by Name, for include and import: found in list order (the
// first of a name wins) and parsed with the markers of the run, each once per run.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "components/mapengine/language/delimiters.h"
#include "components/mapengine/language/syntax.h"
#include "platform/com/comptr.h"
#include "store/tabulon.h"

namespace velmora::mapengine {

class TemplateLibrary {
public:
    TemplateLibrary(velmora::com::ComPtr<ITabulonManager> manager, Delimiters delimiters);
    // The parsed template of that name, or null when the data manager has none. A template
    // that does not parse throws TemplateError at `at`, naming it and saying where it fails.
    const Block* find(std::string_view name, Position at);

private:
    velmora::com::ComPtr<ITabulonManager> manager_;
    Delimiters delimiters_;
    std::unordered_map<std::string, std::unique_ptr<Block>> parsed_;
};

}  // namespace velmora::mapengine
