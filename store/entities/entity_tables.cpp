// The dispatch and property tables of the eleven entity classes, from their descriptions.
#include "store/entities/entities.h"

namespace tabulon {

using namespace velmora::com::dispatch;

// Dispatch: value properties by position, the parent at 10000, child lists at their IDs,
// then Cloneto, Fields and ObjectType.
#define TABULON_KIND_BEGIN                                                 \
    std::span<const Member> TABULON_CAT(T, TABULON_KIND)::members() {      \
        static const Member table[] = {
#define TABULON_PROPERTY(pos, name, type, caption, size) \
    property<&Self::TABULON_CAT(get_, name), &Self::TABULON_CAT(put_, name)>(u"" #name, pos),
#define TABULON_PARENT(parent) \
    property<&Self::TABULON_CAT(get_, parent), &Self::TABULON_CAT(put_, parent)>(u"" #parent, 10000),
#define TABULON_CHILD(child, dispid) property<&Self::TABULON_CAT3(get_, child, List)>(u"" #child "List", dispid),
#define TABULON_KIND_END                                  \
    method<&Self::Cloneto>(u"Cloneto", 3000001),          \
        property<&Self::get_Fields>(u"Fields", 3000002),  \
        property<&Self::get_ObjectType>(u"ObjectType", 3000003),   \
    }                                                     \
    ;                                                     \
    return table;                                         \
    }
#include "store/kinds/all.inc"

// Properties: name, type, caption, field size, ident, position and reader.
#define TABULON_KIND_BEGIN                                                              \
    std::span<const PropertyInfo<TABULON_CAT(I, TABULON_KIND)>> TABULON_CAT(T, TABULON_KIND)::properties() { \
        static const PropertyInfo<Self> table[] = {
#define TABULON_STATIC_BSTR(text) [] { static constexpr velmora::com::StaticBstr s{text}; return s.get(); }()
#define TABULON_PROPERTY(pos, name, type, caption, size)                                                     \
    {TABULON_STATIC_BSTR(u"" #name), ValueType::type, TABULON_STATIC_BSTR(caption), size,                    \
     TABULON_CAT3(dpt_, TABULON_KIND, name), pos, &read_property<&Self::TABULON_CAT(get_, name)>},
#define TABULON_PARENT(parent)
#define TABULON_CHILD(child, dispid)
#define TABULON_KIND_END \
    }                    \
    ;                    \
    return table;        \
    }
#include "store/kinds/all.inc"

// The tables match the kinds' descriptions.
static_assert(dpt_SysObjectDiagram_Brush_Style == 1300010);
static_assert(dpt_SysObjectDiagram_Brush_Color == 130009 && dpt_SysObjectDiagram_Pen_Color == 1300011);
static_assert(dpt_SysForeignDiagram_Pen_Mode == 100009 && dpt_SysForeignDiagram_Pen_Style == 1000010);
static_assert(dpt_SysTypeDefStateID == 1100004);
static_assert(find_dispid(26) == 0x1026);

}  // namespace tabulon
