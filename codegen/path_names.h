// A per-object strategy's path writes the object's name where it says "*", as it is, or
// through the template language's filters where it says "{*|pascal}" ("{*|snake|upper}"
// applies them in turn), so that file names can follow the names a template writes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::codegen {

// What a filtered name becomes: the filters' names as written between the bars, and the name.
using NameFilter = std::function<std::u16string(std::u16string_view filters, std::u16string_view name)>;

// The path with name put in; nothing when the name, as it is or filtered, holds "/" or "\".
// Throws ComError for a "{*|" without a closing "}" or with other than filter names in it.
std::optional<std::u16string> path_with_name(std::u16string_view path, std::u16string_view name, const NameFilter& filter);

// The template that writes name through filters ("upper|snake"), checked as path_with_name
// checks them.
std::u16string filtered_name_template(std::u16string_view filters, std::u16string_view name);

}  // namespace velmora::codegen
