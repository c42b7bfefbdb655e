// The eleven entity classes, each generated from its kind's description.
#pragma once

#include "store/entities/entity.h"

namespace tabulon {

// Token pasting picks the IField accessor for a property's value type: a TABULON_PROPERTY of type
// Integer reads through get_AsInteger and writes through put_AsInteger.
#define TABULON_ACCESSOR_GET_Text &IField::get_AsString
#define TABULON_ACCESSOR_PUT_Text &IField::put_AsString
#define TABULON_ACCESSOR_GET_Integer &IField::get_AsInteger
#define TABULON_ACCESSOR_PUT_Integer &IField::put_AsInteger
#define TABULON_ACCESSOR_GET_Boolean &IField::get_AsBoolean
#define TABULON_ACCESSOR_PUT_Boolean &IField::put_AsBoolean

// Opens the class of the kind named by TABULON_KIND, which must be defined, with
// TABULON_OBJECT_TYPE, before each use. The class passes itself to TEntity with its interface,
// class ID, object type and property count, so construct() can call Derived::properties() to lay
// out fields. Self names the interface, whose members the tables in entity_tables.cpp point to.
#define TABULON_KIND_BEGIN                                                                                      \
    class TABULON_CAT(T, TABULON_KIND) final                                                                    \
        : public TEntity<TABULON_CAT(T, TABULON_KIND), TABULON_CAT(I, TABULON_KIND), ClassId::TABULON_KIND,      \
                         static_cast<TObjectType>(TABULON_OBJECT_TYPE), TABULON_CAT(property_count_, TABULON_KIND)> { \
        using Self = TABULON_CAT(I, TABULON_KIND);                                                              \
                                                                                                                \
    public:                                                                                                     \
        static std::span<const velmora::com::dispatch::Member> members();                                     \
        static std::span<const PropertyInfo<Self>> properties();

// Defines the interface's getter and setter for one value property. pos reaches the laid-out field
// directly while the layout is intact, and the key name is the fallback after that. For example,
// pos 2, name Code and type Integer give get_Code calling get_value<&IField::get_AsInteger>(2,
// key, Value). Caption and size are not used here; the field layout takes them from properties().
#define TABULON_PROPERTY(pos, name, type, caption, size)                                                       \
    HRESULT STDMETHODCALLTYPE TABULON_CAT(get_, name)(TABULON_TYPE_##type * Value) override {                  \
        static constexpr velmora::com::StaticBstr key{u"" #name};                                              \
        return get_value<TABULON_ACCESSOR_GET_##type>(pos, key.get(), Value);                                   \
    }                                                                                                           \
    HRESULT STDMETHODCALLTYPE TABULON_CAT(put_, name)(TABULON_TYPE_##type Value) override {                    \
        static constexpr velmora::com::StaticBstr key{u"" #name};                                              \
        return put_value<TABULON_ACCESSOR_PUT_##type>(pos, key.get(), Value);                                   \
    }

// The parent reference is only stored and handed out. Nothing here checks or sets it; get_ returns
// what put_ last stored, null before then. The macro ends in public access for the members that
// follow.
#define TABULON_PARENT(parent)                                                                                  \
    HRESULT STDMETHODCALLTYPE TABULON_CAT(get_, parent)(TABULON_CAT(I, parent) * *Value) override {            \
        return guarded(Value, [&] { *Value = ComPtr<TABULON_CAT(I, parent)>(parent_).detach(); });              \
    }                                                                                                           \
    HRESULT STDMETHODCALLTYPE TABULON_CAT(put_, parent)(TABULON_CAT(I, parent) * Value) override {             \
        return guarded([&] { parent_ = ComPtr<TABULON_CAT(I, parent)>(Value); });                              \
    }                                                                                                           \
                                                                                                                \
private:                                                                                                        \
    ComPtr<TABULON_CAT(I, parent)> parent_;                                                                     \
                                                                                                                \
public:

// The Child member registers itself in TEntity's children_ while the entity is constructed, in
// declaration order, so that construct() creates its list and a deep Cloneto clones it. children_
// has room for two child lists. Its getter is also the DestGetter that finds the destination's
// list of the same name. dispid is used only by the dispatch table.
#define TABULON_CHILD(child, dispid)                                                                            \
    HRESULT STDMETHODCALLTYPE TABULON_CAT3(get_, child, List)(TABULON_CAT3(I, child, List) * *Value) override { \
        return TABULON_CAT(child, List_).get(Value);                                                            \
    }                                                                                                           \
                                                                                                                \
private:                                                                                                        \
    Child<TABULON_CAT3(I, child, List), ClassId::TABULON_CAT(child, List), &Self::TABULON_CAT3(get_, child, List)> \
        TABULON_CAT(child, List_){this};                                                                        \
                                                                                                                \
public:

// Closes the class opened by TABULON_KIND_BEGIN.
#define TABULON_KIND_END \
    }                    \
    ;

#include "store/kinds/all.inc"

}  // namespace tabulon
