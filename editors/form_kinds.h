// What differs between the editor forms of the eleven kinds: child commands, the property
// rows of the side panes, the parent link, the lookups and the help page.
#pragma once

#include <vector>

#include <QString>

#include "store/tabulon.h"

namespace velmora::editors {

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

struct FormKind {
    TObjectType kind;
    QString name;           // "SysObject"
    QString link_property;  // "SysModelID" for SysObject; empty for the top-level kinds
    std::vector<ChildCommand> children;
    std::vector<PaneRow> rows;
    std::vector<QString> lookups;  // properties picked from other lists by name
    QString help_page;             // "help/SysObject.html"
};

const FormKind& form_kind(TObjectType kind);

}  // namespace velmora::editors
