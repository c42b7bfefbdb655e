// What templates read: subjects with named attributes (the model, the map rule, objects,
// properties, foreign keys...) and the environment a template is rendered in.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "components/mapengine/language/position.h"
#include "components/mapengine/language/value.h"

namespace velmora::mapengine {

struct Node;
using Block = std::vector<std::unique_ptr<Node>>;

class Subject {
public:
    virtual ~Subject() = default;
    // Sets out to the attribute name and returns true, or returns false when there is none.
    virtual bool attribute(std::string_view name, Value& out) = 0;
    // What writing the subject writes: its name.
    virtual std::string_view name() = 0;
    // Whether the subject is an object (a table): element regions iterate the properties
    // of the innermost object in scope.
    virtual bool is_object() = 0;
    // For the map filter: the target type of this subject in the property map map_name;
    // false when the subject has no type or there is no such map.
    virtual bool mapped_type(std::string_view map_name, Value& out) = 0;

    // A quicker way to the same attributes: subjects of one kind() number theirs alike, so a
    // template node can keep the slot of the name it reads. The defaults offer no slots.
    virtual const void* kind() { return nullptr; }
    virtual int slot_of(std::string_view) { return -1; }
    virtual Value attribute_at(int) { return {}; }
    // attribute() for a name slot_of() has no slot for.
    virtual bool unslotted_attribute(std::string_view name, Value& out) { return attribute(name, out); }
};

class Environment {
public:
    // The global names (model, rule): sets out and returns true, or returns false.
    virtual bool global(std::string_view name, Value& out) = 0;
    // The model's object of that name, or false.
    virtual bool object_named(std::string_view name, Value& out) = 0;
    // The target language's comment markers; comment() writes nothing when start is empty.
    virtual std::string_view comment_start() = 0;
    virtual std::string_view comment_end() = 0;
    // Other templates by name, for include and import: the parsed template, or null when there
    // is none of that name. Throws TemplateError (naming the template) when it does not parse,
    // and when the environment has no templates at all.
    virtual const Block* template_named(std::string_view name, Position at);

protected:
    ~Environment() = default;
};

}  // namespace velmora::mapengine
