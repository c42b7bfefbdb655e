// What the filter and sort views need of an entity list: its size and the value of the
// entity at a position for a property ident.
#pragma once

#include "platform/com/variant.h"
#include "store/tabulon.h"

namespace tabulon {

class EntityValues {
public:
    virtual LONG count() const = 0;
    // The value read through the entity's property; empty when ident names no property of
    // the kind. Throws when the position holds no entity.
    virtual velmora::com::Variant read(LONG position, LONG ident) const = 0;

protected:
    ~EntityValues() = default;
};

}  // namespace tabulon
