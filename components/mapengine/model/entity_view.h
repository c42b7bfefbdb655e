// An entity of the data store as templates see it: its value properties, each read through
// the entity's interface on first use and kept, plus the relations a derived view adds.
#pragma once

#include <vector>

#include "components/mapengine/language/subject.h"
#include "components/mapengine/model/kind_readers.h"
#include "platform/com/comptr.h"

namespace velmora::mapengine {

template <class Item>
class EntityView : public Subject {
public:
    explicit EntityView(velmora::com::ComPtr<Item> entity)
        : entity_(std::move(entity)), values_(std::size(KindReaders<Item>::properties)), loaded_(values_.size()) {}

    bool attribute(std::string_view name, Value& out) override {
        const int i = property_position<Item>(name);
        if (i < 0) return relation(name, out);
        out = value(static_cast<std::size_t>(i));
        return true;
    }
    bool is_object() override { return false; }
    bool mapped_type(std::string_view, Value&) override { return false; }

    // The property at position i; a text refers to the kept copy.
    Value value(std::size_t i) {
        if (!loaded_[i]) {
            values_[i] = KindReaders<Item>::properties[i].read(entity_.get());
            loaded_[i] = true;
        }
        if (const std::string* text = values_[i].owned_text()) return Value::borrowed(text);
        return values_[i];
    }
    std::string_view text(std::size_t i) {
        value(i);
        const std::string* t = values_[i].owned_text();
        return t ? std::string_view(*t) : std::string_view();
    }
    Item* entity() const { return entity_.get(); }

protected:
    virtual bool relation(std::string_view, Value&) { return false; }

private:
    velmora::com::ComPtr<Item> entity_;
    std::vector<Value> values_;
    std::vector<bool> loaded_;
};

}  // namespace velmora::mapengine
