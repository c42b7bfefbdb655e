// Where a strategy's file goes: the output folder, then the strategy's path with "*"
// replaced by the object's name, "\" and "/" both separating folders. A path that would
// lead outside the output folder has no place.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace velmora::codegen {

// The path relative to the output folder, or nothing when it is absolute, climbs with "..",
// or the object name holds a separator.
std::optional<std::filesystem::path> output_path(const std::u16string& strategy_path, const std::u16string* object_name);

// Every occurrence of what replaced by with.
std::u16string replace_all(std::u16string text, std::u16string_view what, std::u16string_view with);

}  // namespace velmora::codegen
