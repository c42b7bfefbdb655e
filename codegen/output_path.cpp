/*
 * Turns a strategy's path into a file path for one object. path_with_name copies the path, writing
 * the name for each "*" and the filter callback's result for each "{*|...}" section, whose filter
 * list checked_filters validates. filtered_name_template builds a template expression from the
 * same checked list. output_path then turns the result into a relative filesystem path, refusing
 * empty, rooted, drive-lettered or ".." paths. Malformed filter sections throw ComError through
 * bad_filters, while a separator in a name gives an empty result instead.
 */
#include "codegen/output_path.h"

#include "app/object_name.h"

#include "platform/com/ansi_text.h"
#include "platform/com/error.h"

namespace velmora::codegen {

namespace {

constexpr std::u16string_view kFilteredStart = u"{*|";

bool has_separator(std::u16string_view s) { return s.find_first_of(u"/\\") != std::u16string_view::npos; }

bool is_name_char(char16_t c, bool first) {
    return c == u'_' || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (!first && c >= u'0' && c <= u'9');
}

// The filter names between the bars, trimmed; nothing when a part is not one name.
std::optional<std::u16string> checked_filters(std::u16string_view filters) {
    std::u16string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = filters.find(u'|', start);
        std::u16string_view part = filters.substr(start, bar == std::u16string_view::npos ? std::u16string_view::npos : bar - start);
        while (!part.empty() && part.front() == u' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == u' ') part.remove_suffix(1);
        // An empty part, as in "{*|}" or "snake||upper", rejects the whole list; so does a part
        // that is empty once its spaces are trimmed.
        if (part.empty()) return std::nullopt;
        for (std::size_t i = 0; i < part.size(); ++i)
            if (!is_name_char(part[i], i == 0)) return std::nullopt;
        // Parts are rejoined with " | " between them, so " snake|upper " becomes "snake | upper".
        if (!out.empty()) out += u" | ";
        out += part;
        if (bar == std::u16string_view::npos) return out;
        start = bar + 1;
    }
}

[[noreturn]] void bad_filters(std::u16string_view path) {
    throw velmora::com::ComError(E_FAIL, "策略路径 \"" + velmora::com::to_utf8(path) +
                                             "\" 中的 {*|...} 只能写过滤器的名称, 用 | 分隔, 以 } 结束");
}

}  // namespace

std::u16string filtered_name_template(std::u16string_view filters, std::u16string_view name) {
    const auto checked = checked_filters(filters);
    if (!checked) bad_filters(filters);
    // The name goes in as a quoted text, so that no name can read as template syntax.
    return u"{{ \"" + velmora::app::quoted_escaped(name) + u"\" | " + *checked + u" }}";
}

std::optional<std::u16string> path_with_name(std::u16string_view path, std::u16string_view name, const NameFilter& filter) {
    // A name with a separator is refused before the path is read, so a malformed "{*|" in the path
    // then goes unreported.
    if (has_separator(name)) return std::nullopt;
    std::u16string out;
    for (std::size_t i = 0; i < path.size();) {
        // This test runs before the plain "*" case, so the star of "{*|pascal}" is not replaced on
        // its own; a "{" not followed by "*|" is copied as it is.
        if (path.substr(i, kFilteredStart.size()) == kFilteredStart) {
            // The first "}" after the section start closes it; e.g. "src/{*|snake}.h", with a
            // filter that gives "my_type", yields "src/my_type.h".
            const std::size_t close = path.find(u'}', i);
            if (close == std::u16string_view::npos) bad_filters(path);
            const std::u16string_view filters = path.substr(i + kFilteredStart.size(), close - i - kFilteredStart.size());
            if (!checked_filters(filters)) bad_filters(path);
            // The callback gets the filters as written, untrimmed; only its result, not the raw
            // name, is checked for separators here.
            const std::u16string filtered = filter(filters, name);
            if (has_separator(filtered)) return std::nullopt;
            out += filtered;
            i = close + 1;
        } else if (path[i] == u'*') {
            out += name;
            ++i;
        } else {
            out += path[i++];
        }
    }
    return out;
}


std::u16string replace_all(std::u16string text, std::u16string_view what, std::u16string_view with) {
    if (what.empty()) return text;
    // The search resumes after the inserted text, so a replacement that contains what is not
    // rescanned and the loop always ends.
    for (std::size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

std::optional<std::filesystem::path> output_path(const std::u16string& path) {
    const std::u16string relative = replace_all(path, u"\\", u"/");
    // A letter followed by ':' reads as a drive, as in "C:out", and is refused like an absolute
    // path.
    const bool drive = relative.size() >= 2 && relative[1] == u':' &&
                       ((relative[0] >= u'A' && relative[0] <= u'Z') || (relative[0] >= u'a' && relative[0] <= u'z'));
    // Backslashes are already slashes here, so a path starting "\\server" is refused by the
    // leading '/' test too.
    if (relative.empty() || relative.front() == u'/' || drive) return std::nullopt;
    const std::filesystem::path rel(velmora::com::to_utf8(relative));
    // Any ".." component is refused wherever it stands, even where it would not climb above the
    // output folder, as in "a/../b"; "." is allowed.
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    return rel;
}

}  // namespace velmora::codegen
