// How the engine reads each value property of each entity kind through the kind's own
// interface, generated from the kinds' descriptions.
#pragma once

#include <cstring>
#include <memory_resource>
#include <span>
#include <string_view>
#include <unordered_map>

#include "components/mapengine/language/value.h"
#include "platform/com/ansi_text.h"
#include "platform/com/bstr.h"
#include "platform/com/method_guard.h"
#include "store/tabulon.h"

namespace velmora::mapengine {

// One row of a kind's property table: the property name as templates write it, and a function that
// reads that property from an entity and places any text in the given arena.
template <class Item>
struct PropertyReader {
    std::string_view name;
    Value (*read)(Item* entity, std::pmr::memory_resource& arena);
};

// A UTF-16 text as a value held in arena; plain ASCII, the common case for names, is copied
// directly.
inline Value text_value(std::u16string_view text, std::pmr::memory_resource& arena) {
    char* out = nullptr;
    // Any character at or above 0x80 sends the whole text through UTF-8 conversion. Otherwise each
    // UTF-16 unit is narrowed to one byte, so "Name" takes exactly four bytes.
    for (char16_t c : text)
        if (c >= 0x80) {
            const std::string utf8 = velmora::com::to_utf8(text);
            Value v = Value::text_buffer(arena, utf8.size(), &out);
            std::memcpy(out, utf8.data(), utf8.size());
            return v;
        }
    Value v = Value::text_buffer(arena, text.size(), &out);
    for (char16_t c : text) *out++ = static_cast<char>(c);
    return v;
}

template <class Item, HRESULT (STDMETHODCALLTYPE Item::*Get)(BSTR*)>
Value read_Text(Item* entity, std::pmr::memory_resource& arena) {
    velmora::com::Bstr text;
    // The getter's HRESULT goes through check_call before the text is converted.
    velmora::com::server::check_call((entity->*Get)(text.out()));
    return text_value(text.view(), arena);
}

template <class Item, HRESULT (STDMETHODCALLTYPE Item::*Get)(LONG*)>
Value read_Integer(Item* entity, std::pmr::memory_resource&) {
    LONG v = 0;
    velmora::com::server::check_call((entity->*Get)(&v));
    return Value::integer(v);
}

template <class Item, HRESULT (STDMETHODCALLTYPE Item::*Get)(VARIANT_BOOL*)>
Value read_Boolean(Item* entity, std::pmr::memory_resource&) {
    VARIANT_BOOL v = VARIANT_FALSE;
    velmora::com::server::check_call((entity->*Get)(&v));
    // Any nonzero VARIANT_BOOL counts as true, not only VARIANT_TRUE.
    return Value::boolean(v != VARIANT_FALSE);
}

template <class Item>
struct KindReaders;

// Including all.inc with these macros gives one KindReaders specialization per kind. Its
// properties array lists the properties in the order all.inc declares them, and that order is the
// position that property_position returns and EntityView indexes by. TABULON_PARENT and
// TABULON_CHILD expand to nothing here, so relations have no row.
#define TABULON_KIND_BEGIN                                                  \
    template <>                                                             \
    struct KindReaders<TABULON_CAT(I, TABULON_KIND)> {                      \
        using Item = TABULON_CAT(I, TABULON_KIND);                          \
        static constexpr PropertyReader<Item> properties[] = {
// The type token picks the reader by pasting, so a property of type Text is read by read_Text
// through get_Name for a property Name.
#define TABULON_PROPERTY(pos, name, type, caption, size) {#name, &read_##type<Item, &Item::get_##name>},
#define TABULON_PARENT(parent)
#define TABULON_CHILD(child, dispid)
#define TABULON_KIND_END \
    }                    \
    ;                    \
    }                    \
    ;
#include "store/kinds/all.inc"

// The position of the property name in the kind's table, or -1.
template <class Item>
int property_position(std::string_view name) {
    // Built once per Item on the first call. The keys are views into the constexpr names, which
    // live as long as the program. For a duplicated name, emplace keeps the first position.
    static const auto index = [] {
        std::unordered_map<std::string_view, int> m;
        int i = 0;
        for (const auto& p : KindReaders<Item>::properties) m.emplace(p.name, i++);
        return m;
    }();
    auto it = index.find(name);
    // -1 tells EntityView to try the view's relations instead.
    return it == index.end() ? -1 : it->second;
}

}  // namespace velmora::mapengine
