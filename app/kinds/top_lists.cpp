/*
 * Finds the data manager's top-level list of a kind by walking all its top lists and matching each
 * one's kind tag.
 */
#include "app/kinds/top_lists.h"

#include "platform/com/error.h"
#include "store/kind_walk.h"

namespace velmora::app {

EntityList top_level_list(ITabulonManager* manager, TObjectType kind) {
    EntityList found;
    tabulon::for_each_top_list(manager, velmora::com::check, [&](auto* list, auto* tag) {
        if (tabulon::KindOf<std::remove_pointer_t<decltype(tag)>>::type == kind) found = EntityList(list);
    });
    // found stays empty when no tag matches, for example for a child kind, and that ends in
    // E_INVALIDARG.
    if (found) return found;
    throw velmora::com::ComError(E_INVALIDARG, QStringLiteral("no top-level list of kind %1").arg(kind).toStdString());
}

}  // namespace velmora::app
