// The data manager: five lists of its own for its whole life, nothing shared between
// managers, and the whole meta-model freed with it.
#include <dlfcn.h>

#include "tests/store/entity_client.h"

namespace velmora::testing {
namespace {

// DllCanUnloadNow is the standard COM server export. It returns S_OK when the library has no live
// objects and S_FALSE otherwise, which lets these tests detect leaked or early-freed objects.
class ManagerTest : public TabulonTest {
protected:
    // S_OK once no object of the library is alive.
    static HRESULT can_unload() {
        auto f = reinterpret_cast<HRESULT (*)()>(dlsym(library(), "DllCanUnloadNow"));
        EXPECT_NE(f, nullptr);
        // A missing export fails the test and returns E_FAIL, which matches neither S_OK nor
        // S_FALSE, so the caller's check fails too.
        return f ? f() : E_FAIL;
    }
};

// Each member holds one reference to a list, so comparing two Lists compares the five list
// pointers one by one.
struct Lists {
    ComPtr<ISysMapRuleList> map_rules;
    ComPtr<ISysModelList> models;
    ComPtr<ISysStrategyGrpList> strategy_groups;
    ComPtr<ISysTemplateList> templates;
    ComPtr<ISysTypeDefList> type_defs;
};

Lists lists_of(ITabulonManager* manager) {
    Lists l;
    EXPECT_EQ(manager->get_SysMapRuleList(l.map_rules.out()), S_OK);
    EXPECT_EQ(manager->get_SysModelList(l.models.out()), S_OK);
    EXPECT_EQ(manager->get_SysStrategyGrpList(l.strategy_groups.out()), S_OK);
    EXPECT_EQ(manager->get_SysTemplateList(l.templates.out()), S_OK);
    EXPECT_EQ(manager->get_SysTypeDefList(l.type_defs.out()), S_OK);
    return l;
}

// The object type of what New of a list makes, which tells the list's kind.
template <class Item, class List>
LONG kind_of(tabulon::IEntityListMembers<Item, List>* list) {
    // New appends an item and Delete(0) removes it again. The list must therefore start empty, or
    // Delete(0) would take some other entry. The ComPtr keeps the deleted item alive so its
    // ObjectType can still be read, and -1 stands for a failed New.
    ComPtr<Item> item;
    EXPECT_EQ(list->New(item.out()), S_OK);
    EXPECT_EQ(list->Delete(0), S_OK);
    return item ? value_of(item.get(), &Item::get_ObjectType) : -1;
}

TEST_F(ManagerTest, NewManagerHoldsFiveEmptyListsOfItsOwnForItsWholeLife) {
    auto manager = make<ITabulonManager>(tabulon::CLSID_TabulonManager);
    ASSERT_TRUE(manager);
    // The getters run twice, and the same five pointers must come back each time.
    Lists first = lists_of(manager.get()), again = lists_of(manager.get());
    EXPECT_EQ(first.map_rules, again.map_rules);
    EXPECT_EQ(first.models, again.models);
    EXPECT_EQ(first.strategy_groups, again.strategy_groups);
    EXPECT_EQ(first.templates, again.templates);
    EXPECT_EQ(first.type_defs, again.type_defs);
    EXPECT_EQ(value_of(first.map_rules.get(), &ISysMapRuleList::get_Count), 0);
    EXPECT_EQ(value_of(first.models.get(), &ISysModelList::get_Count), 0);
    EXPECT_EQ(value_of(first.strategy_groups.get(), &ISysStrategyGrpList::get_Count), 0);
    EXPECT_EQ(value_of(first.templates.get(), &ISysTemplateList::get_Count), 0);
    EXPECT_EQ(value_of(first.type_defs.get(), &ISysTypeDefList::get_Count), 0);
    // kind_of leaves each list empty again, so the lists stay empty for the checks that follow.
    EXPECT_EQ(kind_of(first.map_rules.get()), dot_SysMapRule);
    EXPECT_EQ(kind_of(first.models.get()), dot_SysModel);
    EXPECT_EQ(kind_of(first.strategy_groups.get()), dot_SysStrategyGrp);
    EXPECT_EQ(kind_of(first.templates.get()), dot_SysTemplate);
    EXPECT_EQ(kind_of(first.type_defs.get()), dot_SysTypeDef);

    ComPtr<ISysModel> model;
    ASSERT_EQ(first.models->New(model.out()), S_OK);
    // first and again hold the same models list, so a model made through one is seen at index 0
    // through the other.
    EXPECT_EQ(at(again.models.get(), 0), model);
}

TEST_F(ManagerTest, TwoManagersShareNothing) {
    auto one = make<ITabulonManager>(tabulon::CLSID_TabulonManager);
    auto two = make<ITabulonManager>(tabulon::CLSID_TabulonManager);
    Lists a = lists_of(one.get()), b = lists_of(two.get());
    EXPECT_NE(a.map_rules, b.map_rules);
    EXPECT_NE(a.models, b.models);
    EXPECT_NE(a.strategy_groups, b.strategy_groups);
    EXPECT_NE(a.templates, b.templates);
    EXPECT_NE(a.type_defs, b.type_defs);
    // The FilterParamList hanging off each manager's models list must also be separate objects.
    ComPtr<IFilterParamList> fa, fb;
    a.models->get_FilterParamList(fa.out());
    b.models->get_FilterParamList(fb.out());
    EXPECT_NE(fa, fb);

    ComPtr<ISysTemplate> t;
    a.templates->New(t.out());
    // New already appended t, and Add appends the same object a second time, which gives a count
    // of 2. Manager b's list is untouched.
    a.templates->Add(t.get());
    EXPECT_EQ(value_of(a.templates.get(), &ISysTemplateList::get_Count), 2);
    EXPECT_EQ(value_of(b.templates.get(), &ISysTemplateList::get_Count), 0);
}

TEST_F(ManagerTest, ReleasingTheManagerFreesTheWholeTree) {
    {
        auto manager = make<ITabulonManager>(tabulon::CLSID_TabulonManager);
        Lists lists = lists_of(manager.get());
        // Each of the two passes builds a model with three objects, each having four properties,
        // plus three foreign entries. It then adds a clone as a further model, so the models list
        // ends with four models.
        for (int m = 0; m < 2; ++m) {
            ComPtr<ISysModel> model;
            lists.models->New(model.out());
            ComPtr<ISysObjectList> objects;
            ComPtr<ISysForeignList> foreigns;
            model->get_SysObjectList(objects.out());
            model->get_SysForeignList(foreigns.out());
            for (int o = 0; o < 3; ++o) {
                ComPtr<ISysObject> object;
                objects->New(object.out());
                write(object.get(), &ISysObject::put_ObjectName, u"object");
                ComPtr<ISysPropertyList> properties;
                object->get_SysPropertyList(properties.out());
                // The temporary ComPtr drops its reference at the end of the statement, leaving
                // the list as the only holder of each new property.
                for (int p = 0; p < 4; ++p) properties->New(ComPtr<ISysProperty>().out());
                foreigns->New(ComPtr<ISysForeign>().out());
            }
            // Views, a search and a deep clone inside the tree leave nothing behind either.
            ComPtr<IIndexList> all, view;
            objects->get_DefaultIndexList(all.out());
            // A null key list is passed here, and the result is not checked.
            objects->SortsBy(nullptr, all.get(), view.out());
            last_failure();
            // sort_key builds a descending key on the object name for the second sort.
            objects->SortBy(sort_key(dpt_SysObjectObjectName, stDown).get(), all.get(), view.out());
            objects->FindbyObjectName(Bstr(u"object").get(), ComPtr<ISysObject>().out());
            ComPtr<ISysModel> copy;
            lists.models->New(copy.out());
            // Cloneto is called with VARIANT_TRUE. The copy is itself in the models list, so it is
            // freed along with the rest of the tree.
            ASSERT_EQ(model->Cloneto(copy.get(), VARIANT_TRUE), S_OK);
        }
        ComPtr<ISysMapRule> rule;
        lists.map_rules->New(rule.out());
        ComPtr<ISysPropertyMapList> maps;
        rule->get_SysPropertyMapList(maps.out());
        ComPtr<ISysPropertyMap> map;
        maps->New(map.out());
        ComPtr<ISysPropertyTypeList> types;
        map->get_SysPropertyTypeList(types.out());
        types->New(ComPtr<ISysPropertyType>().out());
        ComPtr<ISysStrategyGrp> group;
        lists.strategy_groups->New(group.out());
        ComPtr<ISysStrategyList> strategies;
        group->get_SysStrategyList(strategies.out());
        strategies->New(ComPtr<ISysStrategy>().out());
        lists.templates->New(ComPtr<ISysTemplate>().out());
        lists.type_defs->New(ComPtr<ISysTypeDef>().out());
        // While the manager and its lists are still referenced, the library must report live
        // objects.
        EXPECT_EQ(can_unload(), S_FALSE);
    }
    // Every local reference has now been dropped. S_OK means no object in the tree kept another
    // one alive.
    EXPECT_EQ(can_unload(), S_OK);
}

TEST_F(ManagerTest, ManagerIsNotMadeWhenOneOfItsListsCannotBe) {
    {
        // For its scope, HiddenClass makes CLSID_SysModelList unavailable from registry_, so one
        // of the manager's five lists cannot be created.
        HiddenClass hidden(*registry_, tabulon::CLSID_SysModelList);
        // The out pointer starts non-null, so the check below proves that a failed creation writes
        // null into it.
        ITabulonManager* manager = reinterpret_cast<ITabulonManager*>(0x1);
        EXPECT_EQ(CoCreateInstance(tabulon::CLSID_TabulonManager, nullptr, CLSCTX_INPROC_SERVER,
                                   velmora::com::iid_of<ITabulonManager>, reinterpret_cast<void**>(&manager)),
                  REGDB_E_CLASSNOTREG);
        EXPECT_EQ(manager, nullptr);
        last_failure();
    }
    // The half-made manager and the list it had made are gone.
    EXPECT_EQ(can_unload(), S_OK);
    // Once hidden goes out of scope, the class is available again and the manager can be made.
    EXPECT_TRUE(make<ITabulonManager>(tabulon::CLSID_TabulonManager));
}

TEST_F(ManagerTest, ParentLinkKeepsParentAndChildAliveUntilCleared) {
    ComPtr<ISysObject> object;
    {
        auto manager = make<ITabulonManager>(tabulon::CLSID_TabulonManager);
        ComPtr<ISysModelList> models;
        manager->get_SysModelList(models.out());
        ComPtr<ISysModel> model;
        models->New(model.out());
        ComPtr<ISysObjectList> objects;
        model->get_SysObjectList(objects.out());
        objects->New(object.out());
        // The object now links to its model, and the model's list holds the object, so each keeps
        // the other alive.
        ASSERT_EQ(object->put_SysModel(model.get()), S_OK);
    }
    // The manager is gone; the model lives on through the link and still lists the object.
    ComPtr<ISysModel> model;
    ASSERT_EQ(object->get_SysModel(model.out()), S_OK);
    ASSERT_TRUE(model);
    ComPtr<ISysObjectList> objects;
    model->get_SysObjectList(objects.out());
    EXPECT_EQ(at(objects.get(), 0), object);
    // The test's own references to the model are dropped, so only the link still holds the model.
    objects.reset();
    model.reset();

    // Clearing the link releases the model. Once the object is reset too, nothing in the library
    // may remain alive.
    ASSERT_EQ(object->put_SysModel(nullptr), S_OK);
    object.reset();
    EXPECT_EQ(can_unload(), S_OK);
}

}  // namespace
}  // namespace velmora::testing
