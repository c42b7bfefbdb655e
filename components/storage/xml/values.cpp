/*
 * Converts property values between COM fields and XML elements, in both directions. Writing picks
 * the element's form from the field's type: integers and booleans get a type attribute, and texts
 * are written as UTF-8 unless they hold code units XML cannot carry, in which case they become hex
 * UTF-16 with an encoding attribute. Reading is split: check_value validates an element against
 * the expected kind and returns a message, while read_value stores an element that has already
 * been checked and reports nothing itself. holds_initial_value lets the reader skip values that a
 * new field already holds.
 */
#include "components/storage/xml/values.h"

#include <cstdio>

#include "platform/com/ansi_text.h"
#include "platform/com/bstr.h"
#include "platform/com/error.h"
#include "platform/com/locale_text.h"

namespace velmora::storage {

using namespace velmora::com;
using velmora::com::server::check_call;

namespace {

// Attribute naming the value's kind; an element without it is read as text by kind_of.
constexpr const char* kType = "type";
// Attribute that only text values carry; "utf16" is the only value check_value accepts.
constexpr const char* kEncoding = "encoding";

// Covers both the high and the low surrogate ranges; needs_hex reaches it only after valid pairs
// and high surrogates are handled, so a match here is a lone low surrogate.
bool is_surrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Texts that UTF-8 XML text cannot carry exactly.
bool needs_hex(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        // NUL, U+FFFE and U+FFFF are not allowed as XML characters.
        if (c == 0 || c == 0xFFFE || c == 0xFFFF) return true;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                ++i;
                continue;
            }
            return true;
        }
        if (is_surrogate(c)) return true;
    }
    return false;
}

// Four uppercase hex digits per code unit with no separator; u"\0A" becomes "00000041". A char16_t
// never exceeds FFFF, so buf always holds the four digits plus the terminator.
std::string hex_units(std::u16string_view text) {
    std::string out;
    char buf[5];
    for (char16_t c : text) {
        std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(c));
        out += buf;
    }
    return out;
}

// Inverse of hex_units, accepting either letter case: "0041" gives u"A". A length that is not a
// multiple of four, such as "41", fails before out is cleared.
bool parse_hex_units(std::string_view hex, std::u16string& out) {
    if (hex.size() % 4) return false;
    out.clear();
    for (std::size_t i = 0; i < hex.size(); i += 4) {
        unsigned v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            char c = hex[i + k];
            int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (d < 0) return false;
            v = v * 16 + static_cast<unsigned>(d);
        }
        out += static_cast<char16_t>(v);
    }
    return true;
}

// Only used in check_value's messages; a kind outside the three cases prints as "text".
std::string_view type_name(ValueKind kind) {
    switch (kind) {
        case ValueKind::Text: return "text";
        case ValueKind::Integer: return "integer";
        case ValueKind::Boolean: return "boolean";
    }
    return "text";
}

// known becomes false for any type attribute other than the three names, for example type="float",
// and the result is still Text. read_value and holds_initial_value ignore known and rely on the
// earlier check.
ValueKind kind_of(pugi::xml_node element, bool& known) {
    std::string_view t = element.attribute(kType).as_string("text");
    known = true;
    if (t == "integer") return ValueKind::Integer;
    if (t == "boolean") return ValueKind::Boolean;
    known = t == "text";
    return ValueKind::Text;
}

// Whether name can stand as an element name: a letter, '_', ':' or any non-ASCII character
// first, then also digits, '-' and '.'.
bool is_element_name(std::string_view name) {
    if (name.empty()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        const bool start = c >= 0x80 || c == '_' || c == ':' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!start && (i == 0 || !((c >= '0' && c <= '9') || c == '-' || c == '.'))) return false;
    }
    return true;
}

}  // namespace

// The field name is converted into buffers.name, which is reused for every field of a write, and
// becomes the element name.
void write_value(XmlSink& out, IField* field, ValueBuffers& buffers) {
    Bstr name;
    check_call(field->get_FieldName(name.out()));
    to_utf8(name.view(), buffers.name);
    // A name that is no element name would make the whole file unreadable.
    if (!is_element_name(buffers.name))
        throw ComError(E_FAIL, "无法写入字段 \"" + buffers.name + "\": 其名称不是合法的 XML 元素名");
    TFieldType type = ftUnknown;
    check_call(field->get_FieldType(&type));
    // Any type other than integer and boolean, including ftUnknown, is written as text read
    // through get_AsString.
    switch (type) {
        case ftInteger: {
            LONG v = 0;
            check_call(field->get_AsInteger(&v));
            char digits[16];
            // A 32-bit int prints in at most 11 characters, so 16 bytes always suffice and n is
            // the exact length.
            const int n = std::snprintf(digits, sizeof digits, "%d", static_cast<int>(v));
            out.leaf(buffers.name, {kType, "integer"}, std::string_view(digits, static_cast<std::size_t>(n)));
            return;
        }
        case ftBoolean: {
            VARIANT_BOOL v = 0;
            check_call(field->get_AsBoolean(&v));
            // Any nonzero VARIANT_BOOL counts as true, not only VARIANT_TRUE.
            out.leaf(buffers.name, {kType, "boolean"}, v ? "true" : "false");
            return;
        }
        default: {
            Bstr text;
            check_call(field->get_AsString(text.out()));
            // The hex form is used only when required, so ordinary texts stay readable in the
            // file.
            if (needs_hex(text.view())) {
                out.leaf(buffers.name, {kEncoding, "utf16"}, hex_units(text.view()));
            } else {
                to_utf8(text.view(), buffers.text);
                out.leaf(buffers.name, {}, buffers.text);
            }
            return;
        }
    }
}

// The checks run in order: the type attribute is known, it matches kind, then the content parses.
// type="integer" holding "12a" fails at parse_int32. A text without an encoding attribute accepts
// any content, while encoding="latin1" fails whatever the content is.
std::string check_value(pugi::xml_node element, ValueKind kind) {
    bool known = true;
    ValueKind found = kind_of(element, known);
    if (!known) return std::string("未知的值类型 \"") + element.attribute(kType).as_string() + "\"";
    if (found != kind)
        return "应为 " + std::string(type_name(kind)) + " 值，实际为 " + std::string(type_name(found)) + " 值";
    std::string_view text = element.text().get();
    switch (kind) {
        case ValueKind::Integer:
            if (!parse_int32(text)) return "\"" + std::string(text) + "\" 不是 32 位整数";
            break;
        case ValueKind::Boolean:
            if (text != "true" && text != "false") return "\"" + std::string(text) + "\" 既不是 true 也不是 false";
            break;
        case ValueKind::Text: {
            std::string_view encoding = element.attribute(kEncoding).as_string();
            std::u16string units;
            if (!encoding.empty() && (encoding != "utf16" || !parse_hex_units(text, units)))
                return "文本编码为 \"" + std::string(encoding) + "\"，但内容格式错误";
            break;
        }
    }
    return {};
}

// An integer that parses to 0, or fails to parse, counts as initial. A boolean counts as initial
// unless its text is exactly "true", and a text counts as initial when it is empty.
bool holds_initial_value(pugi::xml_node element) {
    std::string_view text = element.text().get();
    bool known = true;
    switch (kind_of(element, known)) {
        case ValueKind::Integer: return parse_int32(text).value_or(0) == 0;
        case ValueKind::Boolean: return text != "true";
        case ValueKind::Text: return text.empty();
    }
    return false;
}

// Because the element was already checked, unparseable input is not reported here: a bad integer
// is stored as 0 and any boolean other than "true" is stored as false.
void read_value(pugi::xml_node element, IField* field, ScratchBstr& scratch, const ConsumedText& consumed) {
    std::string_view text = element.text().get();
    bool known = true;
    switch (kind_of(element, known)) {
        case ValueKind::Integer: check_call(field->put_AsInteger(parse_int32(text).value_or(0))); return;
        case ValueKind::Boolean: check_call(field->put_AsBoolean(text == "true" ? VARIANT_TRUE : VARIANT_FALSE)); return;
        case ValueKind::Text: {
            if (std::string_view(element.attribute(kEncoding).as_string()) == "utf16") {
                std::u16string units;
                parse_hex_units(text, units);
                check_call(field->put_AsString(scratch.set(units)));
            } else {
                // The bytes are copied into the scratch BSTR first, so consumed may release the
                // memory behind text before put_AsString runs; text must not be used after that
                // call. Hex-encoded texts never reach consumed.
                BSTR value = scratch.set_utf8(text);
                if (consumed) consumed(text);
                check_call(field->put_AsString(value));
            }
            return;
        }
    }
}

}  // namespace velmora::storage
