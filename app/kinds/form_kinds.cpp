#include "app/kinds/form_kinds.h"

#include <array>

#include "app/kinds/grid_columns.h"
#include "app/kinds/kind_access.h"

namespace velmora::app {


namespace {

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

QString top_level_caption(TObjectType kind) {
    switch (kind) {
    case dot_SysModel: return QString::fromUtf16(u"模型");
    case dot_SysTypeDef: return QString::fromUtf16(u"类型");
    case dot_SysMapRule: return QString::fromUtf16(u"规则");
    case dot_SysTemplate: return QString::fromUtf16(u"模版");
    case dot_SysStrategyGrp: return QString::fromUtf16(u"工程");
    default: return {};
    }
}

QString list_caption(TObjectType kind) {
    const int parent = kind_access(kind).parent_type();
    if (parent < 0) return top_level_caption(kind);
    for (const ChildCommand& c : child_commands(static_cast<TObjectType>(parent)))
        if (c.child == kind) return c.caption;
    return kind_access(kind).name();
}

QString name_property(TObjectType kind) {
    switch (kind) {
    case dot_SysModel: return QStringLiteral("SysModelName");
    case dot_SysObject: return QStringLiteral("ObjectName");
    case dot_SysProperty: return QStringLiteral("PropertyName");
    case dot_SysPropertyMap: return QStringLiteral("MapName");
    case dot_SysTypeDef: return QStringLiteral("TypeName");
    case dot_SysMapRule:
    case dot_SysStrategyGrp:
    case dot_SysTemplate: return QStringLiteral("Name");
    default: return {};
    }
}

std::vector<LookupProperty> lookup_properties(TObjectType kind) {
    auto lookup = [&](const char* property, const char16_t* caption, TObjectType referenced, const char* key,
                      const char* shown) {
        const QString p = QString::fromLatin1(property);
        return LookupProperty{p, column_name(kind, p) + QLatin1Char('_'), QString::fromUtf16(caption),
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


FormKind describe(TObjectType kind) {
    const auto& access = kind_access(kind);
    FormKind f;
    f.kind = kind;
    f.name = access.name();
    if (access.parent_type() >= 0)
        f.link_property = kind_access(static_cast<TObjectType>(access.parent_type())).identifier().name;
    f.children = child_commands(kind);
    f.list_caption = list_caption(kind);
    f.name_property = name_property(kind);
    f.lookups = lookup_properties(kind);
    f.help_page = QStringLiteral("help/") + f.name + QStringLiteral(".html");
    const auto& columns = grid_columns(kind);
    for (const auto& p : access.properties()) {
        if (&p == &access.identifier() || p.name == f.link_property) continue;
        PaneRow row{p.name, p.name, velmora::field_type_of(p.type)};
        for (const auto& c : columns)
            if (c.property == p.name) row = {p.name, c.caption, c.field_type};
        f.rows.push_back(row);
    }
    return f;
}

}  // namespace

const FormKind& form_kind(TObjectType kind) {
    static const std::array<FormKind, tabulon::kKindCount> table = [] {
        std::array<FormKind, tabulon::kKindCount> t;
        for (int k = 0; k < tabulon::kKindCount; ++k) t[static_cast<std::size_t>(k)] = describe(static_cast<TObjectType>(k));
        return t;
    }();
    return table.at(static_cast<std::size_t>(kind));
}

}  // namespace velmora::app
