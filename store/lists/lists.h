// The eleven entity list classes, each generated from its kind's description: the shared
// members come from TEntityList, the Findby<Property> operations from the property table.
#pragma once

#include "store/entities/entities.h"
#include "store/lists/entity_list.h"

namespace tabulon {

// Each kind's list class gets the entity class T<Kind> as ItemClass, whose properties() table read
// searches by ident, and the class ids of the list and of its entities.
#define TABULON_KIND_BEGIN                                                                                  \
    class TABULON_CAT3(T, TABULON_KIND, List) final                                                         \
        : public TEntityList<TABULON_CAT3(T, TABULON_KIND, List), TABULON_CAT3(I, TABULON_KIND, List),      \
                             TABULON_CAT(I, TABULON_KIND), TABULON_CAT(T, TABULON_KIND),                    \
                             ClassId::TABULON_CAT(TABULON_KIND, List), ClassId::TABULON_KIND> {             \
    public:                                                                                                 \
        static std::span<const velmora::com::dispatch::Member> members();

// Findby<name> takes the argument type mapped from the description's type, picks the borrowed
// overload for it, and searches by the property's ident dpt_<Kind><name>; a mapped type with no
// borrowed overload does not compile.
#define TABULON_PROPERTY(pos, name, type, caption, size)                                                    \
    HRESULT STDMETHODCALLTYPE TABULON_CAT(Findby, name)(TABULON_TYPE_##type TABULON_CAT(A, name),           \
                                                       TABULON_CAT(I, TABULON_KIND) * *Ret) override {      \
        return find_by(TABULON_CAT3(dpt_, TABULON_KIND, name), borrowed(TABULON_CAT(A, name)), Ret);         \
    }
// Only value properties produce Findby methods; parent and child lines produce nothing.
#define TABULON_PARENT(parent)
#define TABULON_CHILD(child, dispid)
#define TABULON_KIND_END \
    }                    \
    ;

#include "store/kinds/all.inc"

}  // namespace tabulon
