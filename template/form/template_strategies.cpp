/*
 * Looks up entities of the data manager by walking its lists through kind_access. text_of reads
 * one named property as text, find_by_id scans one top-level list, and strategies_using scans
 * every group's strategy list. Each scan is linear and compares identifiers ignoring letter case.
 */
#include "template/form/template_strategies.h"

#include "app/kinds/top_lists.h"

namespace velmora::template_editor {

using velmora::app::kind_access;

QString text_of(const Entity& entity, TObjectType kind, const char* property) {
    return kind_access(kind).property(QLatin1String(property)).read(entity.get()).toString();
}

Entity find_by_id(ITabulonManager* manager, TObjectType kind, const QString& id) {
    const auto& k = kind_access(kind);
    const auto list = velmora::app::top_level_list(manager, kind);
    for (LONG i = 0, n = k.count(list.get()); i < n; ++i)
        if (Entity e = k.item(list.get(), i); k.identifier_of(e.get()).compare(id, Qt::CaseInsensitive) == 0) return e;
    return {};
}

std::vector<StrategyUse> strategies_using(ITabulonManager* manager, const Entity& sys_template) {
    std::vector<StrategyUse> found;
    // A null manager or template gives an empty list rather than a scan.
    if (!manager || !sys_template) return found;
    const QString id = kind_access(dot_SysTemplate).identifier_of(sys_template.get());
    const auto& groups = kind_access(dot_SysStrategyGrp);
    const auto& strategies = kind_access(dot_SysStrategy);
    const auto group_list = velmora::app::top_level_list(manager, dot_SysStrategyGrp);
    for (LONG g = 0, groups_n = groups.count(group_list.get()); g < groups_n; ++g) {
        const Entity group = groups.item(group_list.get(), g);
        const auto list = groups.child_list(group.get(), dot_SysStrategy);
        for (LONG i = 0, n = strategies.count(list.get()); i < n; ++i)
            if (Entity s = strategies.item(list.get(), i);
                text_of(s, dot_SysStrategy, "SysTemplateID").compare(id, Qt::CaseInsensitive) == 0)
                found.push_back({group, s});
    }
    return found;
}

}  // namespace velmora::template_editor
