/*
 * Provides two XmlSink implementations that produce the same document. DomSink keeps a cursor
 * node: begin appends a child and moves down into it, and end moves back up to the parent.
 * TextSink builds the text in a single string, with open_ holding the names of elements not yet
 * ended (for indentation and closing tags). start_pending_ leaves a start tag without its '>' so
 * that an element with no content can close as " />". Every begin must be matched by an end before
 * take is called.
 */
#include "components/storage/xml/xml_sink.h"

#include <stdexcept>

namespace velmora::storage {

namespace {

// pugixml takes NUL-terminated char pointers, and a string_view may not end in one.
std::string terminated(std::string_view s) { return std::string(s); }

}  // namespace

void DomSink::begin(std::string_view name, Attribute attribute) {
    node_ = node_.append_child(terminated(name).c_str());
    // An attribute is added only when its name is non-null.
    if (attribute.name) node_.append_attribute(attribute.name) = attribute.value;
}

void DomSink::leaf(std::string_view name, Attribute attribute, std::string_view text) {
    pugi::xml_node element = node_.append_child(terminated(name).c_str());
    if (attribute.name) element.append_attribute(attribute.name) = attribute.value;
    // An empty text leaves the element without a text node, which matches TextSink writing such an
    // element as an empty tag.
    if (!text.empty()) element.text().set(terminated(text).c_str());
}

// The declaration goes first, so take returns it ahead of the elements.
TextSink::TextSink() { out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"; }

// Called before anything else is written, so that a begun element's start tag is finished only
// once content follows it.
void TextSink::close_pending_start() {
    if (!start_pending_) return;
    out_ += ">\n";
    start_pending_ = false;
}

void TextSink::open_tag(std::string_view name, Attribute attribute) {
    close_pending_start();
    // Indentation is two blanks per open element: a tag inside two begun elements starts after
    // four blanks.
    out_.append(2 * open_.size(), ' ');
    out_ += '<';
    out_ += name;
    if (attribute.name) {
        out_ += ' ';
        out_ += attribute.name;
        out_ += "=\"";
        out_ += attribute.value;  // the layout's own words, never user text
        out_ += '"';
    }
}

void TextSink::begin(std::string_view name, Attribute attribute) {
    open_tag(name, attribute);
    open_.emplace_back(name);
    // The start tag is left open so that end can turn it into an empty element if nothing is
    // written in between.
    start_pending_ = true;
}

// The name is popped before indenting so that the closing tag lines up with its start tag. Throws
// logic_error when no element is open.
void TextSink::end() {
    if (open_.empty()) throw std::logic_error("An element was ended that was never begun");
    const std::string name = std::move(open_.back());
    open_.pop_back();
    // Nothing was written since begin, so the start tag itself is closed as " />".
    if (start_pending_) {
        out_ += " />\n";
        start_pending_ = false;
        return;
    }
    out_.append(2 * open_.size(), ' ');
    out_ += "</";
    out_ += name;
    out_ += ">\n";
}

void TextSink::leaf(std::string_view name, Attribute attribute, std::string_view text) {
    open_tag(name, attribute);
    // Same result as DomSink gives for an empty text.
    if (text.empty()) {
        out_ += " />\n";
        return;
    }
    out_ += '>';
    escaped(text);
    out_ += "</";
    out_ += name;
    out_ += ">\n";
}

// Markup characters as entities; control characters other than tab and line feed as
// two-digit character references, a carriage return as "&#13;".
void TextSink::escaped(std::string_view text) {
    // plain marks the start of the run not yet copied, so runs of ordinary bytes go out in a
    // single append. For example "a<b" becomes "a&lt;b", a carriage return (13) becomes "&#13;"
    // and byte 1 becomes "&#01;". Bytes of 32 and above, including UTF-8 sequences, pass through,
    // and quotes are left alone because text only appears as element content.
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const char* entity = nullptr;
        char reference[6];
        switch (c) {
            case '&': entity = "&amp;"; break;
            case '<': entity = "&lt;"; break;
            case '>': entity = "&gt;"; break;
            case '\t':
            case '\n': continue;
            default:
                // Only bytes below 32 get here, so two decimal digits are always enough.
                if (c >= 32) continue;
                reference[0] = '&';
                reference[1] = '#';
                reference[2] = static_cast<char>('0' + c / 10);
                reference[3] = static_cast<char>('0' + c % 10);
                reference[4] = ';';
                reference[5] = '\0';
                entity = reference;
        }
        out_.append(text.substr(plain, i - plain));
        out_ += entity;
        plain = i + 1;
    }
    out_.append(text.substr(plain));
}

// Throws when elements remain open. The string is moved out, so a second take returns no previous
// text.
std::string TextSink::take() {
    if (!open_.empty()) throw std::logic_error("The document still has open elements");
    return std::move(out_);
}

}  // namespace velmora::storage
