// A model held in memory for template tests and the fuzz target: subjects with fixed
// attributes, an environment with a model, a rule and comment markers.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "components/mapengine/language/parser.h"
#include "components/mapengine/language/renderer.h"
#include "components/mapengine/language/subject.h"

namespace velmora::testing {

using namespace velmora::mapengine;

// Subject whose attributes and map targets are plain maps filled in by MemoryModel; lookups match
// names exactly and case-sensitively.
class MemorySubject final : public Subject {
public:
    MemorySubject(std::string name_attribute, bool object) : name_attribute_(std::move(name_attribute)), object_(object) {}
    // On a miss it returns false and leaves out untouched.
    bool attribute(std::string_view name, Value& out) override {
        auto it = attributes.find(std::string(name));
        if (it == attributes.end()) return false;
        out = it->second;
        return true;
    }
    // The name is copied into name_ so the returned view stays valid until the next call. A
    // subject without its name attribute gets an empty name, and operator[] runs only after count
    // has found the key, so it never inserts one.
    std::string_view name() override {
        name_ = attributes.count(name_attribute_) ? attributes[name_attribute_].to_text() : "";
        return name_;
    }
    bool is_object() override { return object_; }
    // Map target types come back as text values; an unknown map name returns false.
    bool mapped_type(std::string_view map, Value& out) override {
        auto it = maps.find(std::string(map));
        if (it == maps.end()) return false;
        out = Value::text(it->second);
        return true;
    }

    std::map<std::string, Value> attributes;
    std::map<std::string, std::string> maps;  // map name -> this property's target type

private:
    std::string name_attribute_, name_;
    // Only the table subjects made by MemoryModel pass true here.
    bool object_;
};

// Customer(Id int primary, FullName text) and OrderLine(Id int primary, CustomerId int, Note text),
// a foreign key OrderLine -> Customer, and a rule with "//" comments and a "CSharp" map.
class MemoryModel final : public Environment {
public:
    // All subjects are owned by subjects_, and the Values hold raw pointers into them, so every
    // Value taken from this model is valid only while the model lives.
    MemoryModel() {
        // The model is named by SysModelName, so writing it gives "Shop"; the rule is named by its
        // "Name" attribute.
        model_ = add("SysModelName", false);
        model_->attributes["SysModelName"] = Value::text("Shop");
        rule_ = add("Name", false);
        rule_->attributes["Name"] = Value::text("csharp");
        auto objects = std::make_shared<ValueList>();
        auto foreigns = std::make_shared<ValueList>();
        struct Column {
            const char* name;
            int type;
            bool primary;
            const char* mapped;
        };
        // Note has an empty mapped type, so its "type" attribute and its CSharp map are empty
        // text. The Java map gives "Integer" for type code 3 and "String" for every other code.
        const std::pair<const char*, std::vector<Column>> tables[] = {
            {"Customer", {{"Id", 3, true, "int"}, {"FullName", 202, false, "string"}}},
            {"OrderLine", {{"Id", 3, true, "int"}, {"CustomerId", 3, false, "int"}, {"Note", 99, false, ""}}},
        };
        for (const auto& [table, columns] : tables) {
            MemorySubject* o = add("ObjectName", true);
            o->attributes["ObjectName"] = Value::text(table);
            auto properties = std::make_shared<ValueList>();
            auto primary = std::make_shared<ValueList>();
            for (const Column& c : columns) {
                MemorySubject* p = add("PropertyName", false);
                p->attributes["PropertyName"] = Value::text(c.name);
                p->attributes["PropertyType"] = Value::integer(c.type);
                p->attributes["IsPrimary"] = Value::boolean(c.primary);
                p->attributes["type"] = Value::text(c.mapped);
                p->attributes["object"] = Value::subject(o);
                p->maps["CSharp"] = c.mapped;
                p->maps["Java"] = c.type == 3 ? "Integer" : "String";
                properties->push_back(Value::subject(p));
                // "primary" lists only the columns marked primary, in column order.
                if (c.primary) primary->push_back(Value::subject(p));
            }
            o->attributes["properties"] = Value::list(properties);
            o->attributes["primary"] = Value::list(primary);
            objects->push_back(Value::subject(o));
            // by_name_ serves object_named and the foreign key wiring below.
            by_name_[table] = o;
        }
        // One foreign key, OrderLine.CustomerId to Customer. The same list object is given to
        // OrderLine's foreigns, Customer's referenced_by and the model's foreigns, so all three
        // hold this one key. OrderLine's referenced_by and Customer's foreigns each get a separate
        // empty list.
        MemorySubject* f = add("ForeignKey", false);
        f->attributes["ForeignObject"] = Value::text("OrderLine");
        f->attributes["ForeignKey"] = Value::text("CustomerId");
        f->attributes["PrimaryObject"] = Value::text("Customer");
        f->attributes["foreign_object"] = Value::subject(by_name_["OrderLine"]);
        f->attributes["primary_object"] = Value::subject(by_name_["Customer"]);
        foreigns->push_back(Value::subject(f));
        by_name_["OrderLine"]->attributes["foreigns"] = Value::list(foreigns);
        by_name_["OrderLine"]->attributes["referenced_by"] = Value::list(std::make_shared<ValueList>());
        by_name_["Customer"]->attributes["foreigns"] = Value::list(std::make_shared<ValueList>());
        by_name_["Customer"]->attributes["referenced_by"] = Value::list(foreigns);
        model_->attributes["objects"] = Value::list(objects);
        model_->attributes["foreigns"] = Value::list(foreigns);
    }

    // Only "model" and "rule" are globals; any other name returns false.
    bool global(std::string_view name, Value& out) override {
        if (name == "model") out = Value::subject(model_);
        else if (name == "rule") out = Value::subject(rule_);
        else return false;
        return true;
    }
    bool object_named(std::string_view name, Value& out) override {
        auto it = by_name_.find(std::string(name));
        if (it == by_name_.end()) return false;
        out = Value::subject(it->second);
        return true;
    }
    std::string_view comment_start() override { return comment_start_text; }
    std::string_view comment_end() override { return comment_end_text; }

    // Public so a test can change the comment markers. The end marker is empty, so comment('x')
    // writes "// x" with nothing after it.
    std::string comment_start_text = "//", comment_end_text;

private:
    // The unique_ptr keeps each subject at a fixed address as subjects_ grows, so the returned
    // pointer stays valid for the model's lifetime.
    MemorySubject* add(const char* name_attribute, bool object) {
        subjects_.push_back(std::make_unique<MemorySubject>(name_attribute, object));
        return subjects_.back().get();
    }
    std::vector<std::unique_ptr<MemorySubject>> subjects_;
    MemorySubject* model_;
    MemorySubject* rule_;
    std::map<std::string, MemorySubject*> by_name_;
};

// Each call parses the text afresh and renders it against env.
inline std::string render(std::string_view text, Environment& env, const Delimiters& d = {}) {
    return render_template(parse_template(text, d), env);
}

}  // namespace velmora::testing
