// An entity of the data store as templates see it: its value properties, each read through
// the entity's interface on first use and kept, plus the relations a derived view adds.
#pragma once

#include <array>
#include <cstdint>

#include "components/mapengine/language/subject.h"
#include "components/mapengine/model/kind_readers.h"
#include "platform/com/comptr.h"

namespace velmora::mapengine {

class ModelSnapshot;
// Where the snapshot keeps the texts its views read.
std::pmr::memory_resource& arena_of(ModelSnapshot& snapshot);

template <class Item>
class EntityView : public Subject {
public:
    EntityView(velmora::com::ComPtr<Item> entity, ModelSnapshot& snapshot) : snapshot_(snapshot), entity_(std::move(entity)) {}

    bool attribute(std::string_view name, Value& out) override {
        const int i = property_position<Item>(name);
        if (i < 0) return relation(name, out);
        out = value(static_cast<std::size_t>(i));
        return true;
    }
    bool is_object() override { return false; }
    const void* kind() override { return &KindReaders<Item>::properties; }
    int slot_of(std::string_view name) override { return property_position<Item>(name); }
    Value attribute_at(int slot) override { return value(static_cast<std::size_t>(slot)); }
    bool unslotted_attribute(std::string_view name, Value& out) override { return relation(name, out); }
    bool mapped_type(std::string_view, Value&) override { return false; }

    // The property at position i, read on first use.
    const Value& value(std::size_t i) {
        if (!(loaded_ & (std::uint32_t(1) << i))) {
            values_[i] = KindReaders<Item>::properties[i].read(entity_.get(), arena_of(snapshot_));
            loaded_ |= std::uint32_t(1) << i;
        }
        return values_[i];
    }
    std::string_view text(std::size_t i) {
        const Value& v = value(i);
        return v.is(Value::Type::Text) ? v.as_text() : std::string_view();
    }
    Item* entity() const { return entity_.get(); }

protected:
    virtual bool relation(std::string_view, Value&) { return false; }

    ModelSnapshot& snapshot_;  // which the view's relations are read through

private:
    static constexpr std::size_t kCount = std::size(KindReaders<Item>::properties);
    static_assert(kCount <= 32, "one bit per property marks it read");
    velmora::com::ComPtr<Item> entity_;
    std::array<Value, kCount> values_;
    std::uint32_t loaded_ = 0;
};

}  // namespace velmora::mapengine
