// TEntity: what the eleven entity classes share. An entity keeps every value in its own
// field collection (one field per value property, in table order), may hold a parent
// reference set by callers, and owns up to two child lists created with it.
#pragma once

#include <array>
#include <span>
#include <stdexcept>
#include <string>

#include "platform/com/ansi_text.h"
#include "platform/com/bstr.h"
#include "store/frame/base_auto_object.h"
#include "store/entities/field_layout.h"
#include "store/fields/field.h"
#include "store/frame/creation.h"
#include "store/kinds/property_table.h"

namespace tabulon {

using velmora::com::ComPtr;

template <class Derived, class Interface, ClassId Id, TObjectType Type, int PropertyCount>
class TEntity : public TBaseAutoObject<Derived, Interface, Id> {
public:
    ~TEntity() override {
        if (layout_intact_) own_fields_->forget_layout_flag();
    }

    // Fields and their collection come through the class-creation service; when both are
    // this library's own, they are laid out directly and share the kind's name index.
    void construct() override {
        static const FieldLayout<Interface> layout(Derived::properties());
        fields_ = create_object<IFields>(ClassId::Fields);
        TFields* own = velmora::com::server::implementation_of<TFields>(fields_.get());
        std::vector<ComPtr<IField>> made;
        made.reserve(layout.rows.size());
        for (const auto& row : layout.rows) {
            auto field = create_object<IField>(ClassId::Field);
            if (TField* f = velmora::com::server::implementation_of<TField>(field.get())) {
                f->lay_out(row.name, row.type, row.property->size, row.caption);
            } else {
                own = nullptr;
                check_call(field->put_FieldName(row.property->name));
                check_call(field->put_FieldType(row.type));
                check_call(field->put_DataSize(row.property->size));
                check_call(field->put_DisplayName(row.property->caption));
            }
            made.push_back(std::move(field));
        }
        if (own) {
            bool all_own = true;
            for (std::size_t i = 0; i < made.size() && i < direct_.size(); ++i) {
                direct_[i] = velmora::com::server::implementation_of<TField>(made[i].get());
                all_own = all_own && direct_[i];
            }
            own->adopt(std::move(made), layout.index, all_own ? &layout_intact_ : nullptr);
            own_fields_ = own;
            layout_intact_ = all_own;
        } else
            for (const auto& field : made) check_call(fields_->Add(field.get()));
        for (int i = 0; i < child_count_; ++i) children_[i]->create();
    }

    HRESULT STDMETHODCALLTYPE get_Fields(IFields** Value) override {
        return this->guarded(Value, [&] { *Value = ComPtr<IFields>(fields_).detach(); });
    }
    HRESULT STDMETHODCALLTYPE get_ObjectType(LONG* Value) override {
        return this->guarded(Value, [&] { *Value = Type; });
    }

    // Copies every value whose field has a counterpart of the same type in ADest, then,
    // for a deep clone, refills ADest's child lists with clones of this entity's children.
    HRESULT STDMETHODCALLTYPE Cloneto(Interface* ADest, VARIANT_BOOL ADeepClone) override {
        return this->guarded([&] {
            if (!ADest) throw std::invalid_argument("Cloneto 需要一个目标实体");
            ComPtr<IFields> dest;
            check_call(ADest->get_Fields(dest.out()));
            if (!dest) throw std::runtime_error("目标实体没有字段集合");
            LONG count = 0;
            check_call(dest->get_Count(&count));
            for (LONG i = 0; i < count; ++i) {
                ComPtr<IField> target;
                check_call(dest->get_Fields(i, target.out()));
                if (!target) throw std::runtime_error("目标实体在位置 " + std::to_string(i) + " 处没有字段");
                copy_value_into(target.get());
            }
            if (ADeepClone)
                for (int i = 0; i < child_count_; ++i) children_[i]->clone_into(ADest, ADeepClone);
        });
    }

protected:
    static constexpr TObjectType object_type = Type;

    // A property reads and writes the field its name finds in the collection; while the
    // collection keeps the layout it was made with, that is the field laid out at pos.
    template <auto Accessor, class T>
    HRESULT get_value(int pos, BSTR name, T* Value) {
        return this->guarded(Value, [&] { call<Accessor>(pos, name, Value); });
    }
    template <auto Accessor, class T>
    HRESULT put_value(int pos, BSTR name, T Value) {
        return this->guarded([&] { call<Accessor>(pos, name, Value); });
    }

    // A child list: created with the entity, handed out as it is, cloned into the
    // destination's list of the same property.
    class ChildSlot {
    public:
        virtual void create() = 0;
        virtual void clone_into(Interface* dest, VARIANT_BOOL deep) = 0;

    protected:
        ~ChildSlot() = default;
    };

    template <class List, ClassId ListId, auto DestGetter>
    class Child final : public ChildSlot {
    public:
        explicit Child(TEntity* owner) { owner->children_[owner->child_count_++] = this; }
        void create() override { list_ = create_object<List>(ListId); }
        void clone_into(Interface* dest, VARIANT_BOOL deep) override {
            ComPtr<List> target;
            check_call((dest->*DestGetter)(target.out()));
            if (!target) throw std::runtime_error("目标实体没有子列表");
            check_call(list_->Cloneto(target.get(), deep));
        }
        HRESULT get(List** Value) {
            return TEntity::guarded(Value, [&] { *Value = ComPtr<List>(list_).detach(); });
        }

    private:
        ComPtr<List> list_;
    };

private:
    template <auto Accessor, class Arg>
    void call(int pos, BSTR name, Arg value) {
        if (layout_intact_)
            check_call((static_cast<IField*>(direct_[static_cast<std::size_t>(pos)])->*Accessor)(value));
        else
            check_call((field(name).get()->*Accessor)(value));
    }

    ComPtr<IField> field(BSTR name) {
        ComPtr<IField> f;
        check_call(fields_->FieldbyName(name, f.out()));
        if (!f)
            throw std::runtime_error("实体没有字段 " +
                                     velmora::com::to_utf8(velmora::com::bstr_view(name)));
        return f;
    }

    // Copies this entity's value of the same name into target when both types agree.
    void copy_value_into(IField* target) {
        velmora::com::Bstr name;
        check_call(target->get_FieldName(name.out()));
        ComPtr<IField> source;
        check_call(fields_->FieldbyName(name.get(), source.out()));
        if (!source) return;
        TFieldType source_type = ftUnknown, target_type = ftUnknown;
        check_call(source->get_FieldType(&source_type));
        check_call(target->get_FieldType(&target_type));
        if (source_type != target_type) return;
        switch (source_type) {
            case ftInteger: return copy<&IField::get_AsInteger, &IField::put_AsInteger, LONG>(source.get(), target);
            case ftString: {
                velmora::com::Bstr text;
                check_call(source->get_AsString(text.out()));
                check_call(target->put_AsString(text.get()));
                return;
            }
            case ftFloat: return copy<&IField::get_AsFloat, &IField::put_AsFloat, double>(source.get(), target);
            case ftDatetime: return copy<&IField::get_AsDatetime, &IField::put_AsDatetime, DATE>(source.get(), target);
            case ftBoolean:
                return copy<&IField::get_AsBoolean, &IField::put_AsBoolean, VARIANT_BOOL>(source.get(), target);
            case ftVariant: {
                velmora::com::Variant v;
                check_call(source->get_AsVariant(&v));
                check_call(target->put_AsVariant(v));
                return;
            }
            default: return;
        }
    }

    template <auto Get, auto Put, class T>
    static void copy(IField* source, IField* target) {
        T value{};
        check_call((source->*Get)(&value));
        check_call((target->*Put)(value));
    }

    ComPtr<IFields> fields_;
    std::array<ChildSlot*, 2> children_{};
    int child_count_ = 0;
    // The fields as laid out, while the collection (this library's own) has not changed since;
    // the collection clears layout_intact_ when it changes.
    bool layout_intact_ = false;
    TFields* own_fields_ = nullptr;
    std::array<TField*, PropertyCount> direct_{};
};

}  // namespace tabulon
