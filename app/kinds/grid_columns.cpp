#include "app/kinds/grid_columns.h"

#include <array>

#include "app/kinds/kind_access.h"
#include "app/kinds/kind_text.h"
#include "platform/vocabulary/field_types.h"

namespace velmora::app {

namespace {

constexpr int kText = velmora::field_type::kWideString;
constexpr int kMemo = velmora::field_type::kMemo;

// The kinds' properties as their descriptions give them: kind, position, name, type, caption.
struct DescribedProperty {
    TObjectType kind;
    std::size_t position;
    const char16_t* name;
    velmora::ValueType type;
    const char16_t* caption;
};

constexpr DescribedProperty kDescribed[] = {
#define TABULON_PROPERTY(pos, name, type, caption, size) \
    {TABULON_CAT(dot_, TABULON_KIND), pos, TABULON_CAT(u, TABULON_STR(name)), velmora::ValueType::type, caption},
#include "store/kinds/all.inc"
};

// How the program lays a property out where the description's defaults do not fit.
struct Layout {
    TObjectType kind;
    std::size_t position;
    int size;             // characters
    int field_type = 0;   // 0: the property's own type
};

constexpr Layout kLayouts[] = {
    {dot_SysForeign, tabulon::position::SysForeignIsLookup, 20},
    {dot_SysMapRule, tabulon::position::SysMapRuleCommentStart, 10},
    {dot_SysMapRule, tabulon::position::SysMapRuleCommentEnd, 10},
    {dot_SysMapRule, tabulon::position::SysMapRuleDescript, 50},
    {dot_SysModel, tabulon::position::SysModelDescript, 100},
    {dot_SysObject, tabulon::position::SysObjectDescript, 100},
    {dot_SysProperty, tabulon::position::SysPropertyDescript, 100},
    {dot_SysPropertyMap, tabulon::position::SysPropertyMapDescript, 100},
    {dot_SysPropertyType, tabulon::position::SysPropertyTypePropertyType, 40},
    {dot_SysPropertyType, tabulon::position::SysPropertyTypeDescript, 100},
    {dot_SysStrategy, tabulon::position::SysStrategyPath, 100},
    {dot_SysStrategyGrp, tabulon::position::SysStrategyGrpDescript, 100},
    {dot_SysTemplate, tabulon::position::SysTemplateTemplate, 0, kMemo},
    {dot_SysTemplate, tabulon::position::SysTemplateDescript, 100},
    {dot_SysTypeDef, tabulon::position::SysTypeDefTypeValue, 40},
    {dot_SysTypeDef, tabulon::position::SysTypeDefDescript, 100},
};

// The diagram attributes of a kind, first and last position: shown at the grid's own width.
struct DiagramBlock {
    TObjectType kind;
    std::size_t first, last;
};

constexpr DiagramBlock kDiagramBlocks[] = {
    {dot_SysForeign, tabulon::position::SysForeignDiagram_Brush_Color, tabulon::position::SysForeignDiagram_Font_Style_fsStrikeOut},
    {dot_SysObject, tabulon::position::SysObjectDiagram_Left, tabulon::position::SysObjectDiagram_Align},
};

// A property's column: the description's caption and type; texts 40 characters wide with
// the caption on the left, numbers and flags 10 with it on the right, unless laid out otherwise.
GridColumnDef column_of(const DescribedProperty& p, bool visible) {
    int type = velmora::field_type_of(p.type);
    int size = type == kText ? 40 : 10;
    bool diagram = false;
    for (const DiagramBlock& d : kDiagramBlocks)
        if (d.kind == p.kind && p.position >= d.first && p.position <= d.last) diagram = true;
    if (diagram) size = 0;
    for (const Layout& l : kLayouts)
        if (l.kind == p.kind && l.position == p.position) {
            size = l.size;
            if (l.field_type) type = l.field_type;
        }
    if (!visible) {
        type = kText;
        size = 40;
    }
    const int alignment = type == kText || type == kMemo ? 0 : 1;
    return {QString::fromUtf16(p.name), kind_text(p.caption), type, size, alignment, visible, !diagram};
}

// The kind's properties in description order, leaving the identifier and the parent link
// to the end, hidden.
std::vector<GridColumnDef> columns_of(TObjectType kind) {
    const auto& access = kind_access(kind);
    const QString link = access.parent_type() >= 0
                             ? kind_access(static_cast<TObjectType>(access.parent_type())).identifier().name
                             : QString();
    std::vector<GridColumnDef> shown, hidden_at_end;
    for (const DescribedProperty& p : kDescribed) {
        if (p.kind != kind) continue;
        const bool kept_aside = p.position == 0 || QString::fromUtf16(p.name) == link;
        (kept_aside ? hidden_at_end : shown).push_back(column_of(p, !kept_aside));
    }
    shown.insert(shown.end(), hidden_at_end.begin(), hidden_at_end.end());
    return shown;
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
