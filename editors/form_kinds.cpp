/*
 * Builds one description per kind for the editor form: its name, parent link property, child
 * drill-down commands, lookup properties, help page and the property rows of the edit, filter and
 * sort panes. form_kind fills a static table on its first call by describing kind values 0 to 10.
 * It then returns references into that table, which live for the rest of the program. describe
 * reads properties from the kind's access description and takes captions and field types from its
 * grid columns.
 */
#include "editors/form_kinds.h"

#include <array>

#include "app/kinds/grid_columns.h"
#include "app/kinds/kind_access.h"

namespace velmora::editors {

using velmora::app::kind_access;

namespace {

// Only the kinds listed here own child lists. Each command's action name is "actShow" plus the
// child kind's name, and all other kinds get no commands.
std::vector<ChildCommand> child_commands(TObjectType kind) {
    auto command = [](const char16_t* caption, TObjectType child) {
        return ChildCommand{QString::fromUtf16(caption), QStringLiteral("actShow") + kind_access(child).name(), child};
    };
    switch (kind) {
    case dot_SysMapRule: return {command(u"属性映射", dot_SysPropertyMap)};
    case dot_SysModel: return {command(u"关系", dot_SysForeign), command(u"对象", dot_SysObject)};
    case dot_SysStrategyGrp: return {command(u"策略", dot_SysStrategy)};
    case dot_SysObject: return {command(u"属性", dot_SysProperty)};
    case dot_SysPropertyMap: return {command(u"映射对照表", dot_SysPropertyType)};
    default: return {};
    }
}

// Each lookup column is named after its raw column plus "_". Key is the referenced property
// matched against the raw value, and shown is the property displayed. dot_SysProperty and
// dot_SysPropertyType share one lookup.
std::vector<LookupProperty> lookup_properties(TObjectType kind) {
    auto lookup = [&](const char* property, const char16_t* caption, TObjectType referenced, const char* key,
                      const char* shown) {
        const QString p = QString::fromLatin1(property);
        return LookupProperty{p, velmora::app::column_name(kind, p) + QLatin1Char('_'), QString::fromUtf16(caption),
                              referenced, QString::fromLatin1(key), QString::fromLatin1(shown)};
    };
    switch (kind) {
    case dot_SysProperty:
    case dot_SysPropertyType: return {lookup("PropertyType", u"类型定义", dot_SysTypeDef, "TypeValue", "TypeName")};
    case dot_SysStrategy:
        return {lookup("SysMapRuleID", u"规则", dot_SysMapRule, "SysMapRuleID", "Name"),
                lookup("SysTemplateID", u"模板", dot_SysTemplate, "SysTemplateID", "Name"),
                lookup("SysModelID", u"模型", dot_SysModel, "SysModelID", "SysModelName")};
    default: return {};
    }
}

int value_field_type(velmora::app::ValueType type) {
    switch (type) {
    case velmora::app::ValueType::Integer: return 3;
    case velmora::app::ValueType::Boolean: return 5;
    case velmora::app::ValueType::Text: break;
    }
    // Text leaves the switch and gets this value.
    return 24;
}

FormKind describe(TObjectType kind) {
    const auto& access = kind_access(kind);
    FormKind f;
    f.kind = kind;
    f.name = access.name();
    // A negative parent type means a top-level kind, and link_property stays empty.
    if (access.parent_type() >= 0)
        f.link_property = kind_access(static_cast<TObjectType>(access.parent_type())).identifier().name;
    f.children = child_commands(kind);
    f.lookups = lookup_properties(kind);
    f.help_page = QStringLiteral("help/") + f.name + QStringLiteral(".html");
    const auto& columns = velmora::app::grid_columns(kind);
    for (const auto& p : access.properties()) {
        // The identifier and the parent link never become pane rows, since the form sets them
        // itself.
        if (&p == &access.identifier() || p.name == f.link_property) continue;
        PaneRow row{p.name, p.name, value_field_type(p.type)};
        // A matching grid column overrides the caption and field type; if several match, the last
        // one wins.
        for (const auto& c : columns)
            if (c.property == p.name) row = {p.name, c.caption, c.field_type};
        f.rows.push_back(row);
    }
    return f;
}

}  // namespace

const FormKind& form_kind(TObjectType kind) {
    static const std::array<FormKind, 11> table = [] {
        std::array<FormKind, 11> t;
        for (int k = 0; k < 11; ++k) t[static_cast<std::size_t>(k)] = describe(static_cast<TObjectType>(k));
        return t;
    }();
    // at throws std::out_of_range for a kind outside 0 to 10.
    return table.at(static_cast<std::size_t>(kind));
}

}  // namespace velmora::editors
