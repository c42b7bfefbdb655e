/*
 * Moves drawing attributes between model entities and graph objects through automation properties
 * whose names start with "Diagram_". The table kStyle pairs each style attribute with a getter and
 * a setter on GraphStyle. apply_style walks the table to read properties into an object's style,
 * and store_style walks it to write them back. A link skips the one entry whose links flag is
 * false, Align. The exported functions add a node's bounds, name and shape for SysObjects, and
 * they add single-attribute stores keyed by the table's names. Property accessors are found once
 * per kind and suffix and then reused.
 */
#include "diagram/diagram_attributes.h"

#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/com/error.h"

namespace velmora::diagram {

namespace {

using velmora::app::kind_access;
using velmora::graph::GraphNode;
using velmora::graph::GraphObject;
using velmora::graph::GraphStyle;

// One stored style attribute: its property (after "Diagram_"), whether a link has it too, and
// how it reads from and writes into the drawing style.
struct StyleAttribute {
    // The suffix appended to "Diagram_" to form the property name. It is also the text
    // StoreStyleAttribute compares with strcmp.
    const char* property;
    // When false, the entry is skipped for links, both when applying and when storing. Nodes use
    // every entry.
    bool links;
    QVariant (*get)(const GraphStyle&);
    void (*set)(GraphStyle&, const QVariant&);
};

// A value that does not convert reads as 0, following QVariant::toInt.
int number(const QVariant& v) { return v.toInt(); }
// Automation booleans: true is -1.
QVariant flag(bool on) { return on ? -1 : 0; }
// Accepts any nonzero number, so both -1 and 1 count, or the text "true" in any case. Anything
// else clears the flag, including an empty or invalid variant.
bool is_set(const QVariant& v) { return v.toInt() != 0 || v.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0; }

// In the order they are applied: the font's size before its height, so that the stored height
// decides the drawn font.
const StyleAttribute kStyle[] = {
    {"Align", false, [](const GraphStyle& s) -> QVariant { return static_cast<int>(s.alignment); },
     [](GraphStyle& s, const QVariant& v) { s.alignment = static_cast<velmora::graph::Alignment>(number(v)); }},
    {"Brush_Color", true, [](const GraphStyle& s) -> QVariant { return s.fill_color; },
     [](GraphStyle& s, const QVariant& v) { s.fill_color = number(v); }},
    {"Brush_Style", true, [](const GraphStyle& s) -> QVariant { return static_cast<int>(s.fill_style); },
     [](GraphStyle& s, const QVariant& v) { s.fill_style = static_cast<velmora::graph::FillStyle>(number(v)); }},
    {"Pen_Color", true, [](const GraphStyle& s) -> QVariant { return s.line_color; },
     [](GraphStyle& s, const QVariant& v) { s.line_color = number(v); }},
    {"Pen_Mode", true, [](const GraphStyle& s) -> QVariant { return s.pen_mode; },
     [](GraphStyle& s, const QVariant& v) { s.pen_mode = number(v); }},
    {"Pen_Style", true, [](const GraphStyle& s) -> QVariant { return static_cast<int>(s.pen_style); },
     [](GraphStyle& s, const QVariant& v) { s.pen_style = static_cast<velmora::graph::PenStyle>(number(v)); }},
    {"Pen_Width", true, [](const GraphStyle& s) -> QVariant { return s.pen_width; },
     [](GraphStyle& s, const QVariant& v) { s.pen_width = number(v); }},
    {"Font_CharSet", true, [](const GraphStyle& s) -> QVariant { return s.font.charset; },
     [](GraphStyle& s, const QVariant& v) { s.font.charset = number(v); }},
    {"Font_Color", true, [](const GraphStyle& s) -> QVariant { return s.font.color; },
     [](GraphStyle& s, const QVariant& v) { s.font.color = number(v); }},
    {"Font_Name", true, [](const GraphStyle& s) -> QVariant { return s.font.name; },
     [](GraphStyle& s, const QVariant& v) { s.font.name = v.toString(); }},
    {"Font_Pitch", true, [](const GraphStyle& s) -> QVariant { return s.font.pitch; },
     [](GraphStyle& s, const QVariant& v) { s.font.pitch = number(v); }},
    {"Font_Size", true, [](const GraphStyle& s) -> QVariant { return s.font.size(); },
     [](GraphStyle& s, const QVariant& v) { s.font.set_size(number(v)); }},
    {"Font_Height", true, [](const GraphStyle& s) -> QVariant { return s.font.height; },
     [](GraphStyle& s, const QVariant& v) { s.font.set_height(number(v)); }},
    {"Font_Style_fsBold", true, [](const GraphStyle& s) { return flag(s.font.bold); },
     [](GraphStyle& s, const QVariant& v) { s.font.bold = is_set(v); }},
    {"Font_Style_fsItalic", true, [](const GraphStyle& s) { return flag(s.font.italic); },
     [](GraphStyle& s, const QVariant& v) { s.font.italic = is_set(v); }},
    {"Font_Style_fsUnderline", true, [](const GraphStyle& s) { return flag(s.font.underline); },
     [](GraphStyle& s, const QVariant& v) { s.font.underline = is_set(v); }},
    {"Font_Style_fsStrikeOut", true, [](const GraphStyle& s) { return flag(s.font.strike_out); },
     [](GraphStyle& s, const QVariant& v) { s.font.strike_out = is_set(v); }},
};

// Looked up by name once per kind and property: a diagram of thousands of objects reads
// twenty-odd of them for each.
const velmora::app::PropertyAccess& diagram_property(TObjectType kind, const char* suffix) {
    // The key holds the suffix pointer itself, not its characters. The mapped pointers refer to
    // accessors returned by kind_access, which are kept here without ownership.
    static std::map<std::pair<int, const char*>, const velmora::app::PropertyAccess*> found;
    // operator[] inserts a null entry on first use, and the next line fills it. If that lookup
    // throws, the entry stays null and the next call looks it up again.
    auto& entry = found[{static_cast<int>(kind), suffix}];
    // For example, suffix "Pen_Color" with dot_SysObject looks up "Diagram_Pen_Color" on the
    // SysObject kind.
    if (!entry) entry = &kind_access(kind).property(QStringLiteral("Diagram_") + QLatin1String(suffix));
    return *entry;
}

QVariant read(IDispatch* entity, TObjectType kind, const char* suffix) {
    return diagram_property(kind, suffix).read(entity);
}
void write(IDispatch* entity, TObjectType kind, const char* suffix, const QVariant& value) {
    diagram_property(kind, suffix).write(entity, value);
}

void apply_style(IDispatch* entity, TObjectType kind, GraphObject& object) {
    // Anything that is not a node is treated as a link.
    const bool link = !object.is_node();
    for (const StyleAttribute& a : kStyle)
        if (!link || a.links) a.set(object.style, read(entity, kind, a.property));
    // Redraws once, after every style field is set.
    object.update();
}

// Writes in table order, so a failing write leaves earlier attributes stored and later ones
// untouched.
void store_style(IDispatch* entity, TObjectType kind, const GraphObject& object) {
    const bool link = !object.is_node();
    for (const StyleAttribute& a : kStyle)
        if (!link || a.links) write(entity, kind, a.property, a.get(object.style));
}

}  // namespace

GraphNode* ApplyObjectAttributes(IDispatch* object, GraphNode* node, velmora::graph::GraphScene& graph) {
    // A stored value that cannot be read or drawn stops this object's attributes only: the
    // diagram still opens, with the object drawn from what was applied before it.
    try {
        // Each coordinate is read as an int, and a value that does not convert becomes 0.
        const QRectF bounds(read(object, dot_SysObject, "Left").toInt(), read(object, dot_SysObject, "Top").toInt(),
                            read(object, dot_SysObject, "Width").toInt(), read(object, dot_SysObject, "Height").toInt());
        node->set_bounds(bounds);
        // ObjectName has no "Diagram_" prefix, so it goes through the kind's accessor directly.
        node->text = kind_access(dot_SysObject).property(QStringLiteral("ObjectName")).read(object).toString();
        const int shape = read(object, dot_SysObject, "Shape").toInt();
        // convert returns a different node. From here, node is the replacement: it is styled and
        // returned, so callers must use the return value, not the pointer they passed in.
        if (shape != node->class_index()) node = graph.convert(node, shape);
        apply_style(object, dot_SysObject, *node);
    } catch (const velmora::com::ComError&) {
        // Redraws whichever node is current, which is the replacement if the shape was converted
        // before the failure.
        node->update();
    }
    return node;
}

void ApplyForeignAttributes(IDispatch* foreign, velmora::graph::GraphLink* link) {
    try {
        apply_style(foreign, dot_SysForeign, *link);
    } catch (const velmora::com::ComError&) {
        link->update();  // as for a node: the rest of this link's values stay unapplied
    }
}

void StoreNodePlace(IDispatch* object, const GraphNode* node) {
    const QRectF b = node->bounds();
    // Coordinates are rounded to whole units; for example, a left of 10.5 is stored as 11.
    write(object, dot_SysObject, "Left", qRound(b.left()));
    write(object, dot_SysObject, "Top", qRound(b.top()));
    write(object, dot_SysObject, "Width", qRound(b.width()));
    write(object, dot_SysObject, "Height", qRound(b.height()));
}

void StoreStyleAttribute(IDispatch* entity, const GraphObject& object, const char* attribute) {
    for (const StyleAttribute& a : kStyle)
        if (std::strcmp(a.property, attribute) == 0) {
            // The kind follows the object: a node stores into its SysObject, a link into its
            // SysForeign.
            write(entity, object.is_node() ? dot_SysObject : dot_SysForeign, a.property, a.get(object.style));
            return;
        }
    // A name not in kStyle is a programming error rather than a failed write, so it throws
    // logic_error instead of ComError.
    throw std::logic_error(std::string("no diagram attribute ") + attribute);
}

void StoreNodeAttributes(IDispatch* object, const GraphNode* node) {
    StoreNodePlace(object, node);
    // The name is written after the place and before shape and style, so a failing write stops at
    // that point.
    kind_access(dot_SysObject).property(QStringLiteral("ObjectName")).write(object, node->text);
    write(object, dot_SysObject, "Shape", node->class_index());
    store_style(object, dot_SysObject, *node);
}

void StoreLinkAttributes(IDispatch* foreign, const velmora::graph::GraphLink* link) {
    store_style(foreign, dot_SysForeign, *link);
}

}  // namespace velmora::diagram
