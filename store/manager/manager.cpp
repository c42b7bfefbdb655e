/*
 * Fills the manager's top-level list fields and builds its dispatch table, both from the kinds'
 * descriptions. construct creates one list per top-level kind through the class-creation service,
 * and members lists each as a property.
 */
#include "store/manager/manager.h"

#include "store/frame/creation.h"

namespace tabulon {

void TTabulonManager::construct() {
#define TABULON_TOP_LIST(dispid)                                                    \
    TABULON_CAT(TABULON_KIND, List_) = create_object<TABULON_CAT3(I, TABULON_KIND, List)>( \
        ClassId::TABULON_CAT(TABULON_KIND, List));
#include "store/kinds/all.inc"
}

std::span<const velmora::com::dispatch::Member> TTabulonManager::members() {
    using namespace velmora::com::dispatch;
    // One read-only property per top-level list, named <Kind>List, with the dispid given in its
    // description.
    static const Member table[] = {
#define TABULON_TOP_LIST(dispid)                                                        \
    property<&ITabulonManager::TABULON_CAT3(get_, TABULON_KIND, List)>(                 \
        TABULON_CAT(u, TABULON_STR(TABULON_CAT(TABULON_KIND, List))), dispid),
#include "store/kinds/all.inc"
    };
    return table;
}

}  // namespace tabulon
