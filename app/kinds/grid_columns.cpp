#include "app/kinds/grid_columns.h"

#include <array>
#include <initializer_list>

#include "app/kinds/kind_access.h"
#include "platform/vocabulary/field_types.h"

namespace velmora::app {

namespace {

constexpr int kText = velmora::field_type::kWideString;
constexpr int kMemo = velmora::field_type::kMemo;
constexpr int kInteger = velmora::field_type::kInteger;
constexpr int kBoolean = velmora::field_type::kBoolean;

GridColumnDef text(const char16_t* property, const char16_t* caption, int size = 40) {
    return {QString::fromUtf16(property), QString::fromUtf16(caption), kText, size, 0, true};
}
GridColumnDef hidden(const char16_t* property) {
    return {QString::fromUtf16(property), QString::fromUtf16(property), kText, 40, 0, false};
}
GridColumnDef integer(const char16_t* property, const char16_t* caption, int size) {
    return {QString::fromUtf16(property), QString::fromUtf16(caption), kInteger, size, 1, true};
}
GridColumnDef boolean(const char16_t* property, const char16_t* caption, int size) {
    return {QString::fromUtf16(property), QString::fromUtf16(caption), kBoolean, size, 1, true};
}

// The diagram attributes, captioned with their own names: texts left, flags and numbers right.
void add_diagram_block(std::vector<GridColumnDef>& columns, bool with_geometry) {
    auto add = [&](const char16_t* name) {
        const QString n = QString::fromUtf16(name);
        const int type = n == u"Diagram_Font_Name" ? kText : n.startsWith(u"Diagram_Font_Style_") ? kBoolean : kInteger;
        columns.push_back({n, n, type, 0, type == kText ? 0 : 1, true});
    };
    if (with_geometry)
        for (auto* n : {u"Diagram_Left", u"Diagram_Top", u"Diagram_Width", u"Diagram_Height"}) add(n);
    for (auto* n : {u"Diagram_Brush_Color", u"Diagram_Brush_Style", u"Diagram_Pen_Color", u"Diagram_Pen_Mode",
                    u"Diagram_Pen_Style", u"Diagram_Pen_Width", u"Diagram_Font_CharSet", u"Diagram_Font_Color",
                    u"Diagram_Font_Height", u"Diagram_Font_Name", u"Diagram_Font_Pitch", u"Diagram_Font_Size",
                    u"Diagram_Font_Style_fsBold", u"Diagram_Font_Style_fsItalic", u"Diagram_Font_Style_fsUnderline",
                    u"Diagram_Font_Style_fsStrikeOut"})
        add(n);
    if (with_geometry)
        for (auto* n : {u"Diagram_Shape", u"Diagram_Align"}) add(n);
}

std::vector<GridColumnDef> columns_of(TObjectType kind) {
    std::vector<GridColumnDef> c;
    switch (kind) {
    case dot_SysForeign:
        c = {text(u"ForeignObject", u"子对象"), text(u"ForeignKey", u"子键"), text(u"PrimaryObject", u"父对象"),
             text(u"PrimaryKey", u"父键")};
        add_diagram_block(c, false);
        c.insert(c.end(), {boolean(u"IsLookup", u"数据字典", 20), text(u"LookupName", u"列表显示名"),
                           hidden(u"SysForeignID"), hidden(u"SysModelID")});
        break;
    case dot_SysMapRule:
        c = {text(u"StateID", u"StateID"),
             text(u"Name", u"名称"),
             text(u"CommentStart", u"开始注释", 10),
             text(u"CommentEnd", u"结束注释", 10),
             text(u"StartTag", u"标记开始"),
             text(u"EndTag", u"标记结束"),
             text(u"TemplateStartTag", u"模板开始标记"),
             text(u"TemplateEndTag", u"模板结束标记"),
             text(u"ModelStart", u"模型开始"),
             text(u"ModelEnd", u"模型结束"),
             text(u"ElementStart", u"元素开始"),
             text(u"ElementEnd", u"元素结束"),
             text(u"Descript", u"描述", 50),
             hidden(u"SysMapRuleID")};
        break;
    case dot_SysModel:
        c = {text(u"StateID", u"StateID"), text(u"SysModelName", u"名称"), text(u"Descript", u"描述", 100),
             hidden(u"SysModelID")};
        break;
    case dot_SysObject:
        c = {text(u"ObjectName", u"名称"), text(u"DisplayName", u"显示名称"), text(u"Descript", u"描述", 100)};
        add_diagram_block(c, true);
        c.insert(c.end(), {hidden(u"SysObjectID"), hidden(u"SysModelID")});
        break;
    case dot_SysProperty:
        c = {boolean(u"IsPrimary", u"主键", 10),     text(u"PropertyName", u"属性名称"),
             integer(u"PropertyType", u"类型", 10),  integer(u"PropertySize", u"长度", 10),
             text(u"DisplayName", u"显示名称"),      integer(u"DisplayWidth", u"显示宽度", 10),
             text(u"Descript", u"描述", 100),        hidden(u"SysPropertyID"),
             hidden(u"SysObjectID")};
        break;
    case dot_SysPropertyMap:
        c = {text(u"MapName", u"映射名"), text(u"Descript", u"描述", 100), hidden(u"SysPropertyMapID"),
             hidden(u"SysMapRuleID")};
        break;
    case dot_SysPropertyType:
        c = {integer(u"PropertyType", u"类型", 40), text(u"MapValue", u"映射值"), text(u"Descript", u"描述", 100),
             hidden(u"SysPropertyTypeID"), hidden(u"SysPropertyMapID")};
        break;
    case dot_SysStrategy:
        c = {text(u"SysModelID", u"模型"), text(u"SysMapRuleID", u"规则"), text(u"SysTemplateID", u"模板"),
             text(u"Path", u"路径", 100), hidden(u"SysStrategyID"), hidden(u"SysStrategyGrpID")};
        break;
    case dot_SysStrategyGrp:
        c = {text(u"StateID", u"StateID"), text(u"Name", u"名称"), text(u"Descript", u"描述", 100),
             hidden(u"SysStrategyGrpID")};
        break;
    case dot_SysTemplate:
        c = {text(u"StateID", u"StateID"), text(u"Name", u"名称"),
             {QStringLiteral("Template"), QString::fromUtf16(u"模板"), kMemo, 0, 0, true},
             text(u"Descript", u"说明", 100), text(u"OptionalRuleID", u"OptionalRuleID"), hidden(u"SysTemplateID")};
        break;
    case dot_SysTypeDef:
        c = {text(u"TypeName", u"类型名"), integer(u"TypeValue", u"类型值", 40), text(u"Descript", u"描述", 100),
             text(u"StateID", u"StateID"), hidden(u"SysTypeDefID")};
        break;
    }
    return c;
}

}  // namespace

const std::vector<GridColumnDef>& grid_columns(TObjectType kind) {
    static const std::array<std::vector<GridColumnDef>, tabulon::kKindCount> table = [] {
        std::array<std::vector<GridColumnDef>, tabulon::kKindCount> t;
        for (int k = 0; k < tabulon::kKindCount; ++k) t[static_cast<std::size_t>(k)] = columns_of(static_cast<TObjectType>(k));
        return t;
    }();
    return table.at(static_cast<std::size_t>(kind));
}

QString column_name(TObjectType kind, const QString& property) {
    return QStringLiteral("col") + kind_access(kind).name() + property;
}

}  // namespace velmora::app
