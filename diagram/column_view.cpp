/*
 * Fills the diagram's columns view from the model. fill_column_rows first maps type codes to names
 * using the manager's type definitions, then gathers the (object, column name) pairs that any
 * foreign-key link uses at either end. Next it rebuilds each node's rows from the object's
 * property list, and only then points each link at the rows named by its keys, because row_named
 * searches the rows just set. Two free functions read and store the user's show-columns choice.
 */
#include "diagram/column_view.h"

#include <set>
#include <unordered_map>

#include "app/kinds/kind_access.h"
#include "app/kinds/top_lists.h"
#include "app/user_settings.h"
#include "diagram/entity_tag.h"

namespace velmora::diagram {

using velmora::app::Entity;
using velmora::app::kind_access;
using velmora::graph::DetailRow;
using velmora::graph::GraphLink;
using velmora::graph::GraphNode;

namespace {

// Reads a property by name through the kind's accessor, as a QVariant.
QVariant get(IDispatch* e, TObjectType kind, const char* name) { return kind_access(kind).property(QLatin1String(name)).read(e); }

// TypeName of the first type definition of each type code.
std::unordered_map<int, QString> type_names(ITabulonManager* manager) {
    // try_emplace keeps the first definition of a duplicate type code. With a null manager the map
    // stays empty and every type is shown as its number.
    std::unordered_map<int, QString> names;
    if (!manager) return names;
    const auto& k = kind_access(dot_SysTypeDef);
    const auto list = velmora::app::top_level_list(manager, dot_SysTypeDef);
    for (LONG i = 0, n = k.count(list.get()); i < n; ++i) {
        const Entity t = k.item(list.get(), i);
        names.try_emplace(get(t.get(), dot_SysTypeDef, "TypeValue").toInt(), get(t.get(), dot_SysTypeDef, "TypeName").toString());
    }
    return names;
}

// Returns the index of the first row whose text equals name, or -1 when the object has no such
// column.
int row_named(const GraphNode* node, const QString& name) {
    for (std::size_t i = 0; i < node->details.size(); ++i)
        if (node->details[i].text == name) return static_cast<int>(i);
    return -1;
}

}  // namespace

void fill_column_rows(velmora::graph::GraphScene& graph, ITabulonManager* manager) {
    const auto names = type_names(manager);
    // The columns foreign keys use, by object and column.
    std::set<std::pair<const IDispatch*, QString>> linked;
    for (GraphLink* link : graph.links())
        if (const Entity foreign = entity_of(link)) {
            linked.emplace(entity_of(link->from()).get(), get(foreign.get(), dot_SysForeign, "ForeignKey").toString());
            linked.emplace(entity_of(link->to()).get(), get(foreign.get(), dot_SysForeign, "PrimaryKey").toString());
        }
    const auto& properties = kind_access(dot_SysProperty);
    for (GraphNode* node : graph.nodes()) {
        const Entity object = entity_of(node);
        // A node without an entity keeps the rows it already has.
        if (!object) continue;
        std::vector<DetailRow> rows;
        const auto list = kind_access(dot_SysObject).child_list(object.get(), dot_SysProperty);
        for (LONG i = 0, n = properties.count(list.get()); i < n; ++i) {
            const Entity p = properties.item(list.get(), i);
            const QString name = get(p.get(), dot_SysProperty, "PropertyName").toString();
            const int type = get(p.get(), dot_SysProperty, "PropertyType").toInt();
            QStringList marks;
            // A primary-key column that is also used by a foreign key shows "PK FK".
            if (get(p.get(), dot_SysProperty, "IsPrimary").toBool()) marks.append(QStringLiteral("PK"));
            if (linked.count({object.get(), name})) marks.append(QStringLiteral("FK"));
            const auto found = names.find(type);
            // A type code without a definition, for example 7, is shown as "7".
            rows.push_back({name, marks.join(QLatin1Char(' ')), found != names.end() ? found->second : QString::number(type)});
        }
        node->set_details(std::move(rows));
    }
    // Runs after every node has its new rows, so the attachment indices refer to the current rows.
    for (GraphLink* link : graph.links())
        if (const Entity foreign = entity_of(link)) {
            link->from_row = row_named(link->from(), get(foreign.get(), dot_SysForeign, "ForeignKey").toString());
            link->to_row = row_named(link->to(), get(foreign.get(), dot_SysForeign, "PrimaryKey").toString());
            link->refresh();
        }
}

// Returns false when nothing has been stored yet; the setter below uses the same key.
bool show_columns_setting() { return velmora::app::user_settings()->value(QStringLiteral("diagram/showColumns"), false).toBool(); }

void set_show_columns_setting(bool on) { velmora::app::user_settings()->setValue(QStringLiteral("diagram/showColumns"), on); }

}  // namespace velmora::diagram
