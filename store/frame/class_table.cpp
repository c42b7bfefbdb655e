/*
 * Maps a CLSID to its ClassId by linear search; a table position is the id.
 */
#include "store/frame/class_table.h"

namespace tabulon {

std::optional<ClassId> find_class(const CLSID& clsid) {
    for (std::size_t i = 0; i < kClassTable.size(); ++i)
        if (kClassTable[i].clsid == clsid) return static_cast<ClassId>(i);
    return std::nullopt;
}

}  // namespace tabulon
