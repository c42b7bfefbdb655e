// Where a strategy's file goes: the output folder, then the strategy's path with "*"
// replaced by the object's name, as it is or through the template language's filters where
// the path says "{*|pascal}" ("{*|snake|upper}" applies them in turn), "\" and "/" both
// separating folders. A path that would lead outside the output folder has no place.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::codegen {

// The path relative to the output folder, or nothing when it is absolute or climbs with "..".
std::optional<std::filesystem::path> output_path(const std::u16string& relative);

// What a filtered name becomes: the filters' names as written between the bars, and the name.
using NameFilter = std::function<std::u16string(std::u16string_view filters, std::u16string_view name)>;

// The path with name put in; nothing when the name, as it is or filtered, holds "/" or "\".
// Throws ComError for a "{*|" without a closing "}" or with other than filter names in it.
std::optional<std::u16string> path_with_name(std::u16string_view path, std::u16string_view name, const NameFilter& filter);

// The template that writes name through filters ("upper|snake"), checked as path_with_name
// checks them.
std::u16string filtered_name_template(std::u16string_view filters, std::u16string_view name);

// Every occurrence of what replaced by with.
std::u16string replace_all(std::u16string text, std::u16string_view what, std::u16string_view with);

}  // namespace velmora::codegen
