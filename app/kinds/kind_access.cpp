/*
 * Gives the program one interface, KindAccess, to every entity kind's components, chosen at run
 * time by object type. A table built on first use holds one KindAccessOf per kind, generated by
 * expanding the kinds' description file. Each property becomes a pair of read and write functions
 * bound to its typed getter and setter, and each child entry becomes a branch of ChildLists.
 * Values pass between QVariant and the components' BSTR, LONG and VARIANT_BOOL types through
 * to_variant, and every component call's HRESULT goes through check.
 */
#include "app/kinds/kind_access.h"

#include <stdexcept>

#include <array>

#include "app/com_text.h"
#include "platform/com/error.h"
#include "platform/com/loader.h"
#include "platform/com/variant.h"

namespace velmora::app {

using velmora::com::check;

// Maps a QVariant to a component Variant by its type. bool and int keep their kind, the other
// numeric types listed go through double, and anything else, including an invalid QVariant,
// becomes its text.
velmora::com::Variant to_variant(const QVariant& value) {
    using velmora::com::Variant;
    switch (value.typeId()) {
    case QMetaType::Bool: return Variant::from_bool(value.toBool());
    case QMetaType::Int: return Variant::from_int32(value.toInt());
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    // For example, a qlonglong 7 becomes the double 7.0; the writers then take it with to_text,
    // to_int32 or to_bool.
    case QMetaType::Double: return Variant::from_double(value.toDouble());
    default: return Variant::from_text(value.toString().toStdU16String());
    }
}

// The value an empty cell of a field type stands for: 0 for integers, false for booleans, and an
// empty string for text, memo and any other type.
QVariant empty_value(int field_type) {
    if (field_type == velmora::field_type::kInteger) return 0;
    if (field_type == velmora::field_type::kBoolean) return false;
    return QString();
}

// Linear search by exact, case-sensitive name; the first match wins, and -1 means there is none.
int KindAccess::property_index(const QString& name) const {
    for (std::size_t i = 0; i < properties_.size(); ++i)
        if (properties_[i].name == name) return static_cast<int>(i);
    return -1;
}

const PropertyAccess& KindAccess::property(const QString& name) const {
    const int i = property_index(name);
    // An unknown name is treated as a programming error. It throws logic_error naming both the
    // property and the kind instead of returning a sentinel.
    if (i < 0) throw std::logic_error("no property " + name.toStdString() + " in " + name_.toStdString());
    return properties_[static_cast<std::size_t>(i)];
}

namespace {

// With the getter and setter as template arguments, each property gets its own plain read and
// write functions, which PropertyAccess stores as function pointers.
template <class Item, HRESULT (STDMETHODCALLTYPE Item::*Get)(BSTR*), HRESULT (STDMETHODCALLTYPE Item::*Put)(BSTR)>
struct TextAccess {
    static QVariant read(IDispatch* e) {
        velmora::com::Bstr text;
        // The getter fills the Bstr through out(). to_qstring then copies it by its stored length
        // rather than stopping at the first null character.
        check((static_cast<Item*>(e)->*Get)(text.out()));
        return to_qstring(text);
    }
    static void write(IDispatch* e, const QVariant& value) {
        // Any QVariant first goes through to_variant and to_text, so a number or flag in the cell
        // still reaches the text setter.
        velmora::com::Bstr text(to_variant(value).to_text());
        check((static_cast<Item*>(e)->*Put)(text.get()));
    }
};

template <class Item, HRESULT (STDMETHODCALLTYPE Item::*Get)(LONG*), HRESULT (STDMETHODCALLTYPE Item::*Put)(LONG)>
struct IntegerAccess {
    static QVariant read(IDispatch* e) {
        LONG v = 0;
        check((static_cast<Item*>(e)->*Get)(&v));
        // LONG is returned as int so the QVariant has the Int type, which to_variant maps straight
        // back to from_int32 on a later write.
        return static_cast<int>(v);
    }
    static void write(IDispatch* e, const QVariant& value) {
        check((static_cast<Item*>(e)->*Put)(to_variant(value).to_int32()));
    }
};

template <class Item, HRESULT (STDMETHODCALLTYPE Item::*Get)(VARIANT_BOOL*),
          HRESULT (STDMETHODCALLTYPE Item::*Put)(VARIANT_BOOL)>
struct BooleanAccess {
    static QVariant read(IDispatch* e) {
        VARIANT_BOOL v = VARIANT_FALSE;
        check((static_cast<Item*>(e)->*Get)(&v));
        // Any non-zero VARIANT_BOOL reads as true, not only VARIANT_TRUE (-1).
        return v != VARIANT_FALSE;
    }
    static void write(IDispatch* e, const QVariant& value) {
        // Only the two canonical values, VARIANT_TRUE and VARIANT_FALSE, are ever passed to the
        // setter.
        check((static_cast<Item*>(e)->*Put)(to_variant(value).to_bool() ? VARIANT_TRUE : VARIANT_FALSE));
    }
};

// Only declared here; each kind's specialisation is generated below from its child entries.
template <class Item>
struct ChildLists;

// The KindAccess of one kind, where Item, List, Xml and File are that kind's entity, list, XML and
// file interfaces. Methods that receive an IDispatch cast it to the matching interface and forward
// to the component call with the same meaning.
template <class Item, class List, class Xml, class File>
class KindAccessOf final : public KindAccess {
public:
    // The base's fields are assigned in the body because they belong to KindAccess and cannot
    // appear in this class's initialiser list.
    KindAccessOf(TObjectType type, const char* name, std::vector<PropertyAccess> properties, int parent,
                 std::vector<TObjectType> children, const CLSID& entity_clsid, const CLSID& list_clsid,
                 const CLSID& xml_clsid, const CLSID& file_clsid)
        : entity_clsid_(entity_clsid), list_clsid_(list_clsid), xml_clsid_(xml_clsid), file_clsid_(file_clsid) {
        type_ = type;
        name_ = QString::fromLatin1(name);
        properties_ = std::move(properties);
        parent_type_ = parent;
        child_types_ = std::move(children);
    }

    // Each call creates a fresh component of the stored class id and returns it as its IDispatch
    // base.
    Entity create_entity() const override { return create<Item>(entity_clsid_); }
    EntityList create_list() const override { return create<List>(list_clsid_); }

    LONG object_type_of(IDispatch* e) const override {
        LONG t = -1;
        check(as_item(e)->get_ObjectType(&t));
        return t;
    }
    // A child type this kind does not have yields an empty EntityList from the generated
    // ChildLists.
    EntityList child_list(IDispatch* e, TObjectType child) const override {
        return ChildLists<Item>::get(as_item(e), child);
    }

    LONG count(IDispatch* l) const override {
        LONG n = 0;
        check(as_list(l)->get_Count(&n));
        return n;
    }
    // LoadList passes values from display_order here, so index is a position in the list, not a
    // grid row.
    Entity item(IDispatch* l, LONG index) const override {
        ComPtr<Item> e;
        check(as_list(l)->get_Items(index, e.out()));
        return Entity(e.get());
    }
    Entity add_new(IDispatch* l) const override {
        ComPtr<Item> e;
        check(as_list(l)->New(e.out()));
        return Entity(e.get());
    }
    void add(IDispatch* l, IDispatch* e) const override { check(as_list(l)->Add(as_item(e))); }
    void remove(IDispatch* l, IDispatch* e) const override { check(as_list(l)->Remove(as_item(e))); }
    void delete_at(IDispatch* l, LONG index) const override { check(as_list(l)->Delete(index)); }

    // Runs the list's own filter over its default index list, then its own sort over the filtered
    // result, and copies the sorted indices out. For example, a filter keeping items 0, 2 and 4
    // followed by a reversing sort gives {4, 2, 0}.
    std::vector<LONG> display_order(IDispatch* l) const override {
        List* list = as_list(l);
        ComPtr<IIndexList> all, filtered, sorted;
        check(list->get_DefaultIndexList(all.out()));
        check(list->FiltersBy(filter_params(l).get(), all.get(), filtered.out()));
        check(list->SortsBy(sort_params(l).get(), filtered.get(), sorted.out()));
        LONG n = 0;
        check(sorted->get_Count(&n));
        // A count of zero gives an empty order, so LoadList adds no rows.
        std::vector<LONG> order(static_cast<std::size_t>(n));
        for (LONG i = 0; i < n; ++i) check(sorted->get_Items(i, &order[static_cast<std::size_t>(i)]));
        return order;
    }
    ComPtr<IFilterParamList> filter_params(IDispatch* l) const override {
        ComPtr<IFilterParamList> p;
        check(as_list(l)->get_FilterParamList(p.out()));
        return p;
    }
    ComPtr<ISortParamList> sort_params(IDispatch* l) const override {
        ComPtr<ISortParamList> p;
        check(as_list(l)->get_SortParamList(p.out()));
        return p;
    }

    void clone_to(IDispatch* source, IDispatch* destination, bool deep) const override {
        check(as_item(source)->Cloneto(as_item(destination), deep ? VARIANT_TRUE : VARIANT_FALSE));
    }
    // xml_object creates a new XML component for every call; nothing is kept between calls.
    void write_xml(IDispatch* l, IXmlNode* node, bool children) const override {
        check(xml_object()->WriteList(as_list(l), node, children ? VARIANT_TRUE : VARIANT_FALSE));
    }
    void read_xml(IDispatch* l, IXmlNode* node, bool children) const override {
        check(xml_object()->ReadList(as_list(l), node, children ? VARIANT_TRUE : VARIANT_FALSE));
    }

    // As with XML, each call creates its own file component from file_clsid_.
    void write_file(IDispatch* l, IStorageDocument* document, bool children) const override {
        check(velmora::com::create_instance<File>(file_clsid_)->WriteList(as_list(l), document, children ? VARIANT_TRUE : VARIANT_FALSE));
    }
    void read_file(IDispatch* l, IStorageDocument* document, bool children) const override {
        check(velmora::com::create_instance<File>(file_clsid_)->ReadList(as_list(l), document, children ? VARIANT_TRUE : VARIANT_FALSE));
    }

private:
    ComPtr<Xml> xml_object() const { return velmora::com::create_instance<Xml>(xml_clsid_); }

    // Entities and lists reach this code only as the IDispatch base of the kind's own
    // interface, so the downcast is exact.
    static Item* as_item(IDispatch* e) { return static_cast<Item*>(e); }
    static List* as_list(IDispatch* l) { return static_cast<List*>(l); }

    template <class I>
    static ComPtr<IDispatch> create(const CLSID& clsid) {
        // create_instance returns a typed pointer, and wrapping its get() in a ComPtr<IDispatch>
        // keeps the object as its IDispatch base.
        return ComPtr<IDispatch>(velmora::com::create_instance<I>(clsid).get());
    }

    // Fixed at construction: the entity and list ids come from tabulon, the XML and file ids from
    // velmora::storage.
    CLSID entity_clsid_;
    CLSID list_clsid_;
    CLSID xml_clsid_;
    CLSID file_clsid_;
};

// Child lists by kind, from the kinds' descriptions.
#define TABULON_KIND_BEGIN                                                         \
    template <>                                                                    \
    struct ChildLists<TABULON_CAT(I, TABULON_KIND)> {                              \
        static EntityList get([[maybe_unused]] TABULON_CAT(I, TABULON_KIND) * e,   \
                              [[maybe_unused]] TObjectType wanted) {
// Inside ChildLists only the child entries matter, so the property and parent entries expand to
// nothing.
#define TABULON_PROPERTY(pos, name, type, caption, size)
#define TABULON_PARENT(parent)
// Each child entry adds a branch that fetches that child's list through the kind's get_<Child>List
// getter.
#define TABULON_CHILD(child, dispid)                                 \
    if (wanted == TABULON_CAT(dot_, child)) {                        \
        ComPtr<TABULON_CAT3(I, child, List)> list;                   \
        check(e->TABULON_CAT3(get_, child, List)(list.out()));       \
        return EntityList(list.get());                               \
    }
// Closes get with an empty EntityList for a type that matched no branch, then closes the
// specialisation.
#define TABULON_KIND_END \
    return {};           \
    }                    \
    }                    \
    ;
#include "store/kinds/all.inc"


// The accessors are created with new on first use, and the static table keeps their pointers for
// the rest of the run.
const std::array<const KindAccess*, tabulon::kKindCount>& kinds_table() {
    static const std::array<const KindAccess*, tabulon::kKindCount> table = [] {
        // Value-initialised, so any slot that no kind fills stays nullptr.
        std::array<const KindAccess*, tabulon::kKindCount> t{};
#define TABULON_KIND_BEGIN                                                   \
    {                                                                        \
        using Item = TABULON_CAT(I, TABULON_KIND);                           \
        std::vector<PropertyAccess> properties;                              \
        int parent = -1;                                                     \
        std::vector<TObjectType> children;
// The type name is pasted into the accessor name. A property Name of type Integer, for example,
// gives IntegerAccess<Item, &Item::get_Name, &Item::put_Name>.
#define TABULON_PROPERTY(pos, name, type, caption, size) \
    properties.push_back({QStringLiteral(#name), ValueType::type, &type##Access<Item, &Item::get_##name, &Item::put_##name>::read, \
                          &type##Access<Item, &Item::get_##name, &Item::put_##name>::write});
// A kind without a parent entry keeps -1, which describe and columns_of read as a top-level kind.
#define TABULON_PARENT(parent_kind) parent = TABULON_CAT(dot_, parent_kind);
#define TABULON_CHILD(child, dispid) children.push_back(TABULON_CAT(dot_, child));
// Each kind's block ends by storing its accessor at its object-type slot, with the moved
// properties and children and its four class ids.
#define TABULON_KIND_END                                                                                   \
    t[TABULON_OBJECT_TYPE] = new KindAccessOf<Item, TABULON_CAT3(I, TABULON_KIND, List),                  \
                                              TABULON_CAT3(I, TABULON_KIND, XML),                         \
                                              TABULON_CAT3(I, TABULON_KIND, File)>(                       \
        static_cast<TObjectType>(TABULON_OBJECT_TYPE), TABULON_STR(TABULON_KIND), std::move(properties),  \
        parent, std::move(children), tabulon::TABULON_CAT(CLSID_, TABULON_KIND),                          \
        tabulon::TABULON_CAT3(CLSID_, TABULON_KIND, List),                                                \
        velmora::storage::TABULON_CAT3(CLSID_, TABULON_KIND, XML),                                         \
        velmora::storage::TABULON_CAT3(CLSID_, TABULON_KIND, File));                                       \
    }
#include "store/kinds/all.inc"
        // A kind's block that throws while building leaves the static uninitialised, so the next
        // call tries again.
        return t;
    }();
    return table;
}

}  // namespace

// at() throws out_of_range for a type at or beyond kKindCount.
const KindAccess& kind_access(TObjectType type) { return *kinds_table().at(static_cast<std::size_t>(type)); }

// The same table as a read-only span, in object-type order.
std::span<const KindAccess* const> all_kinds() { return kinds_table(); }

}  // namespace velmora::app
