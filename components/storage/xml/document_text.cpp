/*
 * Wraps pugixml parsing and saving for the storage objects, with messages naming the origin, the
 * cause and the line and column. Both parse paths use the same flags and UTF-8, and file errors
 * become ComError with E_FAIL. All writing goes through TextWriter, which escapes carriage
 * returns. new_document resets a document to a declaration plus a versioned root.
 */
#include "components/storage/xml/document_text.h"

#include "platform/com/error.h"
#include "platform/files/file_error.h"
#include "platform/files/regular_file.h"
#include "platform/files/replace_file.h"

namespace velmora::storage {

using velmora::com::ComError;

namespace {

// parse_ws_pcdata_single keeps a whitespace-only text when it is an element's only child, so a
// value made of spaces survives a round trip.
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_ws_pcdata_single;

// What is wrong with a text that did not parse, in Chinese; pugixml's own text for a status
// it may add later.
std::string parse_problem(const pugi::xml_parse_result& r) {
    switch (r.status) {
        case pugi::status_file_not_found: return "找不到文件";
        case pugi::status_io_error: return "读取时出错";
        case pugi::status_out_of_memory: return "内存不足";
        case pugi::status_internal_error: return "内部错误";
        case pugi::status_unrecognized_tag: return "无法识别的标签";
        case pugi::status_bad_pi: return "处理指令格式错误";
        case pugi::status_bad_comment: return "注释格式错误";
        case pugi::status_bad_cdata: return "CDATA 段格式错误";
        case pugi::status_bad_doctype: return "文档类型声明格式错误";
        case pugi::status_bad_pcdata: return "文本内容格式错误";
        case pugi::status_bad_start_element: return "开始标签格式错误";
        case pugi::status_bad_attribute: return "属性格式错误";
        case pugi::status_bad_end_element: return "结束标签格式错误";
        case pugi::status_end_element_mismatch: return "结束标签与开始标签不匹配";
        case pugi::status_append_invalid_root: return "根节点类型无效";
        case pugi::status_no_document_element: return "没有根元素";
        // Any status without its own case falls back to pugixml's English description.
        default: return r.description();
    }
}

// "<origin>: 不是有效的 XML（<problem>，位于<position>）"
ComError not_xml(const std::string& origin, const pugi::xml_parse_result& r, const std::string& position) {
    return ComError(E_FAIL, origin + ": 不是有效的 XML（" + parse_problem(r) + "，位于" + position + "）");
}

}  // namespace

std::string line_and_column(std::string_view text, std::ptrdiff_t offset) {
    // A negative offset means no position is known.
    if (offset < 0) return "未知位置";
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < static_cast<std::size_t>(offset) && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "第 " + std::to_string(line) + " 行，第 " + std::to_string(column) + " 列";
}

void parse_document(pugi::xml_document& doc, std::string_view text, const std::string& origin) {
    // load_buffer copies the text, so the caller's text need not outlive doc.
    pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size(), kParseFlags, pugi::encoding_utf8);
    if (!r) throw not_xml(origin, r, line_and_column(text, r.offset));
}

void parse_document_in_place(pugi::xml_document& doc, char* text, std::size_t size, const std::string& origin,
                             const std::function<std::string(std::ptrdiff_t offset)>& position) {
    pugi::xml_parse_result r = doc.load_buffer_inplace(text, size, kParseFlags, pugi::encoding_utf8);
    // The buffer has already been changed by the in-place parse, so the callback has to look at a
    // copy of the text as it was.
    if (!r) throw not_xml(origin, r, position(r.offset));
}

std::string read_file(const std::string& path) {
    try {
        return velmora::files::read_regular_file(path);
    } catch (const velmora::files::FileError& e) {
        throw ComError(E_FAIL, e.what());
    }
}

void load_document(pugi::xml_document& doc, const std::string& path) { parse_document(doc, read_file(path), path); }

namespace {

// Collects the written text. Markup never holds a carriage return, so each one comes from a
// text value: a character reference keeps it through any XML reader's line-end handling.
class TextWriter final : public pugi::xml_writer {
public:
    explicit TextWriter(std::string& out) : out_(out) {}
    void write(const void* data, std::size_t size) override {
        std::string_view chunk(static_cast<const char*>(data), size);
        // Example: the chunk "a\r\nb" appends "a", then "&#13;", and leaves "\nb", which is
        // appended after the loop, giving "a&#13;\nb".
        for (std::size_t cr; (cr = chunk.find('\r')) != std::string_view::npos; chunk.remove_prefix(cr + 1)) {
            out_.append(chunk.substr(0, cr));
            out_.append("&#13;");
        }
        out_.append(chunk);
    }

private:
    std::string& out_;
};

}  // namespace

std::string document_text(const pugi::xml_document& doc) {
    std::string text;
    TextWriter writer(text);
    // Indents with two spaces and writes UTF-8 through the escaping writer.
    doc.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    return text;
}

void replace_file(const std::string& path, const std::string& text) {
    try {
        velmora::files::replace_file(path, text);
    } catch (const velmora::files::FileError& e) {
        throw ComError(E_FAIL, e.what());
    }
}

std::string position_of(pugi::xml_node node, std::string_view text) { return line_and_column(text, node.offset_debug()); }

pugi::xml_node new_document(pugi::xml_document& doc, const char* root) {
    // Drops all previous content, so any node handles taken from this document before the reset
    // are no longer valid.
    doc.reset();
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node r = doc.append_child(root);
    r.append_attribute(kVersionAttribute.name) = kVersionAttribute.value;
    return r;
}

}  // namespace velmora::storage
