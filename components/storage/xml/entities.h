// Entity lists as XML: one element per entity, named after its kind, holding one element
// per property in field order and, when children are included, one element per child list.
// Reading happens in two passes over the same elements: check() finds every problem before
// read() changes anything. Elements the layout does not know are ignored.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "components/storage/xml/document_text.h"
#include "components/storage/xml/values.h"
#include "platform/com/ansi_text.h"
#include "platform/com/bstr.h"

namespace velmora::storage {

using velmora::com::ComPtr;
using velmora::com::server::check_call;

template <class Item>
void write_entities(XmlSink& out, typename KindInfo<Item>::List* list, bool children, ValueBuffers& buffers) {
    LONG count = 0;
    check_call(list->get_Count(&count));
    for (LONG i = 0; i < count; ++i) {
        ComPtr<Item> entity;
        check_call(list->get_Items(i, entity.out()));
        if (!entity) throw std::runtime_error("列表在位置 " + std::to_string(i) + " 处没有实体");
        out.begin(KindInfo<Item>::name);
        ComPtr<IFields> fields;
        check_call(entity->get_Fields(fields.out()));
        LONG n = 0;
        check_call(fields->get_Count(&n));
        for (LONG k = 0; k < n; ++k) {
            ComPtr<IField> field;
            check_call(fields->get_Fields(k, field.out()));
            write_value(out, field.get(), buffers);
        }
        if (children)
            for_each_child_list(entity.get(), [&](auto* child_list, std::string_view name, auto* tag) {
                using Child = std::remove_pointer_t<decltype(tag)>;
                out.begin(name);
                write_entities<Child>(out, child_list, true, buffers);
                out.end();
            });
        out.end();
    }
}

// Writes an element for each entity of list inside the current element of out.
template <class Item>
void write_entities(XmlSink& out, typename KindInfo<Item>::List* list, bool children) {
    ValueBuffers buffers;
    write_entities<Item>(out, list, children, buffers);
}

// Where values are read from, for the message of a bad one.
struct ValueOrigin {
    const std::string& origin;
    const PositionOf& position_of;
};

// Throws a ComError naming the origin, the position and the problem when element does not
// hold a value of the property's kind.
template <class Item>
void check_property(pugi::xml_node element, const PropertyType& property, const ValueOrigin& from) {
    if (std::string problem = check_value(element, property.kind); !problem.empty())
        throw velmora::com::ComError(E_FAIL, from.origin + "，" + from.position_of(element) + ": " +
                                                 std::string(KindInfo<Item>::name) + "." + std::string(property.name) +
                                                 ": " + problem);
}

// Throws a ComError naming origin, the position and the problem of the first bad value.
template <class Item>
void check_entities(pugi::xml_node from, bool children, const std::string& origin, const PositionOf& position_of) {
    const ValueOrigin where{origin, position_of};
    for (pugi::xml_node entity : from.children(KindInfo<Item>::name.data())) {
        for (pugi::xml_node element : entity.children()) {
            if (element.type() != pugi::node_element) continue;
            const std::string_view name = element.name();
            bool is_property = false;
            for (const PropertyType& p : KindInfo<Item>::properties) {
                if (p.name != name) continue;
                is_property = true;
                check_property<Item>(element, p, where);
            }
            if (!is_property && children)
                with_child_kind(static_cast<Item*>(nullptr), name, [&](auto* tag, std::string_view) {
                    using Child = std::remove_pointer_t<decltype(tag)>;
                    check_entities<Child>(element, true, origin, position_of);
                });
        }
    }
}

// The kind's property names as BSTRs, in property order, made once.
template <class Item>
BSTR property_bstr(std::size_t position) {
    static const auto names = [] {
        std::vector<velmora::com::Bstr> all;
        for (const PropertyType& p : KindInfo<Item>::properties) all.emplace_back(velmora::com::from_utf8(p.name));
        return all;
    }();
    return names[position].get();
}

// The position of the property named name, or -1. Elements come in property order, so the
// search starts after the previous match.
template <class Item>
int property_position(std::string_view name, int after) {
    constexpr int n = static_cast<int>(std::size(KindInfo<Item>::properties));
    for (int k = 1; k <= n; ++k) {
        const int i = (after + k) % n;
        if (KindInfo<Item>::properties[i].name == name) return i;
    }
    return -1;
}

// Appends an entity to list for each entity element of from: already checked, or checked
// value by value as it is read when checking names where (for a list the caller throws away
// when reading fails).
template <class Item>
void read_entities(pugi::xml_node from, typename KindInfo<Item>::List* list, bool children,
                   velmora::com::ScratchBstr& scratch, const ConsumedText& consumed, const ValueOrigin* checking) {
    for (pugi::xml_node node : from.children(KindInfo<Item>::name.data())) {
        ComPtr<Item> entity;
        check_call(list->New(entity.out()));
        ComPtr<IFields> fields;
        check_call(entity->get_Fields(fields.out()));
        int previous = -1;
        std::uint64_t seen = 0;  // properties already read: a repeated element still overwrites
        for (pugi::xml_node element : node.children()) {
            if (element.type() != pugi::node_element) continue;
            const std::string_view name = element.name();
            if (const int position = property_position<Item>(name, previous); position >= 0) {
                if (checking) check_property<Item>(element, KindInfo<Item>::properties[position], *checking);
                previous = position;
                const std::uint64_t bit = std::uint64_t(1) << position;
                // A new entity already holds the initial values, so the first one read is skipped.
                const bool first = !(seen & bit);
                seen |= bit;
                if (first && holds_initial_value(element)) continue;
                ComPtr<IField> field;
                check_call(fields->FieldbyName(property_bstr<Item>(static_cast<std::size_t>(position)), field.out()));
                if (field) read_value(element, field.get(), scratch, consumed);
            } else if (children) {
                for_each_child_list(entity.get(), [&](auto* child_list, std::string_view child_name, auto* tag) {
                    using Child = std::remove_pointer_t<decltype(tag)>;
                    if (child_name == name) read_entities<Child>(element, child_list, true, scratch, consumed, checking);
                });
            }
        }
    }
}

template <class Item>
void read_entities(pugi::xml_node from, typename KindInfo<Item>::List* list, bool children,
                   const ConsumedText& consumed = {}, const ValueOrigin* checking = nullptr) {
    velmora::com::ScratchBstr scratch;
    read_entities<Item>(from, list, children, scratch, consumed, checking);
}

}  // namespace velmora::storage
