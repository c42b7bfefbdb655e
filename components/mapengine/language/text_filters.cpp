#include "components/mapengine/language/text_filters.h"

#include <algorithm>
#include <string>
#include <vector>

#include "components/mapengine/language/characters.h"
#include "components/mapengine/language/filter_arguments.h"

namespace velmora::mapengine::filters {

namespace {

std::string text_of(const Value& v) { return v.to_text(); }

bool is_blank_line(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

}  // namespace

// Lines end at '\n' only, and a line of blanks counts as blank, so CRLF texts keep their ends.
Value indent(const Value& input, Args args, Position at, GrowthBudget& budget) {
    std::string pad = "    ";
    if (given(args, 0) && args[0].is(Value::Type::Text)) {
        pad = std::string(args[0].as_text());
    } else if (given(args, 0)) {
        if (!args[0].is(Value::Type::Int) || args[0].as_int() < 0 || args[0].as_int() > 1000)
            throw TemplateError(at, "过滤器 'indent' 需要 0 到 1000 之间的空格数");
        pad.assign(static_cast<std::size_t>(args[0].as_int()), ' ');
    }
    const bool first = flag_argument(args, 1, false), blank = flag_argument(args, 2, false);
    const std::string s = text_of(input);
    const std::uint64_t lines = static_cast<std::uint64_t>(std::count(s.begin(), s.end(), '\n')) + 1;
    budget.charge_growth(s.size() + lines * pad.size(), at);  // at most every line is padded
    std::string out;
    std::size_t start = 0;
    for (bool first_line = true;; first_line = false) {
        const std::size_t end = s.find('\n', start);
        const std::string_view line = std::string_view(s).substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (first_line ? first : blank || !is_blank_line(line)) out += pad;
        out += line;
        if (end == std::string::npos) break;
        out += '\n';
        start = end + 1;
    }
    return Value::text(out);
}

Value center(const Value& input, Args args, Position at, GrowthBudget& budget) {
    const std::string s = text_of(input);
    const std::int64_t width = integer_argument(args, 0, 80, "center", "width", at);
    const auto length = static_cast<std::int64_t>(character_count(s));
    if (width <= length) return Value::text(s);
    const std::uint64_t margin = static_cast<std::uint64_t>(width - length);
    budget.charge_growth(s.size() + margin, at);
    // Python's split of the margin: the odd blank goes left when both the margin and width are odd.
    const std::uint64_t left = margin / 2 + (margin & static_cast<std::uint64_t>(width) & 1);
    std::string out(static_cast<std::size_t>(left), ' ');
    out += s;
    out.append(static_cast<std::size_t>(margin - left), ' ');
    return Value::text(out);
}

Value truncate(const Value& input, Args args, Position at, GrowthBudget& budget) {
    const std::string s = text_of(input);
    const std::int64_t length = integer_argument(args, 0, 255, "truncate", "length", at);
    const bool killwords = flag_argument(args, 1, false);
    const std::string end = text_argument(args, 2, "...");
    const std::int64_t leeway = integer_argument(args, 3, 5, "truncate", "leeway", at);
    const auto end_length = static_cast<std::int64_t>(character_count(end));
    if (length < end_length)
        throw TemplateError(at, "过滤器 'truncate' 的长度 " + std::to_string(length) + " 短于结尾 '" + end + "'");
    if (leeway < 0) throw TemplateError(at, "过滤器 'truncate' 的参数 'leeway' 不能为负");
    const auto n = static_cast<std::int64_t>(character_count(s));
    if (n - length <= leeway) return Value::text(s);
    std::string_view kept = std::string_view(s).substr(0, character_offset(s, static_cast<std::size_t>(length - end_length)));
    if (!killwords) {
        const std::size_t space = kept.rfind(' ');
        if (space != std::string_view::npos) kept = kept.substr(0, space);
    }
    budget.charge_growth(kept.size() + end.size(), at);
    return Value::text(std::string(kept) + end);
}

namespace {

// Python's str.isspace().
bool is_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}
// Where textwrap splits words.
bool is_wrap_space(char32_t c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }
// Where Python's str.splitlines() ends a line ("\r\n" ends one line).
bool is_line_break(char32_t c) {
    return c == '\n' || c == '\r' || c == 0x0B || c == 0x0C || (c >= 0x1C && c <= 0x1E) || c == 0x85 || c == 0x2028 || c == 0x2029;
}
bool is_digit(char32_t c) { return (c >= '0' && c <= '9') || (c >= 0xFF10 && c <= 0xFF19); }
// Python's \w: exact for ASCII, Latin-1 and the CJK and full-width punctuation blocks; any other
// character but a space counts as a letter.
bool is_word(char32_t c) {
    if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    if (c <= 0xBF) return c == 0xAA || c == 0xB2 || c == 0xB3 || c == 0xB5 || c == 0xB9 || c == 0xBA || (c >= 0xBC && c <= 0xBE);
    if (c == 0xD7 || c == 0xF7 || (c >= 0x2000 && c <= 0x206F)) return false;
    if (c >= 0x3000 && c <= 0x303F)
        return (c >= 0x3005 && c <= 0x3007) || (c >= 0x3021 && c <= 0x3029) || (c >= 0x3031 && c <= 0x3035) || (c >= 0x3038 && c <= 0x303C);
    if (c >= 0xFF00 && c <= 0xFF65) return (c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A);
    return !is_space(c);
}
bool is_letter(char32_t c) { return is_word(c) && !is_digit(c); }
bool is_word_punctuation(char32_t c) {
    return is_word(c) || c == '!' || c == '"' || c == '\'' || c == '&' || c == '.' || c == ',' || c == '?';
}

// A run of characters [begin, end) of a line, by character index.
struct Run {
    std::size_t begin, end;
    std::size_t size() const { return end - begin; }
};

// One line of the text as characters and where each begins.
struct Line {
    std::vector<char32_t> chars;
    std::vector<std::size_t> offsets;  // one more than chars: the end
    char32_t at(std::size_t i) const { return i < chars.size() ? chars[i] : 0; }  // 0 past the end
};

// textwrap's chunks: runs of whitespace, and words; with break_on_hyphens words also end after
// a hyphen between letters ("goof-" "ball") and before and after dashes of two or more hyphens.
std::vector<Run> chunks_of(const Line& line, bool break_on_hyphens) {
    const std::size_t n = line.chars.size();
    const auto c = [&](std::size_t i) { return line.at(i); };
    const auto behind = [&](std::size_t i, std::size_t back) { return i >= back ? line.chars[i - back] : 0; };
    // A run of two or more hyphens from i, followed by a word character.
    const auto dash_ahead = [&](std::size_t i) {
        std::size_t j = i;
        while (j < n && c(j) == '-') ++j;
        return j - i >= 2 && j < n && is_word(c(j));
    };
    std::vector<Run> out;
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i + 1;
        if (is_wrap_space(c(i))) {
            while (j < n && is_wrap_space(c(j))) ++j;
        } else if (!break_on_hyphens) {
            while (j < n && !is_wrap_space(c(j))) ++j;
        } else if (i > 0 && is_word_punctuation(behind(i, 1)) && dash_ahead(i)) {
            while (j < n && c(j) == '-') ++j;  // a dash between words
        } else {
            for (;; ++j) {  // the shortest word that ends where one of textwrap's patterns allows
                if (j >= n || is_wrap_space(c(j))) break;
                if (c(j) == '-' && is_letter(c(j + 1)) &&
                    (is_letter(c(j + 2)) || (c(j + 2) == '-' && is_letter(c(j + 3)))) &&
                    ((is_letter(behind(j, 1)) && is_letter(behind(j, 2)) && j >= 2) ||
                     (j >= 3 && is_letter(behind(j, 1)) && behind(j, 2) == '-' && is_letter(behind(j, 3))))) {
                    ++j;  // a hyphenated word ends after its hyphen
                    break;
                }
                if (is_word_punctuation(behind(j, 1)) && dash_ahead(j)) break;
            }
        }
        out.push_back({i, j});
        i = j;
    }
    return out;
}

bool all_space(const Line& line, Run r) {
    for (std::size_t i = r.begin; i < r.end; ++i)
        if (!is_space(line.chars[i])) return false;
    return true;
}

// textwrap's _wrap_chunks with drop_whitespace and no indents: each line a run of the line.
void wrap_line(const Line& line, std::size_t width, bool break_long_words, bool break_on_hyphens, std::vector<Run>& lines) {
    std::vector<Run> chunks = chunks_of(line, break_on_hyphens);
    std::reverse(chunks.begin(), chunks.end());
    bool started = false;
    while (!chunks.empty()) {
        std::vector<Run> current;
        std::size_t length = 0;
        if (started && all_space(line, chunks.back())) chunks.pop_back();
        while (!chunks.empty() && length + chunks.back().size() <= width) {
            length += chunks.back().size();
            current.push_back(chunks.back());
            chunks.pop_back();
        }
        if (!chunks.empty() && chunks.back().size() > width) {
            // A chunk longer than any line: broken at the room left (after a hyphen in it when
            // there is one with something else before it), or kept whole on a line of its own.
            Run& chunk = chunks.back();
            if (break_long_words) {
                const std::size_t room = width - length;
                std::size_t end = room;
                if (break_on_hyphens && chunk.size() > room) {
                    for (std::size_t k = std::min(room, chunk.size()); k-- > 1;) {
                        if (line.chars[chunk.begin + k] != '-') continue;
                        bool other = false;
                        for (std::size_t m = 0; m < k && !other; ++m) other = line.chars[chunk.begin + m] != '-';
                        if (other) end = k + 1;
                        break;
                    }
                }
                current.push_back({chunk.begin, chunk.begin + end});
                chunk.begin += end;
            } else if (current.empty()) {
                current.push_back(chunk);
                chunks.pop_back();
            }
        }
        if (!current.empty() && all_space(line, current.back())) current.pop_back();
        if (!current.empty()) {
            lines.push_back({current.front().begin, current.back().end});
            started = true;
        }
    }
}

}  // namespace

// Jinja splits the text into lines as str.splitlines() does (a last line break ends the last
// line) and joins the wrapped lines of all of them with wrapstring.
Value wordwrap(const Value& input, Args args, Position at, GrowthBudget& budget) {
    const std::string s = text_of(input);
    const std::int64_t width = integer_argument(args, 0, 79, "wordwrap", "width", at);
    if (width < 1) throw TemplateError(at, "过滤器 'wordwrap' 的宽度应大于 0");
    const bool break_long_words = flag_argument(args, 1, true), break_on_hyphens = flag_argument(args, 3, true);
    const std::string wrapstring = text_argument(args, 2, "\n");

    struct Piece {
        std::size_t begin, end;  // bytes of s
    };
    std::vector<Piece> pieces;
    Line line;
    std::vector<Run> runs;
    for (std::size_t i = 0; i < s.size();) {
        line.chars.clear();
        line.offsets.clear();
        std::size_t next = s.size();
        while (i < s.size()) {
            const char32_t c = code_point_at(s, i);
            const std::size_t size = character_size(s, i);
            if (is_line_break(c)) {
                next = i + size + (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n');
                break;
            }
            line.chars.push_back(c);
            line.offsets.push_back(i);
            i += size;
        }
        line.offsets.push_back(i);
        runs.clear();
        wrap_line(line, static_cast<std::size_t>(width), break_long_words, break_on_hyphens, runs);
        for (const Run& r : runs) pieces.push_back({line.offsets[r.begin], line.offsets[r.end]});
        if (runs.empty()) pieces.push_back({0, 0});  // an empty line stays one
        i = next;
    }
    std::uint64_t size = pieces.empty() ? 0 : (pieces.size() - 1) * wrapstring.size();
    for (const Piece& p : pieces) size += p.end - p.begin;
    budget.charge_growth(size, at);
    std::string out;
    out.reserve(static_cast<std::size_t>(size));
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        if (k) out += wrapstring;
        out.append(s, pieces[k].begin, pieces[k].end - pieces[k].begin);
    }
    return Value::text(out);
}

}  // namespace velmora::mapengine::filters
