/*
 * Builds, once per kind, the FormKind that drives that kind's editor form. program_facts and
 * lookup_properties expand the kinds' description file with macros that take only the list
 * caption, name property, purpose and lookup entries. describe combines those with the kind
 * accessor's name, parent, children and properties and with the grid column table. form_kind
 * caches every kind on its first call.
 */
#include "app/kinds/form_kinds.h"

#include <array>

#include "app/kinds/grid_columns.h"
#include "app/kinds/kind_access.h"
#include "app/kinds/kind_text.h"

namespace velmora::app {

namespace {

// What the kinds' descriptions say of the program's side of each kind, by object type.
struct ProgramFacts {
    // A kind whose description has no entry of one of these keeps that field's default.
    const char16_t* list_caption = u"";
    const char* name_property = "";
    const char16_t* purpose = u"";
};

const std::array<ProgramFacts, tabulon::kKindCount>& program_facts() {
    static const std::array<ProgramFacts, tabulon::kKindCount> facts = [] {
        std::array<ProgramFacts, tabulon::kKindCount> f{};
// TABULON_OBJECT_TYPE is the kind being expanded, so one inclusion of all.inc fills every kind's
// slot.
#define TABULON_LIST_CAPTION(caption) f[TABULON_OBJECT_TYPE].list_caption = caption;
#define TABULON_NAME_PROPERTY(property) f[TABULON_OBJECT_TYPE].name_property = TABULON_STR(property);
#define TABULON_PURPOSE(text) f[TABULON_OBJECT_TYPE].purpose = text;
#include "store/kinds/all.inc"
        return f;
    }();
    return facts;
}

// Indexing with a kind outside the table is unchecked here; form_kind's at() is the checked entry
// point.
QString list_caption(TObjectType kind) { return kind_text(program_facts()[kind].list_caption); }

// One command per child list, in the description's order, captioned with the child list's caption.
std::vector<ChildCommand> child_commands(TObjectType kind) {
    std::vector<ChildCommand> commands;
    for (TObjectType child : kind_access(kind).child_types())
        commands.push_back({list_caption(child), QStringLiteral("actShow") + kind_access(child).name(), child});
    return commands;
}

std::vector<LookupProperty> lookup_properties(TObjectType kind) {
    std::vector<LookupProperty> lookups;
    auto add = [&](const char* property, const char16_t* caption, TObjectType referenced, const char* key,
                   const char* shown) {
        const QString p = QString::fromLatin1(property);
        // The lookup column is the raw column's name plus an underscore, so kind K and property P
        // give col + K + P + '_'.
        lookups.push_back({p, column_name(kind, p) + QLatin1Char('_'), kind_text(caption), referenced,
                           QString::fromLatin1(key), QString::fromLatin1(shown)});
    };
// all.inc expands every kind's lookups here, and the condition keeps only those declared for this
// kind.
#define TABULON_LOOKUP(property, caption, referenced, key, shown)                                      \
    if (kind == TABULON_OBJECT_TYPE)                                                                  \
        add(TABULON_STR(property), caption, TABULON_CAT(dot_, referenced), TABULON_STR(key), TABULON_STR(shown));
#include "store/kinds/all.inc"
    return lookups;
}

FormKind describe(TObjectType kind) {
    const auto& access = kind_access(kind);
    FormKind f;
    f.kind = kind;
    f.name = access.name();
    // A negative parent type marks a top-level kind, whose link property stays empty.
    if (access.parent_type() >= 0)
        f.link_property = kind_access(static_cast<TObjectType>(access.parent_type())).identifier().name;
    f.children = child_commands(kind);
    f.list_caption = list_caption(kind);
    f.name_property = QString::fromLatin1(program_facts()[kind].name_property);
    f.purpose = kind_text(program_facts()[kind].purpose);
    f.lookups = lookup_properties(kind);
    // The page name is built from the accessor name, for example help/SysObject.html.
    f.help_page = QStringLiteral("help/") + f.name + QStringLiteral(".html");
    const auto& columns = grid_columns(kind);
    for (const auto& p : access.properties()) {
        // The identifier is matched by address against its entry in the same properties list, and
        // the parent link is matched by name; neither gets a pane row.
        if (&p == &access.identifier() || p.name == f.link_property) continue;
        // Without a grid column, the row's caption is the property name and its field type comes
        // from the value type; a column with that property replaces both with the column's caption
        // and type.
        PaneRow row{p.name, p.name, velmora::field_type_of(p.type)};
        for (const auto& c : columns)
            if (c.property == p.name) row = {p.name, c.caption, c.field_type};
        f.rows.push_back(row);
    }
    return f;
}

}  // namespace

const FormKind& form_kind(TObjectType kind) {
    // Built on first call; at() throws out_of_range for a type outside the table.
    static const std::array<FormKind, tabulon::kKindCount> table = [] {
        std::array<FormKind, tabulon::kKindCount> t;
        for (int k = 0; k < tabulon::kKindCount; ++k) t[static_cast<std::size_t>(k)] = describe(static_cast<TObjectType>(k));
        return t;
    }();
    return table.at(static_cast<std::size_t>(kind));
}

}  // namespace velmora::app
