// What differs between the editor forms of the eleven kinds: child commands, the property
// rows of the side panes, the parent link, the lookups and the help page.
#pragma once

#include <vector>

#include <QString>

#include "store/tabulon.h"

namespace velmora::app {

struct ChildCommand {
    QString caption;
    QString action_name;  // "actShow" + child kind
    TObjectType child;
};

// A row of the edit, filter and sort panes: one per property of the kind, leaving out its
// own identifier and its parent link.
struct PaneRow {
    QString property;
    QString caption;
    int field_type;  // 24 text, 16 memo, 3 integer, 5 boolean
};

// A property that holds a reference into one of the data manager's top-level lists: it
// stores the referenced entity's key and is shown and picked by that entity's name.
struct LookupProperty {
    QString property;       // "PropertyType"
    QString column;         // the lookup column that takes the raw column's place
    QString caption;        // "类型定义"
    TObjectType referenced; // dot_SysTypeDef
    QString key;            // "TypeValue"
    QString shown;          // "TypeName"
};

struct FormKind {
    TObjectType kind;
    QString name;           // "SysObject"
    QString link_property;  // "SysModelID" for SysObject; empty for the top-level kinds
    // What a list of the kind is called where it is shown: the navigation tree's caption for
    // a top-level list ("模型"), its parent's child command caption for a child list ("对象").
    QString list_caption;
    // The property that names an entity of the kind to the user ("ObjectName"); empty when
    // the kind has none and its identifier stands in.
    QString name_property;
    // What the kind is, in a sentence (the help page's first line).
    QString purpose;
    std::vector<ChildCommand> children;
    std::vector<PaneRow> rows;
    std::vector<LookupProperty> lookups;
    QString help_page;             // "help/SysObject.html"
};

const FormKind& form_kind(TObjectType kind);

}  // namespace velmora::app
