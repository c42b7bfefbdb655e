// The drawing attributes of a graph object with the numbers a model file keeps for them:
// colours as 0x00BBGGRR (the top bit set: a system colour by index), the eight fill styles,
// the sixteen line mix modes, the seven line styles, and the font with the Windows rule that
// ties its size in points to its height in pixels at 96 dpi. Values Qt cannot draw (a mix
// mode, a character set, a pitch, the inside-frame line style) are kept as they were set.
#pragma once

#include <cstdint>

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>
#include <QString>

namespace velmora::graph {

using ColorValue = std::int32_t;

// A colour value as Qt draws it: explicit, or a system colour from one table.
QColor to_qcolor(ColorValue value);
// An explicit colour as a colour value.
ColorValue to_color_value(const QColor& color);
// The colour value of the system colour with that index.
constexpr ColorValue system_color(int index) { return static_cast<ColorValue>(0x80000000u | static_cast<unsigned>(index & 0xFF)); }

enum class Alignment : int { Left = 0, Right = 1, Center = 2 };
enum class FillStyle : int { Solid, Clear, Horizontal, Vertical, ForwardDiagonal, BackwardDiagonal, Cross, DiagonalCross };
// The Windows binary raster operations, in their order; Copy (4) is the usual one.
enum class PenMode : int {
    Black, White, Nop, Not, Copy, NotCopy, MergePenNot, MaskPenNot, MergeNotPen, MaskNotPen,
    Merge, NotMerge, Mask, NotMask, Xor, NotXor
};
enum class PenStyle : int { Solid, Dash, Dot, DashDot, DashDotDot, Clear, InsideFrame };

// Points at 96 dpi as a (negative) Windows font height, and back.
int height_of_size(int points);
int size_of_height(int height);

struct GraphFont {
    int charset = 1;  // Windows character-set code, 1 default
    ColorValue color = 0;
    int height = -11;  // pixels; negative: character height without internal leading
    QString name = QStringLiteral("Arial");
    int pitch = 0;     // 0 default, 1 variable, 2 fixed
    bool bold = false, italic = false, underline = false, strike_out = false;

    int size() const { return size_of_height(height); }
    // Size and height are one value: setting either sets the other.
    void set_size(int points) { height = height_of_size(points); }
    void set_height(int pixels) { height = pixels; }
    QFont to_qfont() const;
};

struct GraphStyle {
    Alignment alignment = Alignment::Center;
    ColorValue fill_color = 0x00FFFFFF;
    FillStyle fill_style = FillStyle::Solid;
    ColorValue line_color = 0;
    int pen_mode = static_cast<int>(PenMode::Copy);  // kept as set, even where Qt cannot draw it
    PenStyle pen_style = PenStyle::Solid;
    int pen_width = 1;
    GraphFont font;

    QBrush brush() const;
    QPen pen() const;
};

}  // namespace velmora::graph
