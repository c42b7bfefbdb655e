#include "platform/graph/graph_style.h"

#include <array>
#include <cmath>

namespace velmora::graph {

namespace {

// The Windows system colour indices 0..30 as a light desktop shows them.
constexpr std::array<QRgb, 31> kSystemColors = {
    0xFFC8C8C8,  // scroll bar
    0xFF3A6EA5,  // background
    0xFF0078D7,  // active caption
    0xFFBFCDDB,  // inactive caption
    0xFFF0F0F0,  // menu
    0xFFFFFFFF,  // window
    0xFF646464,  // window frame
    0xFF000000,  // menu text
    0xFF000000,  // window text
    0xFFFFFFFF,  // caption text
    0xFFB4B4B4,  // active border
    0xFFF4F7FC,  // inactive border
    0xFFABABAB,  // application workspace
    0xFF0078D7,  // highlight
    0xFFFFFFFF,  // highlight text
    0xFFF0F0F0,  // button face
    0xFFA0A0A0,  // button shadow
    0xFF6D6D6D,  // grey text
    0xFF000000,  // button text
    0xFF000000,  // inactive caption text
    0xFFFFFFFF,  // button highlight
    0xFF696969,  // 3D dark shadow
    0xFFE3E3E3,  // 3D light
    0xFF000000,  // info text
    0xFFFFFFE1,  // info background
    0xFFB5B5B5,  // (unused index 25)
    0xFF0066CC,  // hot light
    0xFFB9D1EA,  // gradient active caption
    0xFFD7E4F2,  // gradient inactive caption
    0xFF3399FF,  // menu highlight
    0xFFF0F0F0,  // menu bar
};

}  // namespace

QColor to_qcolor(ColorValue value) {
    const auto v = static_cast<std::uint32_t>(value);
    if (v & 0x80000000u) {
        const std::size_t index = v & 0xFF;
        return QColor::fromRgb(index < kSystemColors.size() ? kSystemColors[index] : 0xFF000000);
    }
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF));
}

ColorValue to_color_value(const QColor& color) {
    return static_cast<ColorValue>(static_cast<std::uint32_t>(color.red()) | (static_cast<std::uint32_t>(color.green()) << 8) |
                                   (static_cast<std::uint32_t>(color.blue()) << 16));
}

int height_of_size(int points) { return -static_cast<int>(std::lround(points * 96.0 / 72.0)); }

int size_of_height(int height) { return static_cast<int>(std::lround(std::abs(height) * 72.0 / 96.0)); }

QFont GraphFont::to_qfont() const {
    QFont f(name);
    f.setPixelSize(std::max(1, std::abs(height)));
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strike_out);
    if (pitch == 2) f.setFixedPitch(true);
    return f;
}

QBrush GraphStyle::brush() const {
    static constexpr Qt::BrushStyle kStyles[] = {Qt::SolidPattern, Qt::NoBrush,   Qt::HorPattern,    Qt::VerPattern,
                                                 Qt::FDiagPattern,  Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    const auto i = static_cast<std::size_t>(fill_style);
    return QBrush(to_qcolor(fill_color), i < std::size(kStyles) ? kStyles[i] : Qt::SolidPattern);
}

QPen GraphStyle::pen() const {
    // Inside frame draws as solid; the stored number stays as it was.
    static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine,      Qt::DashLine, Qt::DotLine,  Qt::DashDotLine,
                                               Qt::DashDotDotLine, Qt::NoPen,    Qt::SolidLine};
    const auto i = static_cast<std::size_t>(pen_style);
    QPen p(to_qcolor(line_color), std::max(0, pen_width), i < std::size(kStyles) ? kStyles[i] : Qt::SolidLine);
    if (static_cast<PenMode>(pen_mode) == PenMode::Nop) p.setStyle(Qt::NoPen);
    return p;
}

}  // namespace velmora::graph
