#include "components/storage/xml/document_text.h"

#include "platform/com/error.h"
#include "platform/files/file_error.h"
#include "platform/files/regular_file.h"
#include "platform/files/replace_file.h"

namespace velmora::storage {

using velmora::com::ComError;

namespace {

constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_ws_pcdata_single;

}  // namespace

std::string line_and_column(std::string_view text, std::ptrdiff_t offset) {
    if (offset < 0) return "an unknown position";
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < static_cast<std::size_t>(offset) && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

void parse_document(pugi::xml_document& doc, std::string_view text, const std::string& origin) {
    pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size(), kParseFlags, pugi::encoding_utf8);
    if (!r)
        throw ComError(E_FAIL, origin + " is not valid XML: " + r.description() + " at " + line_and_column(text, r.offset));
}

void parse_document_in_place(pugi::xml_document& doc, char* text, std::size_t size, const std::string& origin,
                             const std::function<std::string(std::ptrdiff_t offset)>& position) {
    pugi::xml_parse_result r = doc.load_buffer_inplace(text, size, kParseFlags, pugi::encoding_utf8);
    if (!r) throw ComError(E_FAIL, origin + " is not valid XML: " + r.description() + " at " + position(r.offset));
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
    doc.reset();
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node r = doc.append_child(root);
    r.append_attribute(kVersionAttribute.name) = kVersionAttribute.value;
    return r;
}

}  // namespace velmora::storage
