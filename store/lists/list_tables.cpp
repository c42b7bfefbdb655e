// The dispatch tables of the eleven entity list classes.
#include "store/lists/lists.h"

namespace tabulon {

using namespace velmora::com::dispatch;

// Defines members() for each kind's list class: the shared members at dispids 201 to 216, in
// TEntityList's order, then one Findby entry per value property.
#define TABULON_KIND_BEGIN                                                         \
    std::span<const Member> TABULON_CAT3(T, TABULON_KIND, List)::members() {       \
        using Self = TABULON_CAT3(I, TABULON_KIND, List);                          \
        static const Member table[] = {                                            \
            property<&Self::get_Count>(u"Count", 201),                             \
            property<&Self::get_Items, &Self::put_Items>(u"Items", 202),           \
            method<&Self::Add>(u"Add", 203),                                       \
            method<&Self::Delete>(u"Delete", 204),                                 \
            method<&Self::Remove>(u"Remove", 205),                                 \
            function<&Self::Indexof>(u"Indexof", 206),                             \
            method<&Self::Cloneto>(u"Cloneto", 207),                               \
            method<&Self::Clear>(u"Clear", 208),                                   \
            function<&Self::New>(u"New", 209),                                     \
            property<&Self::get_FilterParamList>(u"FilterParamList", 210),         \
            property<&Self::get_SortParamList>(u"SortParamList", 211),             \
            function<&Self::FilterBy>(u"FilterBy", 212),                           \
            function<&Self::FiltersBy>(u"FiltersBy", 213),                         \
            function<&Self::SortBy>(u"SortBy", 214),                               \
            function<&Self::SortsBy>(u"SortsBy", 215),                             \
            property<&Self::get_DefaultIndexList>(u"DefaultIndexList", 216),
// String-literal concatenation joins u"Findby" with the stringized name, so a property named X is
// listed as u"FindbyX"; its dispid comes from the property's position through find_dispid.
#define TABULON_PROPERTY(pos, name, type, caption, size) \
    function<&Self::TABULON_CAT(Findby, name)>(u"Findby" #name, find_dispid(pos)),
// Parent and child lines of a description add nothing to a list's table.
#define TABULON_PARENT(parent)
#define TABULON_CHILD(child, dispid)
// Closes the table after the last property and returns it; the function-local static array is
// built on the first call and shared by later ones.
#define TABULON_KIND_END \
    }                    \
    ;                    \
    return table;        \
    }
#include "store/kinds/all.inc"

}  // namespace tabulon
