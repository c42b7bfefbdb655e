// The in-memory hive and its regedit text form.
#include "platform/com/registry_file.h"

#include <algorithm>

#include "platform/com/error.h"

namespace velmora::com::registry {

namespace {

// Parsed text must begin with this line once blanks are trimmed, and every serialized text starts
// with it.
constexpr std::string_view header = "Windows Registry Editor Version 5.00";

// ASCII control characters, which include tab, CR and LF.
bool is_control(char c) {
    auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

// Text for an error message: control characters shown as '?' so the message stays one line.
std::string printable(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (is_control(c)) c = '?';
    return out;
}

// Why a key path cannot be stored, or empty when it can.
std::string_view key_path_problem(std::string_view path) {
    if (path.empty()) return "键路径为空";
    // regedit reads "[-KEY]" as "delete KEY", so such a key could not be written back.
    if (path.front() == '-') return "键路径以 '-' 开头";
    // This is set at the start and after each separator. Seeing a separator or the end of the path
    // while it is set means an empty name, so a leading, trailing or doubled backslash is
    // rejected.
    bool at_component_start = true;
    for (char c : path) {
        if (c == '\\') {
            if (at_component_start) return "路径中有空的键名";
            at_component_start = true;
        } else if (is_control(c)) {
            return "键路径中有控制字符";
        } else {
            at_component_start = false;
        }
    }
    if (at_component_start) return "路径中有空的键名";
    return {};
}

bool has_line_break(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// Folding for map keys and comparisons: ASCII letters are upper-cased and the separator becomes
// the zero character, the lowest char, so a key sorts before all of its descendants.
char fold_char(char c) {
    if (c == '\\') return '\0';
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    return c;
}

std::string fold(std::string_view path) {
    std::string out(path.size(), '\0');
    std::transform(path.begin(), path.end(), out.begin(), fold_char);
    return out;
}

// Equal length and equal folded characters; used for value names, so "Path" and "PATH" name the
// same value.
bool iequal(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return fold_char(x) == fold_char(y);
           });
}

// End of the subtree rooted at the folded path: every descendant continues with '\0'.
std::string subtree_end(const std::string& folded) { return folded + '\x01'; }

// True only for strict descendants: the child must extend the parent's folded path with a
// separator, so A\B is below A but AB is not.
bool is_descendant(const std::string& folded_child, const std::string& folded_parent) {
    return folded_child.size() > folded_parent.size() &&
           folded_child.compare(0, folded_parent.size(), folded_parent) == 0 &&
           folded_child[folded_parent.size()] == '\0';
}

// Escapes only backslash and double quote, the two escapes quoted() accepts, so serialized strings
// read back unchanged.
void append_quoted(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    out += '"';
}

ComError invalid_key(std::string_view path, std::string_view problem) {
    return ComError(E_INVALIDARG,
                    "无效的注册表键路径 '" + printable(path) + "': " + std::string(problem));
}

bool is_hex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Reads the lines of one regedit text; `fail` throws for the current line.
class Parser {
public:
    // origin_ is a reference, so origin must outlive the parser; Hive::parse keeps it alive for
    // the whole call.
    Parser(std::string_view text, const std::string& origin) : text_(text), origin_(origin) {}

    // Next line without its line end and surrounding blanks; false at the end of the text.
    bool next_line(std::string_view& line) {
        if (pos_ >= text_.size()) return false;
        // Splits on LF only; a CR before the LF is dropped below, so LF and CRLF files read the
        // same. A text ending in LF yields no empty last line, because pos_ then reaches the size.
        std::size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos) end = text_.size();
        line = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        // Counts from 1 at the header line, so fail() reports line numbers as an editor shows
        // them.
        ++line_no_;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return true;
    }

    [[noreturn]] void fail(std::string_view cause) const {
        throw ComError(REGDB_E_READREGDB, "注册表文件 " + printable(origin_) + " 第 " + std::to_string(line_no_) +
                                              " 行已损坏: " + std::string(cause));
    }

    // A quoted string starting at line[i] == '"'; leaves i after the closing quote.
    std::string quoted(std::string_view line, std::size_t& i) const {
        std::string out;
        // On return, i is just past the closing quote, and callers use it to see what follows.
        for (++i; i < line.size(); ++i) {
            char c = line[i];
            if (c == '"') {
                ++i;
                return out;
            }
            // Only an inner CR can reach this point, since next_line already removed a trailing
            // one.
            if (c == '\r') fail("字符串中有回车符");
            if (c == '\\') {
                // A backslash at the end of the line leaves the loop and fails as an unterminated
                // string.
                if (++i == line.size()) break;
                if (line[i] != '\\' && line[i] != '"')
                    fail("字符串中有错误的转义 '\\" + printable(line.substr(i, 1)) + "'");
            }
            // After an escape this appends the escaped character itself, so \" becomes ".
            out += line[i];
        }
        fail("字符串没有结束");
    }

private:
    std::string_view text_;
    const std::string& origin_;
    std::size_t pos_ = 0;
    std::size_t line_no_ = 0;
};

std::string_view trim(std::string_view s) {
    constexpr std::string_view blanks = " \t";
    std::size_t first = s.find_first_not_of(blanks);
    // An all-blank line trims to empty.
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

void skip_blanks(std::string_view line, std::size_t& i) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
}

}  // namespace

Hive Hive::parse(std::string_view text, const std::string& origin) {
    Hive hive;
    // A UTF-8 byte order mark is skipped before the header is read.
    Parser parser(text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text, origin);
    std::string_view line;
    // Empty text, or text holding only the mark, gives an empty hive without needing a header.
    if (!parser.next_line(line)) return hive;
    // Tested before the header check, so the message names the encoding rather than a missing
    // header.
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"))
        parser.fail("文本为 UTF-16 编码；该文件必须是 UTF-8 编码");
    if (trim(line) != header) parser.fail("应为标题行 '" + std::string(header) + "'");

    // The key that the following value lines belong to. Pointers to std::map elements stay valid
    // as later keys are inserted.
    Key* current = nullptr;
    while (parser.next_line(line)) {
        line = trim(line);
        // Blank lines and lines starting with ';' are skipped as comments.
        if (line.empty() || line.front() == ';') continue;

        if (line.front() == '[') {
            if (line.back() != ']') parser.fail("键行格式错误: 缺少结尾的 ']'");
            // The path between the brackets is not trimmed: "[ A ]" names " A ", because spaces
            // are not control characters.
            std::string_view path = line.substr(1, line.size() - 2);
            if (auto problem = key_path_problem(path); !problem.empty())
                parser.fail("键行格式错误: " + std::string(problem));
            // Repeating a key line, in any spelling of case, reopens the same key, and later
            // values add to or replace its values.
            current = &hive.ensure_key(path);
            continue;
        }

        if (line.front() != '@' && line.front() != '"')
            parser.fail(current ? "应为值行" : "应为键行");
        if (!current) parser.fail("值行出现在任何键之前");

        std::size_t i = 0;
        std::string name;
        // '@' is the default value, stored with the empty name.
        if (line.front() == '@')
            ++i;
        else
            name = parser.quoted(line, i);
        skip_blanks(line, i);
        if (i == line.size() || line[i] != '=') parser.fail("值名称后应为 '='");
        ++i;
        skip_blanks(line, i);

        std::string_view rest = line.substr(i);
        if (rest.starts_with('"')) {
            std::size_t j = 0;
            std::string data = parser.quoted(rest, j);
            // The data string must end the line, so a comment after the value fails.
            if (j != rest.size()) parser.fail("值后有多余的文本");
            put_value(*current, name, data, false);
        } else if (rest.starts_with("dword:")) {
            std::string_view digits = rest.substr(6);
            // One to eight hex digits in either case, and nothing else.
            if (digits.empty() || digits.size() > 8 || !std::all_of(digits.begin(), digits.end(), is_hex))
                parser.fail("dword 值格式错误");
            put_value(*current, name, rest, true);
        } else {
            parser.fail("不支持的值数据；只允许字符串和 dword");
        }
    }
    return hive;
}

std::string Hive::serialize() const {
    std::string out(header);
    out += "\n\n";
    // Map order is folded order, so keys come out sorted, with each parent right before its
    // subtree; a blank line follows each key's values.
    for (const auto& [folded, key] : keys_) {
        out += '[';
        out += key.path;
        out += "]\n";
        for (const Value& v : key.values) {
            if (v.name.empty())
                out += '@';
            else
                append_quoted(out, v.name);
            out += '=';
            if (v.dword)
                out += v.data;
            else
                append_quoted(out, v.data);
            out += '\n';
        }
        out += '\n';
    }
    return out;
}

const std::string* Hive::value(std::string_view key, std::string_view name) const {
    const Key* k = find_key(key);
    if (!k) return nullptr;
    for (const Value& v : k->values)
        if (iequal(v.name, name)) return &v.data;
    return nullptr;
}

void Hive::set(std::string_view key, std::string_view name, std::string_view data) {
    // Both checks run before ensure_key, and ensure_key throws before inserting anything for a bad
    // path, so a rejected call leaves the hive unchanged.
    if (has_line_break(name) || has_line_break(data))
        throw ComError(E_INVALIDARG, "键 '" + printable(key) + "' 的注册表值 '" + printable(name) +
                                         "' 含有换行符，注册表文件无法保存");
    put_value(ensure_key(key), name, data, false);
}

void Hive::create_key(std::string_view key) { ensure_key(key); }

bool Hive::has_key(std::string_view key) const { return find_key(key) != nullptr; }

bool Hive::remove_tree(std::string_view key) {
    // A malformed path cannot name a stored key, so it is reported as absent rather than thrown.
    if (!key_path_problem(key).empty()) return false;
    std::string folded = fold(key);
    auto first = keys_.find(folded);
    if (first == keys_.end()) return false;
    // Erases one contiguous range. Keys below A\B continue their folded path with the zero
    // character, which sorts below the end marker \x01, while a sibling such as A\BC continues
    // with C and sorts above it, so [folded, end) holds exactly the subtree.
    keys_.erase(first, keys_.lower_bound(subtree_end(folded)));
    return true;
}

std::vector<std::string> Hive::subkeys(std::string_view key) const {
    std::vector<std::string> names;
    if (!key_path_problem(key).empty()) return names;
    std::string folded = fold(key);
    auto it = keys_.find(folded);
    if (it == keys_.end()) return names;
    // Every key's parent exists, so the first key of each child subtree is the child;
    // skip over its descendants to the next child.
    for (++it; it != keys_.end() && is_descendant(it->first, folded);
         it = keys_.lower_bound(subtree_end(it->first))) {
        const std::string& path = it->second.path;
        // A child always contains a separator, so rfind finds one, and the substring is its last
        // component in its stored spelling.
        names.push_back(path.substr(path.rfind('\\') + 1));
    }
    return names;
}

std::vector<std::string> Hive::keys() const {
    std::vector<std::string> paths;
    paths.reserve(keys_.size());
    for (const auto& entry : keys_) paths.push_back(entry.second.path);
    return paths;
}

Hive::Key& Hive::ensure_key(std::string_view path) {
    if (auto problem = key_path_problem(path); !problem.empty()) throw invalid_key(path, problem);
    std::string folded = fold(path);
    // An existing key keeps its first spelling; a later path that differs only in case finds it.
    if (auto it = keys_.find(folded); it != keys_.end()) return it->second;

    // Create the missing ancestors too; a new key is spelled as its parent plus its own name.
    Key* parent = nullptr;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = std::min(path.find('\\', start), path.size());
        // folded has the same length as path, so the same end offset cuts both at the same
        // component.
        std::string prefix = folded.substr(0, end);
        auto it = keys_.find(prefix);
        if (it == keys_.end()) {
            // The spelling follows the stored parent: with HKCR\Clsid present, ensuring
            // HKCR\CLSID\X creates HKCR\Clsid\X.
            std::string spelled = parent ? parent->path + '\\' : std::string();
            spelled += path.substr(start, end - start);
            it = keys_.emplace(std::move(prefix), Key{std::move(spelled), {}}).first;
        }
        parent = &it->second;
        if (end == path.size()) return *parent;
        start = end + 1;
    }
}

const Hive::Key* Hive::find_key(std::string_view path) const {
    // Malformed paths give nullptr, so lookups and has_key treat them as missing instead of
    // throwing.
    if (!key_path_problem(path).empty()) return nullptr;
    auto it = keys_.find(fold(path));
    return it == keys_.end() ? nullptr : &it->second;
}

// A value matched case-insensitively is overwritten in place, keeping its position and its first
// name spelling. Otherwise the value is appended, and serialize() writes values in this order.
void Hive::put_value(Key& key, std::string_view name, std::string_view data, bool dword) {
    for (Value& v : key.values) {
        if (iequal(v.name, name)) {
            v.data = data;
            v.dword = dword;
            return;
        }
    }
    key.values.push_back(Value{std::string(name), std::string(data), dword});
}

}  // namespace velmora::com::registry
