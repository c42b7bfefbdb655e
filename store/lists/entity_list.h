// TEntityList: what the eleven list classes share. An ordered sequence of counted entity
// references (nulls and repeats allowed), a filter and a sort parameter list kept for
// callers, and the filtered and sorted views.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "store/frame/base_auto_object.h"
#include "store/frame/creation.h"
#include "store/kinds/property_table.h"
#include "store/views/index_lists.h"
#include "store/views/value_key.h"
#include "store/views/views.h"

namespace tabulon {

// Derived is the concrete list class, Interface its COM interface, Item the entity interface,
// ItemClass the entity class whose properties() table read searches, and Id and ItemId the class
// ids of the list and of the entities that New and Cloneto create.
template <class Derived, class Interface, class Item, class ItemClass, ClassId Id, ClassId ItemId>
class TEntityList : public TBaseAutoObject<Derived, Interface, Id>, private EntityValues {
public:
    // Each list gets its own filter and sort parameter lists here, so get_FilterParamList and
    // get_SortParamList hand out the same two objects for the list's whole life.
    void construct() override {
        filters_ = create_object<IFilterParamList>(ClassId::FilterParamList);
        sorts_ = create_object<ISortParamList>(ClassId::SortParamList);
    }

    HRESULT STDMETHODCALLTYPE get_Count(LONG* Value) override {
        return this->guarded(Value, [&] { *Value = count(); });
    }
    HRESULT STDMETHODCALLTYPE get_Items(LONG Index, Item** Value) override {
        // A null entry comes back as a null pointer; an index outside 0..count-1 throws in checked
        // before anything is written.
        return this->guarded(Value, [&] { *Value = ComPtr<Item>(items_[checked(Index)]).detach(); });
    }
    HRESULT STDMETHODCALLTYPE put_Items(LONG Index, Item* Value) override {
        // Replaces the entry in place; the new reference may be null or already present elsewhere
        // in the list.
        return this->guarded([&] { items_[checked(Index)] = ComPtr<Item>(Value); });
    }
    HRESULT STDMETHODCALLTYPE Add(Item* Value) override {
        return this->guarded([&] { items_.emplace_back(Value); });
    }
    HRESULT STDMETHODCALLTYPE Delete(LONG Index) override {
        // Later entries move down one: deleting 1 from [a, b, c] leaves [a, c].
        return this->guarded([&] { items_.erase(items_.begin() + static_cast<long>(checked(Index))); });
    }
    HRESULT STDMETHODCALLTYPE Remove(Item* Value) override {
        return this->guarded([&] {
            // Only the first entry equal by pointer is removed; a value not in the list changes
            // nothing, and null matches the first null entry.
            if (LONG i = position_of(Value); i >= 0) items_.erase(items_.begin() + i);
        });
    }
    HRESULT STDMETHODCALLTYPE Indexof(Item* Value, LONG* RetVal) override {
        // With repeats this is the first position; a value not in the list gives -1.
        return this->guarded(RetVal, [&] { *RetVal = position_of(Value); });
    }
    // ADest gets new entities, clones of these, in the same order.
    HRESULT STDMETHODCALLTYPE Cloneto(Interface* ADest, VARIANT_BOOL ADeepClone) override {
        return this->guarded([&] {
            if (!ADest) throw std::invalid_argument("Cloneto 需要一个目标列表");
            // The sources are taken before ADest is emptied, so a list cloned into itself
            // ends with copies of its entities instead of losing them.
            const std::vector<ComPtr<Item>> sources = items_;
            check_call(ADest->Clear());
            for (std::size_t i = 0; i < sources.size(); ++i) {
                // Clone i is appended before its source is checked, so a null source at position i
                // throws with ADest then holding i+1 entries.
                auto clone = create_object<Item>(ItemId);
                check_call(ADest->Add(clone.get()));
                Item* source = sources[i].get();
                if (!source) throw std::runtime_error("列表在位置 " + std::to_string(i) + " 处没有实体");
                // ADeepClone is passed unchanged to each entity's own Cloneto.
                check_call(source->Cloneto(clone.get(), ADeepClone));
            }
        });
    }
    HRESULT STDMETHODCALLTYPE Clear() override {
        return this->guarded([&] { items_.clear(); });
    }
    HRESULT STDMETHODCALLTYPE New(Item** Value) override {
        return this->guarded(Value, [&] {
            auto item = create_object<Item>(ItemId);
            // The list keeps one reference and the caller gets the other through detach.
            items_.push_back(item);
            *Value = item.detach();
        });
    }
    HRESULT STDMETHODCALLTYPE get_FilterParamList(IFilterParamList** Value) override {
        return this->guarded(Value, [&] { *Value = ComPtr<IFilterParamList>(filters_).detach(); });
    }
    HRESULT STDMETHODCALLTYPE get_SortParamList(ISortParamList** Value) override {
        return this->guarded(Value, [&] { *Value = ComPtr<ISortParamList>(sorts_).detach(); });
    }
    HRESULT STDMETHODCALLTYPE FilterBy(IFilterParams* AParams, IIndexList* AIndexList, IIndexList** Value) override {
        // The views receive the list as its EntityValues base and see the entities only through
        // the count and read overrides below.
        return this->guarded(Value, [&] { *Value = filter_by(*this, AParams, AIndexList).detach(); });
    }
    HRESULT STDMETHODCALLTYPE FiltersBy(IFilterParamList* AParamList, IIndexList* AIndexList,
                                        IIndexList** Value) override {
        return this->guarded(Value, [&] { *Value = filters_by(*this, AParamList, AIndexList).detach(); });
    }
    HRESULT STDMETHODCALLTYPE SortBy(ISortParams* AParams, IIndexList* AIndexList, IIndexList** Value) override {
        return this->guarded(Value, [&] { *Value = sort_by(*this, AParams, AIndexList).detach(); });
    }
    HRESULT STDMETHODCALLTYPE SortsBy(ISortParamList* Params, IIndexList* AIndexList, IIndexList** Value) override {
        return this->guarded(Value, [&] { *Value = sorts_by(*this, Params, AIndexList).detach(); });
    }
    HRESULT STDMETHODCALLTYPE get_DefaultIndexList(IIndexList** Value) override {
        // Built anew from the current count on every call, so later changes to the list do not
        // reach an index list already handed out.
        return this->guarded(Value, [&] { *Value = make_index_list(identity_entries(count())).detach(); });
    }

protected:
    // The first entity whose property ident equals value (compared as values of the
    // property's own type), or null. Like a filter over the whole list, it reads every
    // entity in order and fails at the first one that cannot be read.
    HRESULT find_by(LONG ident, const VARIANT& value, Item** Ret) {
        return this->guarded(Ret, [&] {
            // The sought value is turned into a key once; each entity's value is read by ident and
            // keyed for the comparison.
            const ValueKey sought = make_key(velmora::com::Variant(value));
            LONG found = -1;
            for (LONG i = 0; i < count(); ++i)
                if (compare_keys(make_key(read(i, ident)), sought) == 0 && found < 0) found = i;
            // With no match, Ret is not written here.
            if (found >= 0) *Ret = ComPtr<Item>(items_[static_cast<std::size_t>(found)]).detach();
        });
    }

    // These wrap a Findby argument in a VARIANT without copying: the BSTR still belongs to the
    // caller, so the result must not be cleared.
    static VARIANT borrowed(BSTR v) {
        VARIANT r{};
        r.vt = VT_BSTR, r.bstrVal = v;
        return r;
    }
    static VARIANT borrowed(LONG v) {
        VARIANT r{};
        r.vt = VT_I4, r.lVal = v;
        return r;
    }
    static VARIANT borrowed(VARIANT_BOOL v) {
        VARIANT r{};
        // Any nonzero input becomes VARIANT_TRUE, so 1 and -1 are keyed as the same value.
        r.vt = VT_BOOL, r.boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
        return r;
    }

private:
    LONG count() const override { return static_cast<LONG>(items_.size()); }

    // An ident no property has leaves last_property_ null and the result empty, but
    // entity(position) still runs, so a null entry fails even then.
    velmora::com::Variant read(LONG position, LONG ident) const override {
        // Views read one ident for many positions in a row: remember its property.
        if (ident != last_ident_) {
            last_property_ = find_property(ItemClass::properties(), ident);
            last_ident_ = ident;
        }
        Item* e = entity(position);
        velmora::com::Variant v;
        if (last_property_) check_call(last_property_->read(e, &v));
        return v;
    }

    // Null entries, allowed by Add and put_Items, fail here at the first read that reaches them.
    Item* entity(LONG position) const {
        Item* e = items_[static_cast<std::size_t>(position)].get();
        if (!e) throw std::runtime_error("列表在位置 " + std::to_string(position) + " 处没有实体");
        return e;
    }

    // For count 3, indexes 0..2 pass and 3 or -1 throw.
    std::size_t checked(LONG index) const {
        if (index < 0 || index >= count())
            throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
        return static_cast<std::size_t>(index);
    }

    LONG position_of(Item* value) const {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i].get() == value) return static_cast<LONG>(i);
        return -1;
    }

    std::vector<ComPtr<Item>> items_;
    ComPtr<IFilterParamList> filters_;
    ComPtr<ISortParamList> sorts_;
    // mutable because read is const; both start on ident 0, so the cache matches its ident from
    // the first call.
    mutable LONG last_ident_ = 0;
    mutable const PropertyInfo<Item>* last_property_ = find_property(ItemClass::properties(), 0);
};

}  // namespace tabulon
