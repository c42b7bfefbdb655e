// Entity lists: positions and their failures, repeats and nulls, New, Cloneto, the find
// operations, the default index list and the parameter lists kept for callers.
#include <functional>
#include <string>
#include <vector>

#include "tests/store/entity_client.h"

namespace velmora::testing {
namespace {

class EntityListTest : public TabulonTest {
protected:
    void SetUp() override {
        // Each test starts from a fresh, empty list that is not attached to any model.
        objects = make<ISysObjectList>(tabulon::CLSID_SysObjectList);
        ASSERT_TRUE(objects);
    }
    // Entities are created through New, so they are both in the list and returned to the caller.
    ComPtr<ISysObject> add_object(const std::u16string& name, LONG left = 0) {
        ComPtr<ISysObject> o;
        EXPECT_EQ(objects->New(o.out()), S_OK);
        write(o.get(), &ISysObject::put_ObjectName, name);
        EXPECT_EQ(o->put_Diagram_Left(left), S_OK);
        return o;
    }
    LONG count() { return value_of(objects.get(), &ISysObjectList::get_Count); }
    std::vector<ISysObject*> items() {
        std::vector<ISysObject*> r;
        // The ComPtr returned by at is released at the end of the statement. The raw pointer stays
        // valid only while the list still holds the entity, and comparing raw pointers compares
        // identity. count() is read again on every pass.
        for (LONG i = 0; i < count(); ++i) r.push_back(at(objects.get(), i).get());  // the list keeps them alive
        return r;
    }

    ComPtr<ISysObjectList> objects;
};

TEST_F(EntityListTest, NewAppendsAnEmptyEntityWithoutParent) {
    ComPtr<ISysObject> object;
    ASSERT_EQ(objects->New(object.out()), S_OK);
    ASSERT_TRUE(object);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(at(objects.get(), 0), object);
    ComPtr<ISysModel> parent;
    ASSERT_EQ(object->get_SysModel(parent.out()), S_OK);
    // New does not set a parent, even though the list created the entity.
    EXPECT_FALSE(parent);
    EXPECT_EQ(text(object.get(), &ISysObject::get_ObjectName), u"");
    ComPtr<ISysObject> second;
    ASSERT_EQ(objects->New(second.out()), S_OK);
    EXPECT_NE(second, object);
    EXPECT_EQ(items(), (std::vector<ISysObject*>{object.get(), second.get()}));
}

TEST_F(EntityListTest, RepeatsAndNullsAreKeptAndFoundByIdentity) {
    auto object = make<ISysObject>(tabulon::CLSID_SysObject);
    auto stranger = make<ISysObject>(tabulon::CLSID_SysObject);
    ASSERT_EQ(objects->Add(object.get()), S_OK);
    // Adding the same entity twice keeps two entries, so the list does no de-duplication.
    ASSERT_EQ(objects->Add(object.get()), S_OK);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(value_of(objects.get(), &ISysObjectList::get_Count), 2);
    LONG position = 9;
    // With two equal entries, Indexof reports the first position, 0.
    ASSERT_EQ(objects->Indexof(object.get(), &position), S_OK);
    EXPECT_EQ(position, 0);
    ASSERT_EQ(objects->Indexof(stranger.get(), &position), S_OK);
    // An entity that is not in the list gives -1 and still returns S_OK.
    EXPECT_EQ(position, -1);
    // Removing an absent entity succeeds and leaves the count at 2.
    ASSERT_EQ(objects->Remove(stranger.get()), S_OK);
    EXPECT_EQ(count(), 2);
    ASSERT_EQ(objects->Remove(object.get()), S_OK);
    // Remove takes out only one of the duplicates.
    EXPECT_EQ(items(), std::vector<ISysObject*>{object.get()});

    // A null entry is accepted and takes a position like any entity.
    ASSERT_EQ(objects->Add(nullptr), S_OK);
    ASSERT_EQ(objects->Add(stranger.get()), S_OK);
    EXPECT_EQ(items(), (std::vector<ISysObject*>{object.get(), nullptr, stranger.get()}));
    // Indexof can find the null entry too: with object, null, stranger it reports 1.
    ASSERT_EQ(objects->Indexof(nullptr, &position), S_OK);
    EXPECT_EQ(position, 1);
    ASSERT_EQ(objects->Delete(0), S_OK);
    EXPECT_EQ(items(), (std::vector<ISysObject*>{nullptr, stranger.get()}));
    // put_Items replaces the entry in place, here the null left at position 0 after the Delete.
    ASSERT_EQ(objects->put_Items(0, object.get()), S_OK);
    EXPECT_EQ(items(), (std::vector<ISysObject*>{object.get(), stranger.get()}));
    ASSERT_EQ(objects->Clear(), S_OK);
    EXPECT_EQ(count(), 0);
}

TEST_F(EntityListTest, BadPositionFailsAndLeavesTheListAsItWas) {
    auto a = add_object(u"a"), b = add_object(u"b");
    auto other = make<ISysObject>(tabulon::CLSID_SysObject);
    const struct {
        const char* what;
        LONG index;
        std::function<HRESULT(ISysObjectList*, LONG)> call;
    } cases[] = {
        {"Items get before the start", -1,
         [](ISysObjectList* l, LONG i) {
             // The out pointer starts as a non-null placeholder, so the check below proves the
             // getter clears it when it fails.
             ISysObject* out = reinterpret_cast<ISysObject*>(0x1);
             HRESULT hr = l->get_Items(i, &out);
             EXPECT_EQ(out, nullptr);
             return hr;
         }},
        {"Items get at Count", 2, [](ISysObjectList* l, LONG i) { return l->get_Items(i, ComPtr<ISysObject>().out()); }},
        {"Items put at Count", 2, [&](ISysObjectList* l, LONG i) { return l->put_Items(i, other.get()); }},
        {"Items put before the start", -1, [&](ISysObjectList* l, LONG i) { return l->put_Items(i, other.get()); }},
        {"Delete at Count", 2, [](ISysObjectList* l, LONG i) { return l->Delete(i); }},
        {"Delete before the start", -1, [](ISysObjectList* l, LONG i) { return l->Delete(i); }},
        {"Delete far out", 1000, [](ISysObjectList* l, LONG i) { return l->Delete(i); }},
    };
    // Every case must return E_UNEXPECTED and set error info naming the index, the list class and
    // its interface. It must also leave a and b in place.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(objects.get(), c.index), E_UNEXPECTED);
        // Taking the error info also clears it, so each case sees only its own failure.
        Failure failure = last_failure();
        EXPECT_EQ(failure.description, out_of_bounds(c.index));
        EXPECT_EQ(failure.source, u"Tabulon.SysObjectList");
        EXPECT_EQ(failure.iid, velmora::com::iid_of<ISysObjectList>);
        EXPECT_EQ(items(), (std::vector<ISysObject*>{a.get(), b.get()}));
    }

    // The source names the list's own class.
    auto types = make<ISysTypeDefList>(tabulon::CLSID_SysTypeDefList);
    // In an empty list even position 0 is out of bounds.
    EXPECT_EQ(types->get_Items(0, ComPtr<ISysTypeDef>().out()), E_UNEXPECTED);
    Failure failure = last_failure();
    EXPECT_EQ(failure.description, out_of_bounds(0));
    EXPECT_EQ(failure.source, u"Tabulon.SysTypeDefList");
}

TEST_F(EntityListTest, ClonetoRefillsTheDestinationWithNewEqualEntities) {
    for (VARIANT_BOOL deep : {VARIANT_FALSE, VARIANT_TRUE}) {
        SCOPED_TRACE(deep);
        // Clearing first makes the deep pass start from the same two entities as the shallow pass.
        objects->Clear();
        for (const char16_t* name : {u"Order", u"Line"}) {
            auto o = add_object(name, 4);
            write(o.get(), &ISysObject::put_SysObjectID, std::u16string(u"{") + name + u"}");
            ComPtr<ISysPropertyList> properties;
            o->get_SysPropertyList(properties.out());
            for (const char16_t* p : {u"ID", u"Name"}) {
                ComPtr<ISysProperty> property;
                properties->New(property.out());
                write(property.get(), &ISysProperty::put_PropertyName, p);
                property->put_PropertyType(3);
            }
        }
        auto dest = make<ISysObjectList>(tabulon::CLSID_SysObjectList);
        ComPtr<ISysObject> old;
        // The destination already holds an entity. Finding a count of 2 afterwards, with neither
        // entry equal to old, shows Cloneto replaces the contents rather than appending.
        dest->New(old.out());

        ASSERT_EQ(objects->Cloneto(dest.get(), deep), S_OK);
        ASSERT_EQ(value_of(dest.get(), &ISysObjectList::get_Count), 2);
        for (LONG i = 0; i < 2; ++i) {
            auto source = at(objects.get(), i), clone = at(dest.get(), i);
            EXPECT_NE(clone, source);
            EXPECT_NE(clone, old);
            EXPECT_EQ(text(clone.get(), &ISysObject::get_SysObjectID), text(source.get(), &ISysObject::get_SysObjectID));
            EXPECT_EQ(text(clone.get(), &ISysObject::get_ObjectName), text(source.get(), &ISysObject::get_ObjectName));
            EXPECT_EQ(value_of(clone.get(), &ISysObject::get_Diagram_Left), 4);
            ComPtr<ISysPropertyList> source_properties, clone_properties;
            source->get_SysPropertyList(source_properties.out());
            clone->get_SysPropertyList(clone_properties.out());
            EXPECT_EQ(value_of(source_properties.get(), &ISysPropertyList::get_Count), 2);
            // A shallow clone gives each new object an empty property list, while a deep clone
            // copies both properties as new entities.
            ASSERT_EQ(value_of(clone_properties.get(), &ISysPropertyList::get_Count), deep ? 2 : 0);
            for (LONG j = 0; deep && j < 2; ++j) {
                auto p = at(source_properties.get(), j), q = at(clone_properties.get(), j);
                EXPECT_NE(q, p);
                EXPECT_EQ(text(q.get(), &ISysProperty::get_PropertyName), text(p.get(), &ISysProperty::get_PropertyName));
                EXPECT_EQ(value_of(q.get(), &ISysProperty::get_PropertyType), 3);
            }
        }
    }
}

TEST_F(EntityListTest, ClonetoFailuresKeepWhatWasDone) {
    auto a = add_object(u"a");
    auto dest = make<ISysObjectList>(tabulon::CLSID_SysObjectList);
    ComPtr<ISysObject> old;
    dest->New(old.out());

    // A null destination fails with the list's own source and leaves the list as it was.
    EXPECT_EQ(objects->Cloneto(nullptr, VARIANT_TRUE), E_UNEXPECTED);
    EXPECT_EQ(last_failure().source, u"Tabulon.SysObjectList");
    EXPECT_EQ(items(), std::vector<ISysObject*>{a.get()});

    // A null entry fails when the clone reaches it: the entity made for it stays appended.
    objects->Add(nullptr);
    add_object(u"c");
    EXPECT_EQ(objects->Cloneto(dest.get(), VARIANT_FALSE), E_UNEXPECTED);
    // This discards the error info left by the failed clone.
    last_failure();
    ASSERT_EQ(value_of(dest.get(), &ISysObjectList::get_Count), 2);
    EXPECT_EQ(text(at(dest.get(), 0).get(), &ISysObject::get_ObjectName), u"a");
    EXPECT_EQ(text(at(dest.get(), 1).get(), &ISysObject::get_ObjectName), u"");
}

TEST_F(EntityListTest, CloningIntoItselfKeepsCopiesOfTheEntities) {
    auto a = add_object(u"a"), b = add_object(u"b");
    // Cloning into itself still gives 2 entries, not 4. Each entry is a different entity carrying
    // the old values.
    ASSERT_EQ(objects->Cloneto(objects.get(), VARIANT_TRUE), S_OK);
    ASSERT_EQ(value_of(objects.get(), &ISysObjectList::get_Count), 2);
    EXPECT_NE(at(objects.get(), 0), a);
    EXPECT_EQ(text(at(objects.get(), 0).get(), &ISysObject::get_ObjectName), u"a");
    EXPECT_EQ(text(at(objects.get(), 1).get(), &ISysObject::get_ObjectName), u"b");
}

TEST_F(EntityListTest, FindbyReadsEveryEntityLikeTheFilterItStandsFor) {
    auto a = add_object(u"a"), b = add_object(u"b");
    ComPtr<IFields> fields;
    b->get_Fields(fields.out());
    ComPtr<IField> name;
    fields->FieldbyName(Bstr(u"ObjectName").get(), name.out());
    // Removing the ObjectName field from b makes b's ObjectName unreadable.
    fields->Remove(name.get());
    ComPtr<ISysObject> found;
    // The match comes first, but the later entity cannot be read.
    EXPECT_EQ(objects->FindbyObjectName(Bstr(u"a").get(), found.out()), E_UNEXPECTED);
    // On failure, the out entity stays null rather than giving the match found earlier.
    EXPECT_FALSE(found);
    last_failure();
}

TEST_F(EntityListTest, FindbyGivesTheFirstEntityWithAnEqualValue) {
    ComPtr<ISysObject> found;
    // An empty list finds nothing and succeeds.
    ASSERT_EQ(objects->FindbyObjectName(Bstr(u"A").get(), found.out()), S_OK);
    EXPECT_FALSE(found);

    // upper and lower share Diagram_Left 5, and twin alone has 6. This lets the integer search
    // show that the first match wins.
    auto upper = add_object(u"A", 5), lower = add_object(u"a", 5), twin = add_object(u"A", 6);
    const struct {
        const char16_t* name;
        ISysObject* expected;
    } by_name[] = {{u"a", lower.get()}, {u"A", upper.get()}, {u"b", nullptr}, {u"", nullptr}, {u"A ", nullptr}};
    for (const auto& c : by_name) {
        SCOPED_TRACE(velmora::com::to_utf8(c.name));
        ASSERT_EQ(objects->FindbyObjectName(Bstr(c.name).get(), found.out()), S_OK);
        EXPECT_EQ(found.get(), c.expected);
    }
    ASSERT_EQ(objects->FindbyDiagram_Left(6, found.out()), S_OK);
    EXPECT_EQ(found, twin);
    // Two entities have 5, and the earlier one, upper, is returned.
    ASSERT_EQ(objects->FindbyDiagram_Left(5, found.out()), S_OK);
    EXPECT_EQ(found, upper);
    // No entity has bold set, so every one is false and the first, upper, is found.
    ASSERT_EQ(objects->FindbyDiagram_Font_Style_fsBold(VARIANT_FALSE, found.out()), S_OK);
    EXPECT_EQ(found, upper);

    // A null entry fails every search, even one whose match comes before it.
    objects->Add(nullptr);
    // The match at position 0 comes before the null entry, yet the search still fails, with the
    // list as its source.
    EXPECT_EQ(objects->FindbyObjectName(Bstr(u"A").get(), found.out()), E_UNEXPECTED);
    EXPECT_FALSE(found);
    EXPECT_EQ(last_failure().source, u"Tabulon.SysObjectList");
}

TEST_F(EntityListTest, FindbyBooleanAndIntegerOfOtherKinds) {
    auto properties = make<ISysPropertyList>(tabulon::CLSID_SysPropertyList);
    ComPtr<ISysProperty> found, first, second;
    properties->New(first.out());
    properties->New(second.out());
    // Both properties start false, so searching for true finds nothing and still succeeds.
    ASSERT_EQ(properties->FindbyIsPrimary(VARIANT_TRUE, found.out()), S_OK);
    EXPECT_FALSE(found);
    second->put_IsPrimary(VARIANT_TRUE);
    ComPtr<ISysProperty> third;
    properties->New(third.out());
    third->put_IsPrimary(VARIANT_TRUE);
    // Both second and third are true, and the earlier one, second, is returned.
    ASSERT_EQ(properties->FindbyIsPrimary(VARIANT_TRUE, found.out()), S_OK);
    EXPECT_EQ(found, second);
    // Passing 1 instead of VARIANT_TRUE finds the same entity.
    ASSERT_EQ(properties->FindbyIsPrimary(1, found.out()), S_OK);  // any non-zero value is true
    EXPECT_EQ(found, second);
    ASSERT_EQ(properties->FindbyIsPrimary(VARIANT_FALSE, found.out()), S_OK);
    // first is the only property still false.
    EXPECT_EQ(found, first);

    auto types = make<ISysTypeDefList>(tabulon::CLSID_SysTypeDefList);
    ComPtr<ISysTypeDef> type, match;
    types->New(type.out());
    type->put_TypeValue(-7);
    ASSERT_EQ(types->FindbyTypeValue(-7, match.out()), S_OK);
    EXPECT_EQ(match, type);
    // StateID was never written, so its empty default equals the empty search text.
    ASSERT_EQ(types->FindbyStateID(Bstr(u"").get(), match.out()), S_OK);
    EXPECT_EQ(match, type);
}

TEST_F(EntityListTest, DefaultIndexListIsANewIdentityOnEveryCall) {
    ComPtr<IIndexList> empty;
    ASSERT_EQ(objects->get_DefaultIndexList(empty.out()), S_OK);
    ASSERT_TRUE(empty);
    // Even an empty list returns a non-null index list.
    EXPECT_EQ(entries(empty.get()), std::vector<LONG>{});
    for (int i = 0; i < 3; ++i) add_object(u"x");
    ComPtr<IIndexList> first, second;
    ASSERT_EQ(objects->get_DefaultIndexList(first.out()), S_OK);
    ASSERT_EQ(objects->get_DefaultIndexList(second.out()), S_OK);
    // Each call builds a separate index list object.
    EXPECT_NE(first, second);
    EXPECT_EQ(entries(first.get()), (std::vector<LONG>{0, 1, 2}));
    first->Clear();
    // Clearing first leaves second unchanged, so the two lists share no entries.
    EXPECT_EQ(entries(second.get()), (std::vector<LONG>{0, 1, 2}));
}

TEST_F(EntityListTest, ParameterListsAreKeptForCallersAndNeverApplied) {
    auto a = add_object(u"a"), b = add_object(u"b");
    ComPtr<IFilterParamList> filters, filters_again;
    ComPtr<ISortParamList> sorts, sorts_again;
    ASSERT_EQ(objects->get_FilterParamList(filters.out()), S_OK);
    ASSERT_EQ(objects->get_FilterParamList(filters_again.out()), S_OK);
    ASSERT_EQ(objects->get_SortParamList(sorts.out()), S_OK);
    ASSERT_EQ(objects->get_SortParamList(sorts_again.out()), S_OK);
    // Unlike the index list, each parameter list is one object kept by the list and returned on
    // every call.
    EXPECT_EQ(filters, filters_again);
    EXPECT_EQ(sorts, sorts_again);
    EXPECT_EQ(value_of(filters.get(), &IFilterParamList::get_Count), 0);
    EXPECT_EQ(value_of(sorts.get(), &ISortParamList::get_Count), 0);

    filters->Add(condition(dpt_SysObjectObjectName, foEqual, Variant::from_text(u"none")).get());
    sorts->Add(sort_key(dpt_SysObjectObjectName, stDown).get());
    // Adding a filter condition and a sort key changes neither the order of the entities nor the
    // default index list.
    EXPECT_EQ(items(), (std::vector<ISysObject*>{a.get(), b.get()}));
    ComPtr<IIndexList> all;
    objects->get_DefaultIndexList(all.out());
    EXPECT_EQ(entries(all.get()), (std::vector<LONG>{0, 1}));
    ComPtr<IFilterParamList> other;
    make<ISysObjectList>(tabulon::CLSID_SysObjectList)->get_FilterParamList(other.out());
    // Each entity list owns its own parameter lists.
    EXPECT_NE(other, filters);
}

}  // namespace
}  // namespace velmora::testing
