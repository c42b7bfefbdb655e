// The type library of the data store, as clients see it: identifiers, enumerations and
// interfaces in vtable order. Clients include this header and create objects through the
// component object service; they never link the library.
#pragma once

#include <iterator>

#include "platform/com/interfaces.h"

namespace tabulon {
// The type library's identifier, built at compile time from its registry-format text by make_guid.
inline constexpr GUID LIBID_Tabulon = velmora::com::make_guid("{1545501B-934E-4AD0-B19C-032BB9F07118}");
// Name, help string and version under which the type library is described.
inline constexpr const char* kLibraryName = "Tabulon";
inline constexpr const char* kLibraryHelp = "Tabulon Library";
inline constexpr const char* kLibraryVersion = "1.0";

// classes.def is expanded through server_classes.inc twice: here with SERVER_CLASS_IDS inside
// namespace tabulon, and below with SERVER_CLASS_INTERFACES at global scope. Each include needs
// SERVER_CLASS_LIST defined first, and redefining it with identical text below is allowed by the
// preprocessor.
#define SERVER_CLASS_LIST "store/frame/classes.def"
#define SERVER_CLASS_IDS
#include "platform/com/server_classes.inc"

// Each entry of aliases.def becomes a TYPEID_<name> GUID constant. The macro is undefined right
// after, so a later include of the same file cannot pick it up.
#define TABULON_ALIAS(name, id) inline constexpr GUID TYPEID_##name = velmora::com::make_guid(id);
#include "store/frame/aliases.def"
#undef TABULON_ALIAS
}  // namespace tabulon

#define SERVER_CLASS_LIST "store/frame/classes.def"
#define SERVER_CLASS_INTERFACES
#include "platform/com/server_classes.inc"

// Explicit values keep the numbers clients see fixed, whatever order the enumerators are listed
// in.
enum TFieldType : LONG {
    ftUnknown = 0,
    ftInteger = 1,
    ftString = 2,
    ftFloat = 3,
    ftDatetime = 4,
    ftBoolean = 5,
    ftVariant = 6,
};

// A condition matches when the entity's value v satisfies "v <operation> DataValue". foLike
// matches when DataValue's ANSI text occurs as a contiguous run inside v's text, and an empty text
// on either side never matches.
enum TFilterOperation : LONG {
    foMore = 0,
    foMoreandEqual = 1,
    foLess = 2,
    foLessandEqual = 3,
    foEqual = 4,
    foNotEqual = 5,
    foLike = 6,
};

// stUp sorts ascending and stDown descending; any other value leaves the entries in their given
// order. TSortParams starts at stUp.
enum TSortType : LONG {
    stUp = 0,
    stDown = 1,
};

// Read from the condition before the join. fsAnd keeps each entry of the result so far, as often
// as it occurs in the next condition's matches. fsOr appends the next matches not already present,
// and any other value empties the result.
enum TFilterShip : LONG {
    fsAnd = 0,
    fsOr = 1,
};

namespace tabulon {
// value followed by the decimal digits of n.
constexpr LONG append_digits(LONG value, LONG n) {
    // Counts the digits of n by scaling. For example, append_digits(12, 345) passes 345 and 34
    // through the loop, so scale is 1000 and the result is 12 * 1000 + 345 = 12345; for any n from
    // 0 to 9 the scale stays 10.
    LONG scale = 10;
    for (LONG m = n; m >= 10; m /= 10) scale *= 10;
    return value * scale + n;
}
// "1", the kind's object type, "000", the property's position, read as a decimal number.
constexpr LONG property_ident(LONG object_type, LONG position) {
    // For object type 7 and position 3: append_digits(1, 7) is 17, times 1000 is 17000, plus "3"
    // gives 170003. Object type 12 with position 15 gives 11200015. Because the result initialises
    // enumerators below, a value too large for LONG makes the program ill-formed at compile time.
    return append_digits(append_digits(1, object_type) * 1000, position);
}
// "10" followed by the position's decimal digits, read as a hexadecimal number.
constexpr DISPID find_dispid(LONG position) {
    // Each decimal digit of position becomes one hex digit after the leading 0x10. For position
    // 25, scale becomes 10, then id goes 0x10 → 0x102 → 0x1025. Position 0 gives 0x100.
    DISPID id = 0x10;
    LONG scale = 1;
    for (LONG m = position; m >= 10; m /= 10) scale *= 10;
    for (; scale > 0; scale /= 10) id = id * 16 + (position / scale) % 10;
    return id;
}
}  // namespace tabulon

// The extra level makes arguments such as TABULON_KIND expand before pasting or stringizing, so
// TABULON_CAT(dot_, TABULON_KIND) yields dot_SysObject rather than dot_TABULON_KIND.
#define TABULON_CAT_(a, b) a##b
#define TABULON_CAT(a, b) TABULON_CAT_(a, b)
#define TABULON_CAT3(a, b, c) TABULON_CAT(TABULON_CAT(a, b), c)
#define TABULON_STR_(x) #x
#define TABULON_STR(x) TABULON_STR_(x)

// Each include of all.inc is preceded by the macros that select what it emits. Here
// TABULON_KIND_BEGIN makes each kind the enumerator dot_<Kind>, with that kind's object type as
// its value.
enum TObjectType : LONG {
#define TABULON_KIND_BEGIN TABULON_CAT(dot_, TABULON_KIND) = TABULON_OBJECT_TYPE,
#include "store/kinds/all.inc"
};

namespace tabulon {
// How many entity kinds there are.
inline constexpr int kKindCount = 0
#define TABULON_KIND_BEGIN +1
#include "store/kinds/all.inc"
    ;
// The kinds' names, by object type ("SysObject").
inline constexpr const char* kKindNames[] = {
#define TABULON_KIND_BEGIN TABULON_STR(TABULON_KIND),
#include "store/kinds/all.inc"
};
// The kinds whose lists the data manager holds, in its order.
inline constexpr TObjectType kTopLevelKinds[] = {
#define TABULON_TOP_LIST(dispid) TABULON_CAT(dot_, TABULON_KIND),
#include "store/kinds/all.inc"
};
// Equals the number of get_<Kind>List methods on ITabulonManager, since both come from the same
// TABULON_TOP_LIST entries.
inline constexpr int kTopListCount = static_cast<int>(std::size(kTopLevelKinds));
}  // namespace tabulon

namespace tabulon::position {
// Each property's position in its kind's property table, named by kind and property
// ("position::SysObjectObjectName"), so that code names properties without strings.
enum : std::size_t {
// Names paste kind and property with no separator, and each value is the property's position in
// its kind's table.
#define TABULON_PROPERTY(pos, name, type, caption, size) TABULON_CAT(TABULON_KIND, name) = pos,
#include "store/kinds/all.inc"
};
}  // namespace tabulon::position

// Each value property gets the ident dpt_<Kind><Name> = property_ident(object type, position).
// With object type 7, the property at position 3 gets 170003. Filter and sort conditions carry
// these numbers in their Ident.
enum TPropertyIdent : LONG {
#define TABULON_KIND_BEGIN
#define TABULON_KIND_END
// Kind, parent and child hooks expand to nothing here, so only value properties produce
// enumerators.
#define TABULON_PARENT(parent)
#define TABULON_CHILD(child, dispid)
#define TABULON_PROPERTY(pos, name, type, caption, size) \
    TABULON_CAT3(dpt_, TABULON_KIND, name) = tabulon::property_ident(TABULON_OBJECT_TYPE, pos),
#include "store/kinds/all.inc"
};

// The protected non-virtual destructor, repeated on every interface below, stops deletion through
// an interface pointer; lifetime goes through reference counting instead.
struct IBaseDataObject : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_ObjectType(TObjectType* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ObjectType(TObjectType Value) = 0;

protected:
    ~IBaseDataObject() = default;
};

// One field's metadata plus its value, readable and writable as each of the six concrete types
// named by TFieldType.
struct IField : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_FieldName(BSTR* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_FieldName(BSTR Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DataSize(LONG* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_DataSize(LONG Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_FieldType(TFieldType* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_FieldType(TFieldType Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DisplayName(BSTR* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_DisplayName(BSTR Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AsInteger(LONG* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AsInteger(LONG Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AsString(BSTR* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AsString(BSTR Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AsFloat(double* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AsFloat(double Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AsDatetime(DATE* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AsDatetime(DATE Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AsBoolean(VARIANT_BOOL* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AsBoolean(VARIANT_BOOL Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AsVariant(VARIANT* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AsVariant(VARIANT Value) = 0;

protected:
    ~IField() = default;
};

// Fields are reached by index through get_Fields, by name through FieldbyName, and by pointer
// through Remove and Indexof.
struct IFields : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE Add(IField* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE Delete(LONG Index) = 0;
    virtual HRESULT STDMETHODCALLTYPE Remove(IField* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE Indexof(IField* Value, LONG* Result) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Count(LONG* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Fields(LONG Index, IField** Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE FieldbyName(BSTR FieldName, IField** Value) = 0;

protected:
    ~IFields() = default;
};

// Value types of entity properties as they cross the interfaces.
#define TABULON_TYPE_Text BSTR
// The type column of all.inc is pasted onto TABULON_TYPE_, so every property type must be Text,
// Integer or Boolean, or the interfaces fail to compile.
#define TABULON_TYPE_Integer LONG
#define TABULON_TYPE_Boolean VARIANT_BOOL

// One filter condition. Ident selects the property, Operation compares its value with DataValue,
// and Ship says how these matches join with the next condition's.
struct IFilterParams : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_Ident(LONG* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Ident(LONG Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Operation(TFilterOperation* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Operation(TFilterOperation Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Ship(TFilterShip* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Ship(TFilterShip Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DataValue(VARIANT* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_DataValue(VARIANT Value) = 0;

protected:
    ~IFilterParams() = default;
};

// TSortParams implements these in this vtable order, and its dispatch table lists them in the same
// order.
struct ISortParams : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_SortType(TSortType* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_SortType(TSortType Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Ident(LONG* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Ident(LONG Value) = 0;

protected:
    ~ISortParams() = default;
};

namespace tabulon {
// The members shared by the filter and sort parameter lists, in vtable order.
template <class Item>
struct IParamListMembers : IDispatch {
    // TParamList::members exposes these as Count 201, Items 202, Add 203, Delete 204 and New 205;
    // Items is an indexed property taking the Index argument.
    virtual HRESULT STDMETHODCALLTYPE get_Count(LONG* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Items(LONG Index, Item** Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Items(LONG Index, Item* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE Add(Item* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE Delete(LONG Index) = 0;
    virtual HRESULT STDMETHODCALLTYPE New(Item** Value) = 0;

protected:
    ~IParamListMembers() = default;
};
}  // namespace tabulon

// Both lists add nothing to the shared members, yet each is a distinct type, so it gets its own
// interface identity and dispatch.
struct IFilterParamList : tabulon::IParamListMembers<IFilterParams> {
protected:
    ~IFilterParamList() = default;
};

struct ISortParamList : tabulon::IParamListMembers<ISortParams> {
protected:
    ~ISortParamList() = default;
};

// Entries are positions in an entity list's Items. The filter and sort methods read an input list
// like this and return a fresh one.
struct IIndexList : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_Count(LONG* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Items(LONG Index, LONG* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Items(LONG Index, LONG Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE Add(LONG Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE Delete(LONG Index) = 0;
    virtual HRESULT STDMETHODCALLTYPE Clear() = 0;

protected:
    ~IIndexList() = default;
};

// A list whose items are themselves index lists, with New creating an empty one.
struct IIndexList2 : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_Count(LONG* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Items(LONG Index, IIndexList** Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Items(LONG Index, IIndexList* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE Add(IIndexList* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE New(IIndexList** Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE Delete(LONG Index) = 0;
    virtual HRESULT STDMETHODCALLTYPE Clear() = 0;

protected:
    ~IIndexList2() = default;
};

// Entity interfaces: the value properties (get, put) in table order, the parent property,
// the child lists, then Cloneto, Fields and ObjectType.
#define TABULON_KIND_BEGIN struct TABULON_CAT(I, TABULON_KIND) : IDispatch {
// Each value property gives a get/put pair typed through TABULON_TYPE_. For example, an Integer
// property Size gives get_Size(LONG*) and put_Size(LONG).
#define TABULON_PROPERTY(pos, name, type, caption, size)                                           \
    virtual HRESULT STDMETHODCALLTYPE TABULON_CAT(get_, name)(TABULON_TYPE_##type * Value) = 0; \
    virtual HRESULT STDMETHODCALLTYPE TABULON_CAT(put_, name)(TABULON_TYPE_##type Value) = 0;
// The parent is read and replaced as the parent kind's own interface.
#define TABULON_PARENT(parent)                                                                    \
    virtual HRESULT STDMETHODCALLTYPE TABULON_CAT(get_, parent)(TABULON_CAT(I, parent) * *Value) = 0; \
    virtual HRESULT STDMETHODCALLTYPE TABULON_CAT(put_, parent)(TABULON_CAT(I, parent) * Value) = 0;
// Each child kind gives a read-only accessor for its entity list.
#define TABULON_CHILD(child, dispid) \
    virtual HRESULT STDMETHODCALLTYPE TABULON_CAT3(get_, child, List)(TABULON_CAT3(I, child, List) * *Value) = 0;
// Closes each entity struct. Cloneto copies into ADest, going deep when ADeepClone is set, and
// ObjectType is read-only here as a LONG.
#define TABULON_KIND_END                                                                               \
    virtual HRESULT STDMETHODCALLTYPE Cloneto(TABULON_CAT(I, TABULON_KIND) * ADest, VARIANT_BOOL ADeepClone) = 0; \
    virtual HRESULT STDMETHODCALLTYPE get_Fields(IFields** Value) = 0;                                \
    virtual HRESULT STDMETHODCALLTYPE get_ObjectType(LONG* Value) = 0;                                \
                                                                                                      \
protected:                                                                                            \
    ~TABULON_CAT(I, TABULON_KIND)() = default;                                                        \
    };
#include "store/kinds/all.inc"

namespace tabulon {
// The members shared by every entity list, in vtable order; each list adds its finds.
template <class Item, class List>
struct IEntityListMembers : IDispatch {
    // List is the concrete list interface, so Cloneto takes the same list type. FiltersBy with no
    // conditions returns every position from 0 to Count - 1, whatever the input list holds, and
    // SortsBy applies its keys most significant first.
    virtual HRESULT STDMETHODCALLTYPE get_Count(LONG* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Items(LONG Index, Item** Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Items(LONG Index, Item* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE Add(Item* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE Delete(LONG Index) = 0;
    virtual HRESULT STDMETHODCALLTYPE Remove(Item* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE Indexof(Item* Value, LONG* RetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE Cloneto(List* ADest, VARIANT_BOOL ADeepClone) = 0;
    virtual HRESULT STDMETHODCALLTYPE Clear() = 0;
    virtual HRESULT STDMETHODCALLTYPE New(Item** Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_FilterParamList(IFilterParamList** Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_SortParamList(ISortParamList** Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE FilterBy(IFilterParams* AParams, IIndexList* AIndexList, IIndexList** Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE FiltersBy(IFilterParamList* AParamList, IIndexList* AIndexList,
                                                IIndexList** Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE SortBy(ISortParams* AParams, IIndexList* AIndexList, IIndexList** Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE SortsBy(ISortParamList* Params, IIndexList* AIndexList, IIndexList** Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DefaultIndexList(IIndexList** Value) = 0;

protected:
    ~IEntityListMembers() = default;
};
}  // namespace tabulon

// Entity list interfaces: the shared members, then Findby<Property> per value property.
#define TABULON_KIND_BEGIN                                  \
    struct TABULON_CAT3(I, TABULON_KIND, List)              \
        : tabulon::IEntityListMembers<TABULON_CAT(I, TABULON_KIND), TABULON_CAT3(I, TABULON_KIND, List)> {
// Each value property adds Findby<Name>(A<Name>, I<Kind>** Ret), with its argument typed by the
// property's type.
#define TABULON_PROPERTY(pos, name, type, caption, size)                                                \
    virtual HRESULT STDMETHODCALLTYPE TABULON_CAT(Findby, name)(TABULON_TYPE_##type TABULON_CAT(A, name), \
                                                               TABULON_CAT(I, TABULON_KIND) * *Ret) = 0;
#define TABULON_PARENT(parent)
#define TABULON_CHILD(child, dispid)
#define TABULON_KIND_END                                   \
protected:                                                 \
    ~TABULON_CAT3(I, TABULON_KIND, List)() = default;      \
    };
#include "store/kinds/all.inc"

// One get_<Kind>List per TABULON_TOP_LIST entry, in the same order as kTopLevelKinds; the dispid
// argument is not used here.
struct ITabulonManager : IDispatch {
#define TABULON_TOP_LIST(dispid)                                 \
    virtual HRESULT STDMETHODCALLTYPE TABULON_CAT3(get_, TABULON_KIND, List)( \
        TABULON_CAT3(I, TABULON_KIND, List) * *Value) = 0;
#include "store/kinds/all.inc"

protected:
    ~ITabulonManager() = default;
};
