// The model and the map rule as the engine's runs see them: views of the model's objects,
// properties and foreign keys and of the rule's property maps, built as templates reach
// them and kept until the engine is given another model or rule.
#pragma once

#include <memory>
#include <memory_resource>
#include <vector>
#include <optional>
#include <string>
#include <unordered_map>

#include "components/mapengine/language/delimiters.h"
#include "components/mapengine/model/entity_view.h"

namespace velmora::mapengine {

class ModelSnapshot;
class TemplateLibrary;

class ObjectView;
class ForeignView;

class PropertyView final : public EntityView<ISysProperty> {
public:
    PropertyView(velmora::com::ComPtr<ISysProperty> p, ModelSnapshot& s, ObjectView* owner)
        : EntityView(std::move(p), s), owner_(owner) {}
    std::string_view name() override;
    bool mapped_type(std::string_view map_name, Value& out) override;

protected:
    bool relation(std::string_view name, Value& out) override;

private:
    ObjectView* owner_;
};

class ObjectView final : public EntityView<ISysObject> {
public:
    using EntityView::EntityView;
    std::string_view name() override;
    bool is_object() override { return true; }

protected:
    bool relation(std::string_view name, Value& out) override;

private:
    ListPtr properties_, primary_, foreigns_, referenced_by_, keys_;
};

class ForeignView final : public EntityView<ISysForeign> {
public:
    using EntityView::EntityView;
    std::string_view name() override;

protected:
    bool relation(std::string_view name, Value& out) override;
};

// A foreign key over one or more columns: a run of the model's SysForeign rows, one per
// column pair in key order (how imports record a key over several columns).
class KeyView final : public Subject {
public:
    KeyView(ListPtr columns, ModelSnapshot& s) : columns_(std::move(columns)), snapshot_(s) {}
    bool attribute(std::string_view name, Value& out) override;
    std::string_view name() override;  // the first column's ForeignKey
    bool is_object() override { return false; }
    bool mapped_type(std::string_view, Value&) override { return false; }

private:
    ForeignView& first() const;
    ListPtr columns_;
    ModelSnapshot& snapshot_;
};

class ModelView final : public EntityView<ISysModel> {
public:
    using EntityView::EntityView;
    std::string_view name() override;

protected:
    bool relation(std::string_view name, Value& out) override;
};

class TypeEntryView final : public EntityView<ISysPropertyType> {
public:
    using EntityView::EntityView;
    std::string_view name() override;
};

class PropertyMapView final : public EntityView<ISysPropertyMap> {
public:
    using EntityView::EntityView;
    std::string_view name() override;
    // The target type of a property type code: the first entry's, or empty text.
    Value type_of(std::int64_t property_type);

protected:
    bool relation(std::string_view name, Value& out) override;

private:
    ListPtr types_;
    std::optional<std::unordered_map<std::int64_t, Value>> by_code_;
};

class RuleView final : public EntityView<ISysMapRule> {
public:
    using EntityView::EntityView;
    std::string_view name() override;
    const ValueList& maps();
    // The map of that name (letter case ignored), or null.
    PropertyMapView* map_named(std::string_view name);

protected:
    bool relation(std::string_view name, Value& out) override;

private:
    ListPtr maps_;
    std::optional<std::string> last_asked_;
    PropertyMapView* last_found_ = nullptr;
};

class ModelSnapshot final : public Environment {
public:
    ModelSnapshot(velmora::com::ComPtr<ISysModel> model, velmora::com::ComPtr<ISysMapRule> rule);
    ~ModelSnapshot();
    ModelSnapshot(const ModelSnapshot&) = delete;
    ModelSnapshot& operator=(const ModelSnapshot&) = delete;
    // Another rule (or none) for the same model.
    void set_rule(velmora::com::ComPtr<ISysMapRule> rule);

    bool global(std::string_view name, Value& out) override;
    bool object_named(std::string_view name, Value& out) override;
    std::string_view comment_start() override;
    std::string_view comment_end() override;
    const Block* template_named(std::string_view name, Position at) override;
    // The templates include and import reach during the next runs (null: none).
    void set_templates(TemplateLibrary* templates) { templates_ = templates; }

    // The rule's markers; empty ones take the defaults.
    Delimiters delimiters();

    ListPtr objects();
    ListPtr foreigns();
    // The foreign rows grouped into keys: consecutive rows from one object to another make
    // one key until a column of either side repeats or the columns reached cover the
    // referenced object's whole primary key.
    ListPtr keys();
    // The foreign keys whose ForeignObject (or PrimaryObject) names object, letter case ignored.
    ListPtr foreigns_naming(std::string_view object, bool as_primary);
    // The target type of a property type code in the rule's first property map, or in the
    // map named map_name; false when there is no such map.
    bool mapped_type(std::int64_t property_type, std::string_view map_name, Value& out);
    Value first_map_type(std::int64_t property_type);

    // Views live as long as the snapshot, in its arena.
    template <class View, class... Args>
    View* make(Args&&... args) {
        if (views_.size() == views_.capacity()) views_.reserve(2 * views_.size() + 64);  // push_back cannot throw below
        View* p = new (arena_.allocate(sizeof(View), alignof(View))) View(std::forward<Args>(args)...);
        views_.push_back(p);
        return p;
    }
    // The views and the texts they read: many small pieces made and dropped together.
    std::pmr::memory_resource& arena() { return arena_; }

private:
    std::pmr::monotonic_buffer_resource arena_;  // first: what the other members hold lives in it
    std::vector<Subject*> views_;
    ModelView* model_ = nullptr;
    RuleView* rule_ = nullptr;
    std::unordered_map<const ISysMapRule*, RuleView*> rules_;  // each view holds its rule
    ListPtr objects_, foreigns_, keys_;
    std::optional<std::unordered_map<std::string, Value>> objects_by_name_;
    TemplateLibrary* templates_ = nullptr;
};

}  // namespace velmora::mapengine
