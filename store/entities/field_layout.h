// The fields an entity kind lays out in each new entity, prepared once per kind: interned
// names and captions, field types, and the name index that all these entities share.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/com/ansi_text.h"
#include "platform/com/bstr.h"
#include "store/fields/fields.h"
#include "store/fields/interned_text.h"
#include "store/kinds/property_table.h"

namespace tabulon {

inline TFieldType field_type(ValueType t) {
    switch (t) {
        case ValueType::Text: return ftString;
        case ValueType::Integer: return ftInteger;
        case ValueType::Boolean: return ftBoolean;
    }
    return ftUnknown;
}

template <class Interface>
struct FieldLayout {
    struct Row {
        const PropertyInfo<Interface>* property;
        InternedText name, caption;
        TFieldType type;
    };

    explicit FieldLayout(std::span<const PropertyInfo<Interface>> properties)
        : index(std::make_shared<TFields::NameIndex>()) {
        rows.reserve(properties.size());
        for (const PropertyInfo<Interface>& p : properties) {
            const auto name = velmora::com::bstr_view(p.name);
            rows.push_back(Row{&p, InternedText(name), InternedText(velmora::com::bstr_view(p.caption)), field_type(p.type)});
            index->set(velmora::com::to_ansi(name), static_cast<std::int32_t>(rows.size() - 1));
        }
    }

    std::vector<Row> rows;
    std::shared_ptr<TFields::NameIndex> index;
};

}  // namespace tabulon
