// Builds a meta-model covering every kind at every level with hard values, and dumps any
// meta-model into comparable lines, through the data store's interfaces only.
#pragma once

#include <climits>
#include <string>
#include <vector>

#include "components/storage/xml/top_lists.h"
#include "platform/com/ansi_text.h"
#include "platform/com/bstr.h"

namespace velmora::testing {

using velmora::com::Bstr;
using velmora::com::ComPtr;

// Texts that a file must carry exactly.
inline const std::u16string kHardTexts[] = {
    u"",          u"  leading and trailing  ", u"windows\r\nline", u"old mac\rline", u"unix\nline",
    u"\ttab\t",   u"ctl\x01\x1f",              u"quotes \"' and <>&", u"中文的表名", u"emoji \U0001F600",
    u"lone \xD800 surrogate", std::u16string(u"nul\0inside", 11), u"   ",
};
// Each integer field takes the entry at counter % 6, so the range ends INT_MIN and INT_MAX come
// round along with zero and the signs.
inline const LONG kHardIntegers[] = {0, -1, 1, INT_MIN, INT_MAX, 123456789};

// Gives every field a value chosen by the running counter.
inline void fill(IFields* fields, int& counter) {
    // The counter is passed by reference and never reset here, so successive calls continue one
    // sequence. For example, counter 7 gives an integer field kHardIntegers[1] (-1), a text field
    // kHardTexts[7] and a boolean field true.
    LONG n = 0;
    fields->get_Count(&n);
    // The counter advances once per field whatever its type, so the integer, boolean and text
    // tables all move in step rather than each keeping its own position.
    for (LONG i = 0; i < n; ++i, ++counter) {
        ComPtr<IField> f;
        fields->get_Fields(i, f.out());
        TFieldType type = ftUnknown;
        f->get_FieldType(&type);
        // Every field type other than integer and boolean is written through put_AsString.
        if (type == ftInteger)
            f->put_AsInteger(kHardIntegers[counter % std::size(kHardIntegers)]);
        else if (type == ftBoolean)
            f->put_AsBoolean(counter % 2 ? VARIANT_TRUE : VARIANT_FALSE);
        else
            f->put_AsString(Bstr(kHardTexts[counter % std::size(kHardTexts)]).get());
    }
}

template <class Item>
void populate(typename velmora::storage::KindInfo<Item>::List* list, int per_list, int& counter) {
    for (int k = 0; k < per_list; ++k) {
        ComPtr<Item> entity;
        list->New(entity.out());
        ComPtr<IFields> fields;
        entity->get_Fields(fields.out());
        fill(fields.get(), counter);
        // The tag argument is used only for its pointer type, which selects the Item kind for the
        // recursive call on the child list.
        velmora::storage::for_each_child_list(entity.get(), [&](auto* child, std::string_view, auto* tag) {
            populate<std::remove_pointer_t<decltype(tag)>>(child, per_list, counter);
        });
    }
}

template <class Item>
void dump(typename velmora::storage::KindInfo<Item>::List* list, const std::string& path, std::vector<std::string>& out) {
    // Each list produces one count line and then one line per field per entity. Together these
    // make a flat, ordered text picture of the tree that can be compared with ==.
    LONG n = 0;
    list->get_Count(&n);
    // The count line comes before the items, so an empty list still leaves a line and a missing
    // child list shows up as a difference.
    out.push_back(path + " count " + std::to_string(n));
    for (LONG i = 0; i < n; ++i) {
        ComPtr<Item> entity;
        list->get_Items(i, entity.out());
        // The path of an entity adds the kind name and position to its list's path, for example
        // "<list>/<kind>[0]". Child lists then append their own name below that.
        const std::string here = path + "/" + std::string(velmora::storage::KindInfo<Item>::name) + "[" + std::to_string(i) + "]";
        ComPtr<IFields> fields;
        entity->get_Fields(fields.out());
        LONG m = 0;
        fields->get_Count(&m);
        for (LONG k = 0; k < m; ++k) {
            ComPtr<IField> f;
            fields->get_Fields(k, f.out());
            Bstr name, text;
            f->get_FieldName(name.out());
            f->get_AsString(text.out());
            std::string units;
            // The text is written as decimal UTF-16 code units, so "ab" becomes "97,98,". Embedded
            // nuls, lone surrogates and control characters therefore compare exactly, with no
            // conversion in between.
            for (char16_t c : text.view()) units += std::to_string(static_cast<unsigned>(c)) + ",";
            out.push_back(here + "." + velmora::com::to_utf8(name.view()) + "=" + units);
        }
        velmora::storage::for_each_child_list(entity.get(), [&](auto* child, std::string_view name, auto* tag) {
            dump<std::remove_pointer_t<decltype(tag)>>(child, here + "/" + std::string(name), out);
        });
    }
}

inline void populate(ITabulonManager* manager, int per_list) {
    // One counter runs through all top lists, so values continue from one list into the next in
    // for_each_top_list order.
    int counter = 0;
    velmora::storage::for_each_top_list([&](const auto& top) {
        using Item = typename std::decay_t<decltype(top)>::ItemType;
        populate<Item>(velmora::storage::list_of(manager, top).get(), per_list, counter);
    });
}

inline std::vector<std::string> dump(ITabulonManager* manager) {
    std::vector<std::string> out;
    velmora::storage::for_each_top_list([&](const auto& top) {
        using Item = typename std::decay_t<decltype(top)>::ItemType;
        // Each top list's element name is the root of its paths, so two managers dump equal
        // exactly when every count, path, field name and value matches.
        dump<Item>(velmora::storage::list_of(manager, top).get(), top.element, out);
    });
    return out;
}

}  // namespace velmora::testing
