/*
 * Makes each icon at run time from tile_icon with a pixel size, a colour and a short text; the
 * indexes follow the ones listed in the header.
 */
#include "shell/icons.h"

#include "platform/widgets/tile_icon.h"

namespace velmora::shell {

namespace {
constexpr auto tile = &velmora::widgets::tile_icon;
}  // namespace

QIcon large_icon(int index) {
    switch (index) {
    case 0: return tile(32, QColor(0x3b, 0x82, 0xf6), QStringLiteral("+"));
    case 1: return tile(32, QColor(0x8b, 0x5c, 0xf6), QStringLiteral("{}"));
    case 2: return tile(32, QColor(0x0e, 0xa5, 0xe9), QStringLiteral("DB"));
    case 3: return tile(32, QColor(0x16, 0xa3, 0x4a), QStringLiteral(">>"));
    case 4: return tile(32, QColor(0xf5, 0x9e, 0x0b), QStringLiteral("O"));
    case 5: return tile(32, QColor(0x25, 0x63, 0xeb), QStringLiteral("S"));
    case 6: return tile(32, QColor(0xdb, 0x27, 0x77), QStringLiteral("[]"));
    // Any other index gives a null icon.
    default: return {};
    }
}

QIcon tree_icon(int index) {
    // Every index but 1 gets the same unlabelled tile, out-of-range indexes included.
    return index == 1 ? tile(16, QColor(0x25, 0x63, 0xeb), QStringLiteral("V"))
                      : tile(16, QColor(0x64, 0x74, 0x8b), QString());
}

QIcon application_icon() { return tile(64, QColor(0x25, 0x63, 0xeb), QStringLiteral("V")); }

}  // namespace velmora::shell
