// The enhanced-metafile export, written with libuemf: one shape record per node (rectangle,
// rounded rectangle, ellipse or polygon by its class), a line and an arrow head per link,
// and each text as a wide-character text record, with the pens, brushes and fonts they need.
#include <uemf.h>
#include <uemf_utf.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

#include <QFontMetricsF>

#include "platform/graph/graph_pictures.h"
#include "platform/graph/node_classes.h"

namespace velmora::graph {

namespace {

// Only red, green and blue are kept; the colour's alpha is dropped.
U_COLORREF colorref(ColorValue value) {
    const QColor c = to_qcolor(value);
    return U_RGB(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue()));
}

// Coordinates are rounded to the nearest integer: 12.5 becomes 13 and -0.4 becomes 0.
U_POINTL point(QPointF p) { return point32_set(static_cast<int32_t>(std::lround(p.x())), static_cast<int32_t>(std::lround(p.y()))); }

U_RECTL rect(const QRectF& r) { return rectl_set(point(r.topLeft()), point(r.bottomRight())); }

// The metafile under construction; records go in one by one, every call checked.
class Metafile {
public:
    explicit Metafile(const QString& path) : path_(path) {
        if (emf_start(path.toLocal8Bit().constData(), 65536, 65536, &et_) != 0 || htable_create(128, 128, &eht_) != 0)
            fail("cannot start the metafile");
    }
    ~Metafile() {
        if (eht_) htable_free(&eht_);
        if (et_) emf_free(&et_);
    }
    Metafile(const Metafile&) = delete;
    Metafile& operator=(const Metafile&) = delete;

    // A null record counts as a failure too, so a builder's result can be passed straight in;
    // every failure throws through fail.
    void add(char* record) {
        if (!record || emf_append(reinterpret_cast<U_ENHMETARECORD*>(record), et_, U_REC_FREE) != 0)
            fail("a record cannot be added");
    }
    // Clear maps to a null pen, Dash to a dashed one, and every other style to a solid line. A
    // width below 1, such as 0, is raised to 1.
    uint32_t create_pen(const GraphStyle& style) {
        uint32_t handle = 0;
        const uint32_t kind = style.pen_style == PenStyle::Clear ? U_PS_NULL
                              : style.pen_style == PenStyle::Dash ? U_PS_DASH
                                                                  : U_PS_SOLID;
        const auto width = static_cast<int32_t>(std::max(1, style.pen_width));
        add(createpen_set(&handle, eht_, logpen_set(kind, point32_set(width, width), colorref(style.line_color))));
        return handle;
    }
    // Only a Clear fill gives a null brush; any other fill style is drawn solid in fill_color.
    uint32_t create_brush(const GraphStyle& style) {
        uint32_t handle = 0;
        const uint32_t kind = style.fill_style == FillStyle::Clear ? U_BS_NULL : U_BS_SOLID;
        add(createbrushindirect_set(&handle, eht_, logbrush_set(kind, colorref(style.fill_color), 0)));
        return handle;
    }
    uint32_t create_font(const GraphFont& font) {
        std::size_t length = 0;
        std::unique_ptr<uint16_t, decltype(&std::free)> face(U_Utf8ToUtf16le(font.name.toUtf8().constData(), 0, &length),
                                                             &std::free);
        // The face is copied into 32 units, at most 31 of them, so the last stays zero: a
        // 40-character name keeps its first 31. A failed conversion leaves the name empty.
        std::vector<uint16_t> face32(32, 0);
        for (std::size_t i = 0; face && i < length && i < 31; ++i) face32[i] = face.get()[i];
        const U_LOGFONT log = logfont_set(font.height, 0, 0, 0, font.bold ? U_FW_BOLD : U_FW_NORMAL, font.italic,
                                          font.underline, font.strike_out, static_cast<uint8_t>(font.charset),
                                          U_OUT_DEFAULT_PRECIS, U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY,
                                          static_cast<uint8_t>(font.pitch), face32.data());
        uint32_t handle = 0;
        add(extcreatefontindirectw_set(&handle, eht_, reinterpret_cast<const char*>(&log), nullptr));
        return handle;
    }
    // export_emf selects each handle before the records that draw with it and releases it after
    // them.
    void select(uint32_t handle) { add(selectobject_set(handle, eht_)); }
    void release(uint32_t handle) { add(deleteobject_set(&handle, eht_)); }
    void finish() {
        add(U_EMREOF_set(0, nullptr, et_));
        if (emf_finish(et_, eht_) != 0) fail("the file cannot be written");
    }

private:
    [[noreturn]] void fail(const char* why) const {
        throw std::runtime_error("Cannot export " + path_.toStdString() + ": " + why);
    }
    QString path_;
    EMFTRACK* et_ = nullptr;
    EMFHANDLES* eht_ = nullptr;
};

// Records are written in the picture's own coordinates: the graph's bounds start at its origin.
void shape_record(Metafile& emf, const GraphNode& node, QPointF shift) {
    const QRectF bounds = node.drawn_bounds().translated(shift);
    if (node.detailed()) return emf.add(U_EMRRECTANGLE_set(rect(bounds)));  // a table: title band and rows
    // The class name picks the shape; names not listed below are drawn as a polygon from the
    // class's outline.
    const std::string_view name = node_classes()[static_cast<std::size_t>(node.class_index())].name;
    if (name == "TRectangularNode") return emf.add(U_EMRRECTANGLE_set(rect(bounds)));
    if (name == "TEllipticNode") return emf.add(U_EMRELLIPSE_set(rect(bounds)));
    if (name == "TRoundRectangularNode") {
        // The corner size is half the shorter side, truncated: a 120 by 50 node gets 25 by 25
        // corners.
        const auto corner = static_cast<int32_t>(std::min(bounds.width(), bounds.height()) / 2);
        return emf.add(U_EMRROUNDRECT_set(rect(bounds), sizel_set(corner, corner)));
    }
    const QPolygonF outline = node_classes()[static_cast<std::size_t>(node.class_index())].outline(bounds).toFillPolygon();
    std::vector<U_POINTL> points;
    for (const QPointF& p : outline) points.push_back(point(p));
    // The polygon record closes the shape itself, so a repeated last point is dropped: four
    // corners plus the repeat become four points.
    if (points.size() > 1 && points.front().x == points.back().x && points.front().y == points.back().y) points.pop_back();
    emf.add(U_EMRPOLYGON_set(rect(bounds), static_cast<uint32_t>(points.size()), points.data()));
}

// One line of text in the band, placed by the alignment.
void line_record(Metafile& emf, const QFontMetricsF& metrics, const QString& line, const QRectF& bounds, Alignment alignment) {
    if (line.isEmpty()) return;
    const std::u16string text = line.toStdU16String();
    std::vector<uint32_t> advances;
    // One rounded advance per UTF-16 unit keeps the advances as many as the units handed to
    // emrtext_set.
    for (QChar c : line) advances.push_back(static_cast<uint32_t>(std::lround(metrics.horizontalAdvance(c))));
    const qreal width = metrics.horizontalAdvance(line);
    // Left and Right keep a 4-unit margin inside the band: a 60-wide line in a band from 0 to 200
    // starts at 4 for Left, 136 for Right and 70 otherwise.
    const qreal x = alignment == Alignment::Left    ? bounds.left() + 4
                    : alignment == Alignment::Right ? bounds.right() - 4 - width
                                                    : bounds.center().x() - width / 2;
    // The reference point is half the font height above the band's centre: in a band from y 0 to
    // 30 with a height of 14, it is at y 8.
    const QPointF reference(x, bounds.center().y() - metrics.height() / 2);
    std::vector<uint16_t> units(text.begin(), text.end());
    char* body = emrtext_set(point(reference), static_cast<U_NUM_STR>(units.size()), 2, units.data(), U_ETO_NONE,
                             rect(bounds), advances.data());
    if (!body) throw std::runtime_error("Cannot export a text");
    emf.add(U_EMREXTTEXTOUTW_set(rect(bounds), U_GM_COMPATIBLE, 1.0F, 1.0F, reinterpret_cast<PU_EMRTEXT>(body)));
    std::free(body);
}

// The node's label; in the detail view its title and each row (marker, text, second column)
// as the screen draws them, under a line below the title band.
void text_record(Metafile& emf, const GraphNode& node, QPointF shift) {
    const QFontMetricsF metrics(node.style.font.to_qfont());
    const QRectF bounds = node.drawn_bounds().translated(shift);
    // Only the text before the first newline is the title; any later lines of text are not
    // written.
    const QString title = node.text.section(QLatin1Char('\n'), 0, 0);
    if (!node.detailed()) return line_record(emf, metrics, title, bounds, node.style.alignment);
    line_record(emf, metrics, title, QRectF(bounds.topLeft(), QSizeF(bounds.width(), GraphNode::kRowHeight)),
                node.style.alignment);
    // The separating line runs across the full width, one unit below the title band of kRowHeight.
    emf.add(U_EMRMOVETOEX_set(point(bounds.topLeft() + QPointF(0, GraphNode::kRowHeight + 1))));
    emf.add(U_EMRLINETO_set(point(bounds.topRight() + QPointF(0, GraphNode::kRowHeight + 1))));
    const qreal column = node.marker_column();
    for (std::size_t i = 0; i < node.details.size(); ++i) {
        const QRectF band = node.row_band(static_cast<int>(i)).translated(shift);
        line_record(emf, metrics, node.details[i].marker, band, Alignment::Left);
        // Moving the band's left edge by column - 4 cancels Left's 4-unit margin, so the row text
        // begins exactly column units from the band's left.
        line_record(emf, metrics, node.details[i].text, band.adjusted(column - 4, 0, 0, 0), Alignment::Left);
        line_record(emf, metrics, node.details[i].second, band, Alignment::Right);
    }
}

}  // namespace

void export_emf(const GraphScene& scene, const QString& path) {
    // A 10-unit margin is added on every side; an empty scene gets a 100 by 100 picture.
    const QRectF bounds = graph_bounds(scene).adjusted(-10, -10, 10, 10);
    const QSizeF size = bounds.isEmpty() ? QSizeF(100, 100) : bounds.size();
    Metafile emf(path);
    // 96 pixels to the inch; the frame is in hundredths of a millimetre.
    const U_RECTL pixels = rectl_set(point32_set(0, 0), point(QPointF(size.width(), size.height())));
    // A 960-pixel width gives a frame 25400 wide and a millimetre size of 254.
    const U_RECTL frame = rectl_set(point32_set(0, 0), point(QPointF(size.width() * 2540 / 96, size.height() * 2540 / 96)));
    emf.add(U_EMRHEADER_set(pixels, frame, nullptr, 0, nullptr,
                            sizel_set(static_cast<int32_t>(size.width()), static_cast<int32_t>(size.height())),
                            sizel_set(static_cast<int32_t>(size.width() * 25.4 / 96), static_cast<int32_t>(size.height() * 25.4 / 96)),
                            0));
    // Text mode maps one logical unit to one pixel, and a transparent background keeps text from
    // painting over the shapes beneath it.
    emf.add(U_EMRSETMAPMODE_set(U_MM_TEXT));
    emf.add(U_EMRSETBKMODE_set(U_TRANSPARENT));
    // shift moves the widened bounds to the origin: bounds starting at -10,-10 give a shift of
    // 10,10.
    const QPointF shift = -bounds.topLeft();
    // Links are written first, so the nodes drawn after them lie on top.
    for (GraphLink* link : scene.links()) {
        // Each link gets a fresh pen and brush, released right after its line and arrow head; the
        // brush fills the head.
        const uint32_t pen = emf.create_pen(link->style), brush = emf.create_brush(link->style);
        emf.select(pen);
        emf.select(brush);
        emf.add(U_EMRMOVETOEX_set(point(link->line().p1() + shift)));
        emf.add(U_EMRLINETO_set(point(link->tip() + shift)));
        std::vector<U_POINTL> head;
        for (const QPointF& p : link->arrow_head()) head.push_back(point(p + shift));
        emf.add(U_EMRPOLYGON_set(rect(link->arrow_head().boundingRect().translated(shift)), static_cast<uint32_t>(head.size()),
                                 head.data()));
        emf.release(pen);
        emf.release(brush);
    }
    // The pen and brush are released once the shape is drawn; the node's font and text colour are
    // then set for its text.
    for (GraphNode* node : scene.nodes()) {
        const uint32_t pen = emf.create_pen(node->style), brush = emf.create_brush(node->style);
        emf.select(pen);
        emf.select(brush);
        shape_record(emf, *node, shift);
        emf.release(pen);
        emf.release(brush);
        const uint32_t font = emf.create_font(node->style.font);
        emf.select(font);
        emf.add(U_EMRSETTEXTCOLOR_set(colorref(node->style.font.color)));
        text_record(emf, *node, shift);
        emf.release(font);
    }
    emf.finish();
}

}  // namespace velmora::graph
