#include "codegen/output_path.h"

#include "platform/com/ansi_text.h"

namespace velmora::codegen {

std::u16string replace_all(std::u16string text, std::u16string_view what, std::u16string_view with) {
    if (what.empty()) return text;
    for (std::size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

std::optional<std::filesystem::path> output_path(const std::u16string& strategy_path, const std::u16string* object_name) {
    if (object_name && object_name->find_first_of(u"/\\") != std::u16string::npos) return std::nullopt;
    std::u16string relative = object_name ? replace_all(strategy_path, u"*", *object_name) : strategy_path;
    relative = replace_all(relative, u"\\", u"/");
    const bool drive = relative.size() >= 2 && relative[1] == u':' &&
                       ((relative[0] >= u'A' && relative[0] <= u'Z') || (relative[0] >= u'a' && relative[0] <= u'z'));
    if (relative.empty() || relative.front() == u'/' || drive) return std::nullopt;
    const std::filesystem::path rel(velmora::com::to_utf8(relative));
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    return rel;
}

}  // namespace velmora::codegen
