// Where writing entities puts its elements: a node of a document being built, or text
// streamed straight into a file's content. Both give the same document.
#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::storage {

// An optional attribute of an element: both null when there is none. Values are the layout's
// own words (a type or an encoding), which need no escaping.
struct Attribute {
    const char* name = nullptr;
    const char* value = nullptr;
};

class XmlSink {
public:
    // Opens an element inside the current one; it takes in everything up to its end().
    virtual void begin(std::string_view name, Attribute attribute = {}) = 0;
    virtual void end() = 0;
    // An element holding only text (UTF-8), written as an empty element when text is empty.
    virtual void leaf(std::string_view name, Attribute attribute, std::string_view text) = 0;

protected:
    ~XmlSink() = default;
};

// Appends elements below a node of a pugixml document.
class DomSink final : public XmlSink {
public:
    explicit DomSink(pugi::xml_node into) : node_(into) {}
    void begin(std::string_view name, Attribute attribute = {}) override;
    void end() override { node_ = node_.parent(); }
    void leaf(std::string_view name, Attribute attribute, std::string_view text) override;

private:
    pugi::xml_node node_;
};

// Streams a whole document as text: the XML declaration, then one element per line indented
// by two blanks per level, escaped as pugixml writes it, with carriage returns as "&#13;"
// (see document_text), so a document gives the same bytes either way.
class TextSink final : public XmlSink {
public:
    TextSink();
    void begin(std::string_view name, Attribute attribute = {}) override;
    void end() override;
    void leaf(std::string_view name, Attribute attribute, std::string_view text) override;
    // The text written; all elements must have ended.
    std::string take();

private:
    void close_pending_start();
    void open_tag(std::string_view name, Attribute attribute);
    void escaped(std::string_view text);

    std::string out_;
    std::vector<std::string> open_;  // names of the elements begun and not ended
    bool start_pending_ = false;     // the last begun element's start tag lacks its '>'
};

}  // namespace velmora::storage
