// Entities: their field layout, properties as views of their fields, parents and Cloneto.
#include <string>
#include <vector>

#include "tests/store/entity_client.h"
#include "tests/store/late_binding.h"

namespace velmora::testing {
namespace {

using EntityTest = TabulonTest;

ComPtr<IFields> fields_of(auto* entity) {
    ComPtr<IFields> fields;
    EXPECT_EQ(entity->get_Fields(fields.out()), S_OK);
    return fields;
}

ComPtr<IField> field(auto* entity, const std::u16string& name) {
    ComPtr<IField> f;
    // FieldbyName succeeds with a null result when no field has the name, so callers can test for
    // absence.
    EXPECT_EQ(fields_of(entity)->FieldbyName(Bstr(name).get(), f.out()), S_OK);
    return f;
}

std::vector<ComPtr<IField>> all_fields(IFields* fields) {
    // The vector is sized from Count first, and then each position is filled by index.
    std::vector<ComPtr<IField>> r(static_cast<std::size_t>(value_of(fields, &IFields::get_Count)));
    for (std::size_t i = 0; i < r.size(); ++i)
        EXPECT_EQ(fields->get_Fields(static_cast<LONG>(i), r[i].out()), S_OK);
    return r;
}

// Every value of an entity as text, in field order.
std::vector<std::u16string> values(auto* entity) {
    std::vector<std::u16string> r;
    // Values come out in field order, so two entities of the same layout compare position by
    // position.
    for (const auto& f : all_fields(fields_of(entity).get())) r.push_back(as_string(f.get()));
    return r;
}

// Gives every field of an entity a value of its type that depends on seed.
void fill(auto* entity, int seed) {
    // i is raised before each field, so the first field gets seed + 1. With seed 0 an object's
    // first field, SysObjectID, reads "v1". Integers get i, and booleans are true for odd i.
    int i = seed;
    for (const auto& f : all_fields(fields_of(entity).get())) {
        ++i;
        switch (value_of(f.get(), &IField::get_FieldType)) {
            case ftString: f->put_AsString(Bstr(u"v" + velmora::com::from_utf8(std::to_string(i))).get()); break;
            case ftInteger: f->put_AsInteger(i); break;
            case ftBoolean: f->put_AsBoolean(i % 2 ? VARIANT_TRUE : VARIANT_FALSE); break;
            // Only string, integer and boolean fields are expected on a fresh entity, and any
            // other type fails the test.
            default: ADD_FAILURE() << "unexpected field type";
        }
    }
}

template <class I>
void expect_new_entity(const CLSID& clsid, LONG object_type, LONG field_count) {
    SCOPED_TRACE(object_type);
    auto entity = make<I>(clsid);
    ASSERT_TRUE(entity);
    EXPECT_EQ(value_of(entity.get(), &I::get_ObjectType), object_type);
    auto fields = fields_of(entity.get());
    // Fetching the fields twice gives the same collection object.
    EXPECT_EQ(fields, fields_of(entity.get()));
    auto all = all_fields(fields.get());
    ASSERT_EQ(all.size(), static_cast<std::size_t>(field_count));
    for (const auto& f : all) {
        SCOPED_TRACE(velmora::com::to_utf8(field_name(f.get())));
        TFieldType type = value_of(f.get(), &IField::get_FieldType);
        // A fresh integer or boolean field reads as "0" through as_string.
        EXPECT_EQ(as_string(f.get()), type == ftString ? u"" : u"0");  // empty, 0 or false
    }
}

TEST_F(EntityTest, EveryKindStartsEmptyWithItsObjectTypeAndOneFieldPerProperty) {
    expect_new_entity<ISysForeign>(tabulon::CLSID_SysForeign, 0, 24);
    expect_new_entity<ISysMapRule>(tabulon::CLSID_SysMapRule, 1, 14);
    expect_new_entity<ISysModel>(tabulon::CLSID_SysModel, 2, 4);
    expect_new_entity<ISysObject>(tabulon::CLSID_SysObject, 3, 27);
    expect_new_entity<ISysProperty>(tabulon::CLSID_SysProperty, 4, 9);
    expect_new_entity<ISysPropertyMap>(tabulon::CLSID_SysPropertyMap, 5, 4);
    expect_new_entity<ISysPropertyType>(tabulon::CLSID_SysPropertyType, 6, 5);
    expect_new_entity<ISysStrategy>(tabulon::CLSID_SysStrategy, 7, 6);
    expect_new_entity<ISysStrategyGrp>(tabulon::CLSID_SysStrategyGrp, 8, 4);
    expect_new_entity<ISysTemplate>(tabulon::CLSID_SysTemplate, 9, 6);
    expect_new_entity<ISysTypeDef>(tabulon::CLSID_SysTypeDef, 10, 5);
}

TEST_F(EntityTest, NewObjectHasNoParentAndKeepsOneEmptyChildList) {
    auto object = make<ISysObject>(tabulon::CLSID_SysObject);
    EXPECT_EQ(text(object.get(), &ISysObject::get_SysObjectID), u"");
    EXPECT_EQ(value_of(object.get(), &ISysObject::get_Diagram_Left), 0);
    EXPECT_EQ(value_of(object.get(), &ISysObject::get_Diagram_Font_Style_fsBold), VARIANT_FALSE);
    // The out pointer starts as a non-null placeholder, so the nullptr check proves the getter
    // wrote it.
    ISysModel* model = reinterpret_cast<ISysModel*>(0x1);
    ASSERT_EQ(object->get_SysModel(&model), S_OK);
    EXPECT_EQ(model, nullptr);
    ComPtr<ISysPropertyList> properties, again;
    ASSERT_EQ(object->get_SysPropertyList(properties.out()), S_OK);
    ASSERT_EQ(object->get_SysPropertyList(again.out()), S_OK);
    // The child list is one object that is kept, not rebuilt on each call.
    EXPECT_EQ(properties, again);
    EXPECT_EQ(value_of(properties.get(), &ISysPropertyList::get_Count), 0);

    auto owner = make<ISysModel>(tabulon::CLSID_SysModel);
    ComPtr<ISysForeignList> foreigns;
    ComPtr<ISysObjectList> objects;
    ASSERT_EQ(owner->get_SysForeignList(foreigns.out()), S_OK);
    ASSERT_EQ(owner->get_SysObjectList(objects.out()), S_OK);
    // The two child lists are compared as void* because their interface types differ. The check
    // shows they are distinct objects.
    EXPECT_NE(static_cast<void*>(foreigns.get()), static_cast<void*>(objects.get()));
}

TEST_F(EntityTest, ForeignKeyFieldsFollowThePropertyTable) {
    const struct {
        const char16_t* name;
        TFieldType type;
        LONG size;
        // A null caption means the display name is expected to equal the field name.
        const char16_t* caption;  // null: the name
    } expected[] = {
        {u"SysForeignID", ftString, 4, nullptr},
        {u"SysModelID", ftString, 4, nullptr},
        {u"ForeignObject", ftString, 4, u"子对象"},
        {u"ForeignKey", ftString, 4, u"子键"},
        {u"PrimaryObject", ftString, 4, u"父对象"},
        {u"PrimaryKey", ftString, 4, u"父键"},
        {u"Diagram_Brush_Color", ftInteger, 4, nullptr},
        {u"Diagram_Brush_Style", ftInteger, 4, nullptr},
        {u"Diagram_Pen_Color", ftInteger, 4, nullptr},
        {u"Diagram_Pen_Mode", ftInteger, 4, nullptr},
        {u"Diagram_Pen_Style", ftInteger, 4, nullptr},
        {u"Diagram_Pen_Width", ftInteger, 4, nullptr},
        {u"Diagram_Font_CharSet", ftInteger, 4, nullptr},
        {u"Diagram_Font_Color", ftInteger, 4, nullptr},
        {u"Diagram_Font_Height", ftInteger, 4, nullptr},
        {u"Diagram_Font_Name", ftString, 4, nullptr},
        {u"Diagram_Font_Pitch", ftInteger, 4, nullptr},
        {u"Diagram_Font_Size", ftInteger, 4, nullptr},
        {u"Diagram_Font_Style_fsBold", ftBoolean, 2, nullptr},
        {u"Diagram_Font_Style_fsItalic", ftBoolean, 2, nullptr},
        {u"Diagram_Font_Style_fsUnderline", ftBoolean, 2, nullptr},
        {u"Diagram_Font_Style_fsStrikeOut", ftBoolean, 2, nullptr},
        {u"IsLookup", ftBoolean, 2, u"数据字典"},
        {u"LookupName", ftString, 40, u"列表显示名"},
    };
    auto foreign = make<ISysForeign>(tabulon::CLSID_SysForeign);
    auto all = all_fields(fields_of(foreign.get()).get());
    ASSERT_EQ(all.size(), std::size(expected));
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        IField* f = all[i].get();
        EXPECT_EQ(field_name(f), expected[i].name);
        EXPECT_EQ(value_of(f, &IField::get_FieldType), expected[i].type);
        EXPECT_EQ(value_of(f, &IField::get_DataSize), expected[i].size);
        // Fields with a caption show that caption, and the rest show their own name.
        EXPECT_EQ(text(f, &IField::get_DisplayName), expected[i].caption ? expected[i].caption : expected[i].name);
    }

    auto text_field = field(make<ISysTemplate>(tabulon::CLSID_SysTemplate).get(), u"Template");
    ASSERT_TRUE(text_field);
    // The Template text field has data size 0, where the other text fields shown above have 4 or
    // 40.
    EXPECT_EQ(value_of(text_field.get(), &IField::get_DataSize), 0);
    EXPECT_EQ(text(text_field.get(), &IField::get_DisplayName), u"模板");
}

TEST_F(EntityTest, PropertiesAreTheirFieldsValues) {
    auto object = make<ISysObject>(tabulon::CLSID_SysObject);
    auto name = field(object.get(), u"ObjectName");
    auto left = field(object.get(), u"Diagram_Left");
    auto bold = field(object.get(), u"Diagram_Font_Style_fsBold");
    ASSERT_TRUE(name && left && bold);

    write(object.get(), &ISysObject::put_ObjectName, u"订单");
    ASSERT_EQ(object->put_Diagram_Left(-5), S_OK);
    ASSERT_EQ(object->put_Diagram_Font_Style_fsBold(VARIANT_TRUE), S_OK);
    // Writes through a property show in the field, and the writes to the fields below show in the
    // property, so the two are one value.
    EXPECT_EQ(as_string(name.get()), u"订单");
    EXPECT_EQ(value_of(left.get(), &IField::get_AsInteger), -5);
    EXPECT_EQ(value_of(bold.get(), &IField::get_AsBoolean), VARIANT_TRUE);

    name->put_AsString(Bstr(u"Order").get());
    left->put_AsInteger(7);
    bold->put_AsBoolean(VARIANT_FALSE);
    EXPECT_EQ(text(object.get(), &ISysObject::get_ObjectName), u"Order");
    EXPECT_EQ(value_of(object.get(), &ISysObject::get_Diagram_Left), 7);
    EXPECT_EQ(value_of(object.get(), &ISysObject::get_Diagram_Font_Style_fsBold), VARIANT_FALSE);
}

TEST_F(EntityTest, PropertyWhoseFieldWasTakenOutFails) {
    const struct {
        const char* how;
        void (*take_out)(IFields*, IField*);
    } ways[] = {
        {"Remove", [](IFields* fields, IField* f) { EXPECT_EQ(fields->Remove(f), S_OK); }},
        {"Delete", [](IFields* fields, IField* f) {
             // The Delete path finds the field's position first, then removes it by index.
             LONG i = -1;
             EXPECT_EQ(fields->Indexof(f, &i), S_OK);
             EXPECT_EQ(fields->Delete(i), S_OK);
         }},
    };
    auto neighbour = make<ISysObject>(tabulon::CLSID_SysObject);
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        auto object = make<ISysObject>(tabulon::CLSID_SysObject);
        write(object.get(), &ISysObject::put_ObjectName, u"kept");
        way.take_out(fields_of(object.get()).get(), field(object.get(), u"ObjectName").get());

        // got starts at a local buffer that is not a BSTR. Expecting nullptr afterwards proves the
        // failing getter overwrote it.
        OLECHAR stale[] = u"stale";
        BSTR got = stale;
        EXPECT_EQ(object->get_ObjectName(&got), E_UNEXPECTED);
        EXPECT_EQ(got, nullptr);
        Failure failure = last_failure();
        EXPECT_FALSE(failure.description.empty());
        EXPECT_EQ(failure.source, u"Tabulon.SysObject");
        EXPECT_EQ(failure.iid, velmora::com::iid_of<ISysObject>);
        // Writing the property fails too, so no new field is made for it.
        EXPECT_EQ(object->put_ObjectName(Bstr(u"x").get()), E_UNEXPECTED);
        last_failure();
        // The other properties still work.
        write(object.get(), &ISysObject::put_DisplayName, u"shown");
        EXPECT_EQ(text(object.get(), &ISysObject::get_DisplayName), u"shown");
        // Entities of the same kind, made before and after, keep their own fields.
        for (auto& other : {neighbour, make<ISysObject>(tabulon::CLSID_SysObject)}) {
            write(other.get(), &ISysObject::put_ObjectName, u"own");
            EXPECT_EQ(text(other.get(), &ISysObject::get_ObjectName), u"own");
        }
    }
}

TEST_F(EntityTest, FieldCollectionOutlivingItsEntityCanStillChange) {
    ComPtr<IFields> fields;
    {
        auto object = make<ISysObject>(tabulon::CLSID_SysObject);
        fields = fields_of(object.get());
    }
    // The collection stays usable after its entity is gone.
    EXPECT_EQ(fields->Delete(0), S_OK);
    LONG n = 0;
    fields->get_Count(&n);
    // An object has 27 fields, so deleting one leaves 26.
    EXPECT_EQ(n, 26);
}

TEST_F(EntityTest, FieldAddedToOneEntityIsOnlyFoundThere) {
    auto object = make<ISysObject>(tabulon::CLSID_SysObject);
    auto neighbour = make<ISysObject>(tabulon::CLSID_SysObject);
    auto extra = make<IField>(tabulon::CLSID_Field);
    ASSERT_EQ(extra->put_FieldName(Bstr(u"Extra").get()), S_OK);
    ASSERT_EQ(extra->put_FieldType(ftString), S_OK);
    ASSERT_EQ(fields_of(object.get())->Add(extra.get()), S_OK);
    EXPECT_EQ(field(object.get(), u"Extra").get(), extra.get());
    // The added field does not appear in other entities of the kind, whether made before or after.
    EXPECT_EQ(field(neighbour.get(), u"Extra"), nullptr);
    EXPECT_EQ(field(make<ISysObject>(tabulon::CLSID_SysObject).get(), u"Extra"), nullptr);
}

TEST_F(EntityTest, ParentIsKeptAsGivenUntilReplaced) {
    auto model = make<ISysModel>(tabulon::CLSID_SysModel);
    auto other = make<ISysModel>(tabulon::CLSID_SysModel);
    auto object = make<ISysObject>(tabulon::CLSID_SysObject);
    // Each value, null included, is read back exactly as put.
    for (ISysModel* parent : {model.get(), other.get(), static_cast<ISysModel*>(nullptr)}) {
        ASSERT_EQ(object->put_SysModel(parent), S_OK);
        ComPtr<ISysModel> got;
        ASSERT_EQ(object->get_SysModel(got.out()), S_OK);
        EXPECT_EQ(got.get(), parent);
    }
    // The library keeps no consistency between the reference and the identifiers.
    write(model.get(), &ISysModel::put_SysModelID, u"{M}");
    ASSERT_EQ(object->put_SysModel(model.get()), S_OK);
    // Setting the parent does not copy the model's identifier into the object's SysModelID.
    EXPECT_EQ(text(object.get(), &ISysObject::get_SysModelID), u"");
    ComPtr<ISysObjectList> children;
    model->get_SysObjectList(children.out());
    // Setting the parent does not add the object to the model's object list either.
    EXPECT_EQ(value_of(children.get(), &ISysObjectList::get_Count), 0);
}

TEST_F(EntityTest, ShallowCloneCopiesEveryValueAndNothingElse) {
    auto source = make<ISysObject>(tabulon::CLSID_SysObject);
    // Seed 0 gives the source values starting at v1.
    fill(source.get(), 0);
    ComPtr<ISysPropertyList> source_properties;
    source->get_SysPropertyList(source_properties.out());
    for (int i = 0; i < 3; ++i) {
        ComPtr<ISysProperty> p;
        source_properties->New(p.out());
        fill(p.get(), 10 * i);
    }
    const auto source_values = values(source.get());

    auto dest = make<ISysObject>(tabulon::CLSID_SysObject);
    // The destination gets different values (seed 100), a parent and one property. The checks
    // below can then show which of these the clone replaces.
    fill(dest.get(), 100);
    auto dest_model = make<ISysModel>(tabulon::CLSID_SysModel);
    dest->put_SysModel(dest_model.get());
    ComPtr<ISysPropertyList> dest_properties;
    dest->get_SysPropertyList(dest_properties.out());
    ComPtr<ISysProperty> kept;
    dest_properties->New(kept.out());

    ASSERT_EQ(source->Cloneto(dest.get(), VARIANT_FALSE), S_OK);
    // Every field value is copied, including the identifier, so the clone and the source share an
    // ID.
    EXPECT_EQ(values(dest.get()), source_values);  // the identifier too
    EXPECT_EQ(text(dest.get(), &ISysObject::get_SysObjectID), u"v1");
    ComPtr<ISysPropertyList> after;
    dest->get_SysPropertyList(after.out());
    EXPECT_EQ(after, dest_properties);
    ASSERT_EQ(value_of(after.get(), &ISysPropertyList::get_Count), 1);
    // A shallow clone keeps the destination's own property list object and its single property.
    EXPECT_EQ(at(after.get(), 0), kept);
    ComPtr<ISysModel> parent;
    dest->get_SysModel(parent.out());
    // The destination's parent is kept, not taken from the source (which has none).
    EXPECT_EQ(parent, dest_model);
    EXPECT_EQ(value_of(dest.get(), &ISysObject::get_ObjectType), dot_SysObject);
    // The source's values and its three properties are unchanged.
    EXPECT_EQ(values(source.get()), source_values);
    EXPECT_EQ(value_of(source_properties.get(), &ISysPropertyList::get_Count), 3);
}

TEST_F(EntityTest, DeepCloneOfAnObjectGivesNewPropertiesWithoutParent) {
    auto source = make<ISysObject>(tabulon::CLSID_SysObject);
    ComPtr<ISysPropertyList> source_properties;
    source->get_SysPropertyList(source_properties.out());
    for (int i = 0; i < 3; ++i) {
        ComPtr<ISysProperty> p;
        source_properties->New(p.out());
        fill(p.get(), 10 * i);
        p->put_SysObject(source.get());  // a parent on the source side is not carried over
    }
    auto dest = make<ISysObject>(tabulon::CLSID_SysObject);
    ComPtr<ISysPropertyList> dest_properties;
    dest->get_SysPropertyList(dest_properties.out());
    ComPtr<ISysProperty> old;
    dest_properties->New(old.out());

    ASSERT_EQ(source->Cloneto(dest.get(), VARIANT_TRUE), S_OK);
    // The destination's existing property is replaced, leaving exactly the three clones.
    ASSERT_EQ(value_of(dest_properties.get(), &ISysPropertyList::get_Count), 3);
    for (LONG i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto original = at(source_properties.get(), i), clone = at(dest_properties.get(), i);
        EXPECT_NE(clone, original);
        EXPECT_NE(clone, old);
        EXPECT_EQ(values(clone.get()), values(original.get()));
        ComPtr<ISysObject> parent;
        ASSERT_EQ(clone->get_SysObject(parent.out()), S_OK);
        // Although each source property had the source as parent, the clones have none.
        EXPECT_FALSE(parent);
    }
    for (LONG i = 0; i < 3; ++i) at(source_properties.get(), i)->put_SysObject(nullptr);
}

// Compares two models value by value, down the whole tree, and checks that the second one
// holds only its own entities.
// Each entity of the clone list is a new entity with the source entity's values, in the
// same order; check_child compares what lies below each pair.
template <class List, class Check>
void expect_cloned_list(List* source, List* clone, const Check& check_child) {
    LONG n = value_of(source, &List::get_Count);
    // ASSERT here returns only from this helper, so a count mismatch skips the pairwise checks for
    // this list alone.
    ASSERT_EQ(value_of(clone, &List::get_Count), n);
    for (LONG i = 0; i < n; ++i) {
        auto a = at(source, i), b = at(clone, i);
        // The clone is a new entity, never the source entity itself.
        EXPECT_NE(a, b);
        EXPECT_EQ(values(b.get()), values(a.get()));
        check_child(a.get(), b.get());
    }
}

template <class Entity, class List>
void expect_cloned_children(Entity* source, Entity* clone, HRESULT (Entity::*get_list)(List**), const auto& check_child) {
    ComPtr<List> a, b;
    (source->*get_list)(a.out());
    (clone->*get_list)(b.out());
    expect_cloned_list(a.get(), b.get(), check_child);
}

// Clones carry no parent.
template <class Entity, class Parent>
void expect_no_parent(Entity* entity, HRESULT (Entity::*get_parent)(Parent**)) {
    ComPtr<Parent> parent;
    (entity->*get_parent)(parent.out());
    EXPECT_FALSE(parent);
}

void expect_same_model(ISysModel* source, ISysModel* clone) {
    EXPECT_EQ(values(clone), values(source));
    // Foreign keys are compared one level deep, and objects two levels deep with their properties.
    // Every cloned entity must have a null parent.
    expect_cloned_children(source, clone, &ISysModel::get_SysForeignList, [](ISysForeign*, ISysForeign* b) {
        expect_no_parent(b, &ISysForeign::get_SysModel);
    });
    expect_cloned_children(source, clone, &ISysModel::get_SysObjectList, [](ISysObject* a, ISysObject* b) {
        expect_no_parent(b, &ISysObject::get_SysModel);
        expect_cloned_children(a, b, &ISysObject::get_SysPropertyList, [](ISysProperty*, ISysProperty* q) {
            expect_no_parent(q, &ISysProperty::get_SysObject);
        });
    });
}

// A model with two foreign keys and two objects of two properties each.
ComPtr<ISysModel> sample_model() {
    // The seeds are model 0, foreign keys 0 and 100, objects 50 and 150, and properties 0, 10, 100
    // and 110. Entities of the same kind therefore all differ.
    auto model = make<ISysModel>(tabulon::CLSID_SysModel);
    fill(model.get(), 0);
    ComPtr<ISysForeignList> foreigns;
    ComPtr<ISysObjectList> objects;
    model->get_SysForeignList(foreigns.out());
    model->get_SysObjectList(objects.out());
    for (int i = 0; i < 2; ++i) {
        ComPtr<ISysForeign> f;
        foreigns->New(f.out());
        fill(f.get(), 100 * i);
        ComPtr<ISysObject> o;
        objects->New(o.out());
        fill(o.get(), 100 * i + 50);
        ComPtr<ISysPropertyList> properties;
        o->get_SysPropertyList(properties.out());
        for (int j = 0; j < 2; ++j) {
            ComPtr<ISysProperty> p;
            properties->New(p.out());
            fill(p.get(), 100 * i + 10 * j);
        }
    }
    return model;
}

TEST_F(EntityTest, DeepCloneOfAModelCopiesTheWholeTree) {
    auto source = sample_model();
    auto dest = sample_model();
    // dest starts with different top values and, after the extra New, three objects. The deep
    // clone must leave exactly the source's two.
    fill(dest.get(), 7);
    ComPtr<ISysObjectList> dest_objects;
    dest->get_SysObjectList(dest_objects.out());
    dest_objects->New(ComPtr<ISysObject>().out());  // three objects before, two after

    ASSERT_EQ(source->Cloneto(dest.get(), VARIANT_TRUE), S_OK);
    expect_same_model(source.get(), dest.get());
}

TEST_F(EntityTest, DeepCloneFillsTheForeignKeysBeforeTheObjects) {
    // A null entry makes the clone of its list fail; what was cloned before it stays.
    auto source = sample_model();
    ComPtr<ISysForeignList> source_foreigns;
    ComPtr<ISysObjectList> source_objects;
    source->get_SysForeignList(source_foreigns.out());
    source->get_SysObjectList(source_objects.out());

    // The source now has objects 0, 1 and a null at 2.
    ASSERT_EQ(source_objects->Add(nullptr), S_OK);
    auto dest = make<ISysModel>(tabulon::CLSID_SysModel);
    // The clone fails at the null object, after the values, both foreign keys and the first two
    // objects are already copied.
    EXPECT_EQ(source->Cloneto(dest.get(), VARIANT_TRUE), E_UNEXPECTED);
    last_failure();
    ASSERT_EQ(source_objects->Delete(2), S_OK);
    ComPtr<ISysObjectList> dest_objects;
    dest->get_SysObjectList(dest_objects.out());
    // Once the null entry and its empty counterpart are removed, the partial result matches the
    // source completely.
    ASSERT_EQ(dest_objects->Delete(2), S_OK);  // the new entity made for the null entry
    expect_same_model(source.get(), dest.get());

    // Now the first foreign key is null, so the clone fails at the start of the foreign key list.
    ASSERT_EQ(source_foreigns->put_Items(0, nullptr), S_OK);
    auto other = make<ISysModel>(tabulon::CLSID_SysModel);
    ComPtr<ISysObjectList> other_objects;
    other->get_SysObjectList(other_objects.out());
    ComPtr<ISysObject> untouched;
    other_objects->New(untouched.out());
    EXPECT_EQ(source->Cloneto(other.get(), VARIANT_TRUE), E_UNEXPECTED);
    last_failure();
    // The top values were copied before the failure.
    EXPECT_EQ(values(other.get()), values(source.get()));
    ASSERT_EQ(value_of(other_objects.get(), &ISysObjectList::get_Count), 1);
    // The object list still holds only its old entity, which shows the foreign keys are cloned
    // before the objects.
    EXPECT_EQ(at(other_objects.get(), 0), untouched);
}

TEST_F(EntityTest, FailedCreationStopsADeepCloneWithItsOwnStatus) {
    auto source = sample_model();
    auto dest = make<ISysModel>(tabulon::CLSID_SysModel);
    {
        // Hiding the property class makes the first property creation fail. The scope ends before
        // the checks, so the class is registered again.
        HiddenClass hidden(*registry_, tabulon::CLSID_SysProperty);
        // The creation status is passed back unchanged, with error info naming the model.
        EXPECT_EQ(source->Cloneto(dest.get(), VARIANT_TRUE), REGDB_E_CLASSNOTREG);
        Failure failure = last_failure();
        EXPECT_EQ(failure.source, u"Tabulon.SysModel");
        EXPECT_EQ(failure.iid, velmora::com::iid_of<ISysModel>);
    }
    // The values, the foreign keys and the first object were copied before the first property.
    EXPECT_EQ(values(dest.get()), values(source.get()));
    ComPtr<ISysForeignList> foreigns;
    ComPtr<ISysObjectList> objects, source_objects;
    dest->get_SysForeignList(foreigns.out());
    dest->get_SysObjectList(objects.out());
    source->get_SysObjectList(source_objects.out());
    EXPECT_EQ(value_of(foreigns.get(), &ISysForeignList::get_Count), 2);
    ASSERT_EQ(value_of(objects.get(), &ISysObjectList::get_Count), 1);
    EXPECT_EQ(values(at(objects.get(), 0).get()), values(at(source_objects.get(), 0).get()));
    ComPtr<ISysPropertyList> properties;
    at(objects.get(), 0)->get_SysPropertyList(properties.out());
    // The first object was created but got no properties, and the clone stopped before the second
    // object.
    EXPECT_EQ(value_of(properties.get(), &ISysPropertyList::get_Count), 0);
}

TEST_F(EntityTest, CloneWithoutDestinationFailsAndChangesNothing) {
    auto source = sample_model();
    const auto before = values(source.get());
    EXPECT_EQ(source->Cloneto(nullptr, VARIANT_TRUE), E_UNEXPECTED);
    Failure failure = last_failure();
    EXPECT_EQ(failure.source, u"Tabulon.SysModel");
    EXPECT_EQ(failure.iid, velmora::com::iid_of<ISysModel>);
    EXPECT_EQ(values(source.get()), before);
    auto copy = sample_model();
    // sample_model gives the same values on every call, so matching a fresh copy shows the tree
    // below the source is unchanged too.
    expect_same_model(copy.get(), source.get());
}

TEST_F(EntityTest, CloneCopiesFieldsOfTheSameNameAndTypeOnly) {
    auto source = make<ISysTypeDef>(tabulon::CLSID_SysTypeDef);
    auto dest = make<ISysTypeDef>(tabulon::CLSID_SysTypeDef);
    auto source_fields = fields_of(source.get()), dest_fields = fields_of(dest.get());
    // Fields a caller added, of the types no property uses.
    auto ratio = make_field(u"Ratio", ftFloat), when = make_field(u"When", ftDatetime),
         any = make_field(u"Any", ftVariant);
    ratio->put_AsFloat(2.5);
    when->put_AsDatetime(45000.5);
    any->put_AsVariant(Variant::from_text(u"v"));
    for (IField* f : {ratio.get(), when.get(), any.get()}) source_fields->Add(f);
    auto dest_ratio = make_field(u"Ratio", ftFloat), dest_when = make_field(u"When", ftDatetime),
         dest_any = make_field(u"Any", ftVariant), only = make_field(u"Only", ftInteger);
    only->put_AsInteger(3);
    for (IField* f : {dest_ratio.get(), dest_when.get(), dest_any.get(), only.get()}) dest_fields->Add(f);

    write(source.get(), &ISysTypeDef::put_SysTypeDefID, u"{T}");
    write(source.get(), &ISysTypeDef::put_Descript, u"12");
    source->put_TypeValue(5);
    // With TypeValue removed from the source, the destination's TypeValue has no counterpart and
    // keeps 42.
    source_fields->Remove(field(source.get(), u"TypeValue").get());  // no counterpart
    dest->put_TypeValue(42);
    auto dest_descript = field(dest.get(), u"Descript");
    // The destination's Descript is now an integer field, so the source's text "12" is not copied
    // into it.
    dest_descript->put_FieldType(ftInteger);  // another type
    dest_descript->put_AsInteger(9);

    ASSERT_EQ(source->Cloneto(dest.get(), VARIANT_FALSE), S_OK);
    EXPECT_EQ(text(dest.get(), &ISysTypeDef::get_SysTypeDefID), u"{T}");
    // Float, date and variant fields added by a caller are copied when a field of the same name
    // and type exists on both sides.
    EXPECT_EQ(value_of(dest_ratio.get(), &IField::get_AsFloat), 2.5);
    EXPECT_EQ(value_of(dest_when.get(), &IField::get_AsDatetime), 45000.5);
    Variant v;
    ASSERT_EQ(dest_any->get_AsVariant(&v), S_OK);
    EXPECT_EQ(v.to_text(), u"v");
    // Only exists just in the destination, so it keeps 3.
    EXPECT_EQ(value_of(only.get(), &IField::get_AsInteger), 3);
    EXPECT_EQ(value_of(dest.get(), &ISysTypeDef::get_TypeValue), 42);
    EXPECT_EQ(value_of(dest_descript.get(), &IField::get_AsInteger), 9);
    EXPECT_EQ(value_of(dest_descript.get(), &IField::get_FieldType), ftInteger);
}

TEST_F(EntityTest, MembersByNameAndDispatchId) {
    auto list = make<IDispatch>(tabulon::CLSID_SysObjectList);
    Variant result;
    // New called through IDispatch returns the new entity as VT_DISPATCH.
    ASSERT_EQ(call(list.get(), id_of(list.get(), u"New"), DISPATCH_METHOD, {}, &result), S_OK);
    ASSERT_EQ(result.vt, VT_DISPATCH);
    ComPtr<IDispatch> object(result.pdispVal);
    ASSERT_EQ(call(list.get(), id_of(list.get(), u"New"), DISPATCH_METHOD, {}, &result), S_OK);
    ComPtr<IDispatch> second(result.pdispVal);

    // Properties, parents, child lists and methods use the dispatch ids checked here. The
    // lower-case "objecttype" resolves to the same id that reads ObjectType below.
    EXPECT_EQ(id_of(object.get(), u"ObjectName"), 2);
    EXPECT_EQ(id_of(object.get(), u"Diagram_Align"), 26);
    EXPECT_EQ(id_of(object.get(), u"SysModel"), 10000);
    EXPECT_EQ(id_of(object.get(), u"SysPropertyList"), 20000);
    EXPECT_EQ(id_of(object.get(), u"Cloneto"), 3000001);
    EXPECT_EQ(id_of(object.get(), u"Fields"), 3000002);
    EXPECT_EQ(id_of(object.get(), u"objecttype"), 3000003);
    EXPECT_EQ(id_of(list.get(), u"FindbyDiagram_Align"), 0x1026);
    EXPECT_EQ(id_of(list.get(), u"FindbySysObjectID"), 0x100);
    auto model = make<IDispatch>(tabulon::CLSID_SysModel);
    EXPECT_EQ(id_of(model.get(), u"SysObjectList"), 20001);

    ASSERT_EQ(call(object.get(), 2, DISPATCH_PROPERTYPUT, {Variant::from_text(u"Order")}), S_OK);
    ASSERT_EQ(call(object.get(), 26, DISPATCH_PROPERTYPUT, {Variant::from_int32(3)}), S_OK);
    // A deep Cloneto through dispatch copies the name just written into the second entity.
    ASSERT_EQ(call(object.get(), 3000001, DISPATCH_METHOD, {dispatch_variant(second.get()), Variant::from_bool(true)}),
              S_OK);
    ASSERT_EQ(call(second.get(), 2, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.to_text(), u"Order");
    ASSERT_EQ(call(object.get(), 3000003, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.to_int32(), dot_SysObject);
    // The search by Diagram_Align 3 finds the first entity, the only one set to 3.
    ASSERT_EQ(call(list.get(), 0x1026, DISPATCH_METHOD, {Variant::from_int32(3)}, &result), S_OK);
    ASSERT_EQ(result.vt, VT_DISPATCH);
    EXPECT_EQ(static_cast<void*>(result.pdispVal), static_cast<void*>(object.get()));
    // Dispatch id 201, read as a property, gives 2, matching the two entities made through New.
    ASSERT_EQ(call(list.get(), 201, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.to_int32(), 2);

    EXCEPINFO info{};
    // Reading id 202 at index 2 fails as DISP_E_EXCEPTION. The EXCEPINFO carries the same status,
    // description and source that get_Items reports at Count.
    ASSERT_EQ(call(list.get(), 202, DISPATCH_PROPERTYGET, {Variant::from_int32(2)}, &result, &info), DISP_E_EXCEPTION);
    EXPECT_EQ(static_cast<HRESULT>(info.scode), E_UNEXPECTED);
    EXPECT_EQ(velmora::com::bstr_view(info.bstrDescription), out_of_bounds(2));
    EXPECT_EQ(velmora::com::bstr_view(info.bstrSource), u"Tabulon.SysObjectList");
    // The caller owns the strings placed in EXCEPINFO by Invoke and must free them.
    SysFreeString(info.bstrDescription), SysFreeString(info.bstrSource), SysFreeString(info.bstrHelpFile);
}

}  // namespace
}  // namespace velmora::testing
