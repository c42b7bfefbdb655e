// How the program reaches the entities and lists of each kind through the kind's own
// interfaces, with entities and lists held as IDispatch. One class template, instantiated
// once per kind from the kinds' descriptions.
#pragma once

#include <span>
#include <vector>

#include <QString>
#include <QVariant>

#include "platform/com/comptr.h"
#include "platform/com/variant.h"
#include "platform/vocabulary/field_types.h"
#include "components/storage/storage.h"
#include "store/tabulon.h"

namespace velmora::app {

using velmora::com::ComPtr;
using Entity = ComPtr<IDispatch>;
using EntityList = ComPtr<IDispatch>;

using velmora::ValueType;

struct PropertyAccess {
    QString name;
    ValueType type;
    QVariant (*read)(IDispatch* entity);
    // Converts the value to the property's type first (a ComError when it cannot).
    void (*write)(IDispatch* entity, const QVariant& value);
};

class KindAccess {
public:
    virtual ~KindAccess() = default;

    TObjectType type() const { return type_; }
    const QString& name() const { return name_; }
    const std::vector<PropertyAccess>& properties() const { return properties_; }
    // The position of a property by name, or -1.
    int property_index(const QString& name) const;
    // The property of that name; a name the kind does not have is a programming error
    // (std::logic_error), never a wild index.
    const PropertyAccess& property(const QString& name) const;
    // The identifier property ("Sys<Kind>ID") is always the first.
    const PropertyAccess& identifier() const { return properties_.front(); }
    QString identifier_of(IDispatch* entity) const { return identifier().read(entity).toString(); }
    // The kind's parent kind, or -1 for the five top-level kinds.
    int parent_type() const { return parent_type_; }
    // The kinds of the child lists, in interface order.
    const std::vector<TObjectType>& child_types() const { return child_types_; }

    virtual Entity create_entity() const = 0;
    virtual EntityList create_list() const = 0;
    virtual LONG object_type_of(IDispatch* entity) const = 0;
    virtual EntityList child_list(IDispatch* entity, TObjectType child) const = 0;

    virtual LONG count(IDispatch* list) const = 0;
    virtual Entity item(IDispatch* list, LONG index) const = 0;
    // The list's New: a new entity appended to the list.
    virtual Entity add_new(IDispatch* list) const = 0;
    virtual void add(IDispatch* list, IDispatch* entity) const = 0;
    virtual void remove(IDispatch* list, IDispatch* entity) const = 0;
    virtual void delete_at(IDispatch* list, LONG index) const = 0;
    // Positions of the entities that pass the list's own filter parameters, in the order
    // of its own sort parameters.
    virtual std::vector<LONG> display_order(IDispatch* list) const = 0;
    virtual ComPtr<IFilterParamList> filter_params(IDispatch* list) const = 0;
    virtual ComPtr<ISortParamList> sort_params(IDispatch* list) const = 0;

    // Cloneto of the kind: the destination gets every value and, deep, copies of the child lists.
    virtual void clone_to(IDispatch* source, IDispatch* destination, bool deep) const = 0;
    // The storage component's XML object of the kind: the list's entities written below the
    // node, or the entities found below it added to the list.
    virtual void write_xml(IDispatch* list, IXmlNode* node, bool children) const = 0;
    virtual void read_xml(IDispatch* list, IXmlNode* node, bool children) const = 0;
    // The kind's file object: a list written to, or read from, a storage document.
    virtual void write_file(IDispatch* list, IStorageDocument* document, bool children) const = 0;
    virtual void read_file(IDispatch* list, IStorageDocument* document, bool children) const = 0;

protected:
    TObjectType type_{};
    QString name_;
    std::vector<PropertyAccess> properties_;
    int parent_type_ = -1;
    std::vector<TObjectType> child_types_;
};

const KindAccess& kind_access(TObjectType type);

// A cell's value as a variant, so that writing it converts by the usual variant rules (and
// fails as they do, with ConversionError).
velmora::com::Variant to_variant(const QVariant& value);
// The empty value of a field type code: 0 for integers (3), false for booleans (5), else text.
QVariant empty_value(int field_type);
// All eleven in object-type order.
std::span<const KindAccess* const> all_kinds();

}  // namespace velmora::app
