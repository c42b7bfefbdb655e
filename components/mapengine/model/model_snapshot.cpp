/*
 * Builds template views over the model and the map rule as templates reach them: objects, foreign
 * rows, keys grouped from those rows, properties, maps and their type tables. Each is read once
 * through the store interfaces and then cached in its view or in the snapshot. Views are created
 * with make, and the snapshot's destructor ends them in reverse order of creation; lists hold them
 * as subject values. Name matching ignores ASCII letter case throughout. The active rule also
 * supplies the parser's delimiters and comment markers.
 */
#include "components/mapengine/model/model_snapshot.h"

#include <algorithm>

#include "components/mapengine/model/template_library.h"

namespace velmora::mapengine {

using velmora::com::ComPtr;
using velmora::com::server::check_call;

namespace {

// ASCII only, so bytes of UTF-8 letters pass unchanged and never match another case.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string folded(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lower(c);
    return out;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// A view for each entity of a child list, in list order.
template <class View, class Owner, class List, class... Extra>
ListPtr read_list(Owner* owner, HRESULT (STDMETHODCALLTYPE Owner::*get_list)(List**), ModelSnapshot& s, Extra... extra) {
    auto out = std::make_shared<ValueList>();
    ComPtr<List> list;
    check_call((owner->*get_list)(list.out()));
    if (!list) return out;
    LONG n = 0;
    check_call(list->get_Count(&n));
    out->reserve(static_cast<std::size_t>(std::max<LONG>(n, 0)));
    for (LONG i = 0; i < n; ++i) {
        using Item = std::remove_pointer_t<decltype(std::declval<View&>().entity())>;
        ComPtr<Item> item;
        check_call(list->get_Items(i, item.out()));
        if (item) out->push_back(Value::subject(s.make<View>(std::move(item), s, extra...)));
    }
    return out;
}

// Keeps the items for which keep is true, in their order; each item is taken as a View.
template <class View>
ListPtr where(const ValueList& items, bool (*keep)(View&)) {
    auto out = std::make_shared<ValueList>();
    for (const Value& v : items)
        if (keep(static_cast<View&>(*v.as_subject()))) out->push_back(v);
    return out;
}

}  // namespace

std::string_view PropertyView::name() { return text(tabulon::position::SysPropertyPropertyName); }

bool PropertyView::mapped_type(std::string_view map_name, Value& out) {
    // The property's type code is looked up in the current rule's map of that name; false when
    // there is no rule or no such map.
    return snapshot_.mapped_type(value(tabulon::position::SysPropertyPropertyType).as_int(), map_name, out);
}

bool PropertyView::relation(std::string_view name, Value& out) {
    // A property without an owner gives a null value, but the attribute still counts as found.
    if (name == "object") out = owner_ ? Value::subject(owner_) : Value();
    else if (name == "type") out = snapshot_.first_map_type(value(tabulon::position::SysPropertyPropertyType).as_int());
    else return false;
    return true;
}

std::string_view ObjectView::name() { return text(tabulon::position::SysObjectObjectName); }

bool ObjectView::relation(std::string_view name, Value& out) {
    if (name == "properties" || name == "primary") {
        // "properties" and "primary" share one read of the list. primary is a filter of it, kept
        // separately, so each is built once per object.
        if (!properties_) properties_ = read_list<PropertyView>(entity(), &ISysObject::get_SysPropertyList, snapshot_, this);
        if (name == "primary" && !primary_)
            primary_ = where<PropertyView>(*properties_, [](PropertyView& p) { return p.value(tabulon::position::SysPropertyIsPrimary).truthy(); });
        out = Value::list(name == "primary" ? primary_ : properties_);
    } else if (name == "foreigns") {
        // foreigns holds the rows naming this object on the foreign side; referenced_by, below,
        // holds those naming it on the primary side.
        if (!foreigns_) foreigns_ = snapshot_.foreigns_naming(this->name(), false);
        out = Value::list(foreigns_);
    } else if (name == "referenced_by") {
        if (!referenced_by_) referenced_by_ = snapshot_.foreigns_naming(this->name(), true);
        out = Value::list(referenced_by_);
    } else if (name == "keys") {
        // The key groups whose first column's ForeignObject equals this object's name, ignoring
        // case.
        if (!keys_) {
            auto keys = std::make_shared<ValueList>();
            for (const Value& k : *snapshot_.keys())
                if (Value child; k.as_subject()->attribute("ForeignObject", child) && child.is(Value::Type::Text) &&
                    same_ignoring_case(child.as_text(), this->name()))
                    keys->push_back(k);
            keys_ = std::move(keys);
        }
        out = Value::list(keys_);
    } else if (name == "schema" || name == "table") {
        // A name like "sales.order" is the table "order" of the schema "sales".
        const std::string_view whole = this->name();
        // Only the first dot splits: "a.b.c" gives schema "a" and table "b.c". A name without a
        // dot gives an empty schema and the whole name as the table.
        const std::size_t dot = whole.find('.');
        if (name == "schema") out = Value::text(dot == std::string_view::npos ? std::string_view() : whole.substr(0, dot));
        else out = Value::text(dot == std::string_view::npos ? whole : whole.substr(dot + 1));
    } else {
        return false;
    }
    return true;
}

std::string_view ForeignView::name() { return text(tabulon::position::SysForeignForeignKey); }

bool ForeignView::relation(std::string_view name, Value& out) {
    std::string_view object;
    if (name == "foreign_object") object = text(tabulon::position::SysForeignForeignObject);
    else if (name == "primary_object") object = text(tabulon::position::SysForeignPrimaryObject);
    else return false;
    // An object name that matches nothing gives a null value, and the attribute still counts as
    // found.
    if (!snapshot_.object_named(object, out)) out = Value();
    return true;
}

// Precondition: columns_ is not empty. keys() creates every group together with its first row.
ForeignView& KeyView::first() const { return static_cast<ForeignView&>(*columns_->front().as_subject()); }

std::string_view KeyView::name() { return first().name(); }

bool KeyView::attribute(std::string_view name, Value& out) {
    if (name == "columns") {
        out = Value::list(columns_);
        return true;
    }
    // The objects are the first column's; every column names the same two.
    if (name == "ForeignObject" || name == "PrimaryObject" || name == "foreign_object" || name == "primary_object")
        return first().attribute(name, out);
    return false;
}

std::string_view ModelView::name() { return text(tabulon::position::SysModelSysModelName); }

bool ModelView::relation(std::string_view name, Value& out) {
    // The model's lists come from the snapshot, so every view shares one cached read.
    if (name == "objects") out = Value::list(snapshot_.objects());
    else if (name == "foreigns") out = Value::list(snapshot_.foreigns());
    else if (name == "keys") out = Value::list(snapshot_.keys());
    else return false;
    return true;
}

std::string_view TypeEntryView::name() { return text(tabulon::position::SysPropertyTypeMapValue); }

std::string_view PropertyMapView::name() { return text(tabulon::position::SysPropertyMapMapName); }

bool PropertyMapView::relation(std::string_view name, Value& out) {
    if (name != "types") return false;
    if (!types_) types_ = read_list<TypeEntryView>(entity(), &ISysPropertyMap::get_SysPropertyTypeList, snapshot_);
    out = Value::list(types_);
    return true;
}

Value PropertyMapView::type_of(std::int64_t property_type) {
    // The code-to-value table is built on the first call from the "types" list. For a repeated
    // code the first entry wins, because try_emplace does not overwrite.
    if (!by_code_) {
        Value types;
        relation("types", types);
        by_code_.emplace();
        for (const Value& v : types.as_list()) {
            auto& entry = static_cast<TypeEntryView&>(*v.as_subject());
            by_code_->try_emplace(entry.value(tabulon::position::SysPropertyTypePropertyType).as_int(),
                                  entry.value(tabulon::position::SysPropertyTypeMapValue));
        }
    }
    auto it = by_code_->find(property_type);
    // A code absent from the map gives an empty text, not a failure.
    return it == by_code_->end() ? Value::text({}) : it->second;
}

std::string_view RuleView::name() { return text(tabulon::position::SysMapRuleName); }

const ValueList& RuleView::maps() {
    if (!maps_) maps_ = read_list<PropertyMapView>(entity(), &ISysMapRule::get_SysPropertyMapList, snapshot_);
    return *maps_;
}

PropertyMapView* RuleView::map_named(std::string_view name) {
    // Templates ask for the same map for every property in a row.
    if (last_asked_ && *last_asked_ == name) return last_found_;
    last_found_ = nullptr;
    for (const Value& v : maps())
        if (same_ignoring_case(v.as_subject()->name(), name)) {
            last_found_ = static_cast<PropertyMapView*>(v.as_subject());
            break;
        }
    last_asked_ = std::string(name);
    return last_found_;
}

bool RuleView::relation(std::string_view name, Value& out) {
    if (name != "maps") return false;
    maps();
    out = Value::list(maps_);
    return true;
}

ModelSnapshot::ModelSnapshot(ComPtr<ISysModel> model, ComPtr<ISysMapRule> rule) {
    // Without a model, model_ stays null and objects and foreigns give empty lists.
    if (model) model_ = make<ModelView>(std::move(model), *this);
    set_rule(std::move(rule));
}

ModelSnapshot::~ModelSnapshot() {
    // Values held outside the views (name index, type tables) go first, then the views; the
    // arena's memory goes last, with the texts in it.
    objects_by_name_.reset();
    objects_.reset();
    keys_.reset();
    foreigns_.reset();
    for (auto it = views_.rbegin(); it != views_.rend(); ++it) (*it)->~Subject();
}

std::pmr::memory_resource& arena_of(ModelSnapshot& snapshot) { return snapshot.arena(); }

// A rule set before keeps its view, so switching between rules does not pile views up.
void ModelSnapshot::set_rule(ComPtr<ISysMapRule> rule) {
    // Cleared first, so a null rule leaves no active rule: delimiters fall back to their defaults
    // and the comment markers are empty.
    rule_ = nullptr;
    if (!rule) return;
    // Keyed by interface pointer: the same pointer reuses its view along with the maps it has
    // already read.
    auto& view = rules_[rule.get()];
    if (!view) view = make<RuleView>(std::move(rule), *this);
    rule_ = view;
}

const Block* ModelSnapshot::template_named(std::string_view name, Position at) {
    // Without a template source, the lookup falls back to the Environment's own.
    if (!templates_) return Environment::template_named(name, at);
    return templates_->find(name, at);
}

bool ModelSnapshot::global(std::string_view name, Value& out) {
    // Only "model" and "rule" are answered, and each only when present.
    if (name == "model" && model_) out = Value::subject(model_);
    else if (name == "rule" && rule_) out = Value::subject(rule_);
    else return false;
    return true;
}

ListPtr ModelSnapshot::objects() {
    if (!objects_)
        objects_ = model_ ? read_list<ObjectView>(model_->entity(), &ISysModel::get_SysObjectList, *this)
                          : std::make_shared<ValueList>();
    return objects_;
}

ListPtr ModelSnapshot::foreigns() {
    if (!foreigns_)
        foreigns_ = model_ ? read_list<ForeignView>(model_->entity(), &ISysModel::get_SysForeignList, *this)
                           : std::make_shared<ValueList>();
    return foreigns_;
}

ListPtr ModelSnapshot::keys() {
    // Walks the foreign rows in list order and appends each to the current group unless the row
    // starts a new one. A row starts a new group when its foreign or primary object differs from
    // the group's first row, when its child or parent column is already in the group, or when the
    // group's parent columns already cover the referenced object's whole primary key. Rows
    // order.cust_id→customer.id and order.ship_id→customer.id repeat parent "id", so they give two
    // keys.
    if (keys_) return keys_;
    auto keys = std::make_shared<ValueList>();
    using namespace tabulon::position;
    std::shared_ptr<ValueList> current;
    std::vector<std::string_view> child_columns, parent_columns;
    std::vector<std::string> parent_key;  // the referenced object's primary key, folded
    auto covers_parent_key = [&] {
        // Covers only when the counts match and every column, folded, is in the key: key {a, b}
        // with columns {B, A} covers. An empty key never covers.
        if (parent_key.empty() || parent_columns.size() != parent_key.size()) return false;
        for (std::string_view c : parent_columns)
            if (std::find(parent_key.begin(), parent_key.end(), folded(c)) == parent_key.end()) return false;
        return true;
    };
    auto holds = [](const std::vector<std::string_view>& names, std::string_view name) {
        return std::any_of(names.begin(), names.end(), [&](std::string_view n) { return same_ignoring_case(n, name); });
    };
    for (const Value& v : *foreigns()) {
        auto& row = static_cast<ForeignView&>(*v.as_subject());
        const std::string_view child = row.text(SysForeignForeignKey), parent = row.text(SysForeignPrimaryKey);
        bool continues = false;
        if (current) {
            auto& first = static_cast<ForeignView&>(*current->front().as_subject());
            continues = same_ignoring_case(first.text(SysForeignForeignObject), row.text(SysForeignForeignObject)) &&
                        same_ignoring_case(first.text(SysForeignPrimaryObject), row.text(SysForeignPrimaryObject)) &&
                        !holds(child_columns, child) && !holds(parent_columns, parent) && !covers_parent_key();
        }
        if (!continues) {
            current = std::make_shared<ValueList>();
            // The KeyView shares the list that current points to, so rows pushed later land in it.
            keys->push_back(Value::subject(make<KeyView>(current, *this)));
            child_columns.clear();
            parent_columns.clear();
            parent_key.clear();
            Value parent_object, primary;
            // If the referenced object is not found or has no "primary", parent_key stays empty
            // and only the other tests split groups.
            if (object_named(row.text(SysForeignPrimaryObject), parent_object) &&
                parent_object.as_subject()->attribute("primary", primary))
                for (const Value& p : primary.as_list()) parent_key.push_back(folded(p.as_subject()->name()));
        }
        current->push_back(v);
        child_columns.push_back(child);
        parent_columns.push_back(parent);
    }
    keys_ = std::move(keys);
    return keys_;
}

// The first object of a name wins, as in a look-up through the list.
bool ModelSnapshot::object_named(std::string_view name, Value& out) {
    // The index is built on the first lookup from folded names. try_emplace keeps the first object
    // of each name.
    if (!objects_by_name_) {
        objects_by_name_.emplace();
        for (const Value& v : *objects()) objects_by_name_->try_emplace(folded(v.as_subject()->name()), v);
    }
    auto it = objects_by_name_->find(folded(name));
    if (it == objects_by_name_->end()) return false;
    out = it->second;
    return true;
}

ListPtr ModelSnapshot::foreigns_naming(std::string_view object, bool as_primary) {
    // Selects which object column of each foreign row is compared with object.
    const std::size_t field = as_primary ? tabulon::position::SysForeignPrimaryObject : tabulon::position::SysForeignForeignObject;
    auto out = std::make_shared<ValueList>();
    for (const Value& v : *foreigns())
        if (same_ignoring_case(static_cast<ForeignView&>(*v.as_subject()).text(field), object)) out->push_back(v);
    return out;
}

bool ModelSnapshot::mapped_type(std::int64_t property_type, std::string_view map_name, Value& out) {
    PropertyMapView* map = rule_ ? rule_->map_named(map_name) : nullptr;
    if (!map) return false;
    out = map->type_of(property_type);
    return true;
}

Value ModelSnapshot::first_map_type(std::int64_t property_type) {
    // With no rule or no maps the type is an empty text; otherwise the first map in list order
    // answers.
    if (!rule_ || rule_->maps().empty()) return Value::text({});
    return static_cast<PropertyMapView&>(*rule_->maps().front().as_subject()).type_of(property_type);
}

// Both markers are empty when there is no rule.
std::string_view ModelSnapshot::comment_start() { return rule_ ? rule_->text(tabulon::position::SysMapRuleCommentStart) : std::string_view(); }
std::string_view ModelSnapshot::comment_end() { return rule_ ? rule_->text(tabulon::position::SysMapRuleCommentEnd) : std::string_view(); }

Delimiters ModelSnapshot::delimiters() {
    Delimiters d;
    if (!rule_) return d;
    // The four tag pairs keep the Delimiters defaults when the rule's text is empty. The model and
    // element markers take the rule's text even when it is empty.
    auto take = [&](std::string& into, std::size_t property, bool keep_default) {
        std::string_view v = rule_->text(property);
        if (!v.empty() || !keep_default) into = std::string(v);
    };
    using namespace tabulon::position;
    take(d.expression_start, SysMapRuleStartTag, true);
    take(d.expression_end, SysMapRuleEndTag, true);
    take(d.statement_start, SysMapRuleTemplateStartTag, true);
    take(d.statement_end, SysMapRuleTemplateEndTag, true);
    take(d.model_start, SysMapRuleModelStart, false);
    take(d.model_end, SysMapRuleModelEnd, false);
    take(d.element_start, SysMapRuleElementStart, false);
    take(d.element_end, SysMapRuleElementEnd, false);
    return d;
}

}  // namespace velmora::mapengine
