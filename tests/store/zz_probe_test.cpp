/*
 * Builds 300 system properties with seeded random types and one-letter names, sorts them by type
 * descending then name ascending, and checks that the result is a permutation of every index in
 * that order. It then looks up and filters with a null name, before and after an unnamed property
 * is added. A second test creates an object in a model's object list and points it back at that
 * model.
 */
#include <random>
#include <algorithm>
#include "tests/store/entity_client.h"
namespace velmora::testing { namespace {
using ProbeTest = TabulonTest;
TEST_F(ProbeTest, RandomSorts) {
    auto list = make<ISysPropertyList>(tabulon::CLSID_SysPropertyList);
    // The fixed seed gives the same 300 properties on every run, so a failure at a given index can
    // be reproduced.
    std::mt19937 rng(5);
    std::vector<LONG> types; std::vector<std::u16string> names;
    for (int i = 0; i < 300; ++i) {
        ComPtr<ISysProperty> p; list->New(p.out());
        // Only 7 types and 5 one-letter names across 300 items means long runs of equal types and
        // names, so the second key and ties are both exercised.
        LONG t = rng() % 7; types.push_back(t); p->put_PropertyType(t);
        std::u16string n(1, char16_t(u'a' + rng() % 5)); names.push_back(n);
        write(p.get(), &ISysProperty::put_PropertyName, n);
    }
    ComPtr<IIndexList> all; list->get_DefaultIndexList(all.out());
    auto keys = make<ISortParamList>(tabulon::CLSID_SortParamList);
    keys->Add(sort_key(dpt_SysPropertyPropertyType, stDown).get());
    keys->Add(sort_key(dpt_SysPropertyPropertyName, stUp).get());
    ComPtr<IIndexList> out; ASSERT_EQ(list->SortsBy(keys.get(), all.get(), out.out()), S_OK);
    auto e = entries(out.get());
    ASSERT_EQ(e.size(), 300u);
    auto s = e; std::sort(s.begin(), s.end());
    // The sorted copy equals 0..299 only if every index appears exactly once.
    for (int i = 0; i < 300; ++i) ASSERT_EQ(s[i], i);
    for (size_t i = 1; i < e.size(); ++i) {
        auto a = e[i-1], b = e[i];
        // Each adjacent pair must have a strictly falling type, or an equal type and a name that
        // does not fall.
        ASSERT_TRUE(types[a] > types[b] || (types[a] == types[b] && names[a] <= names[b])) << i;
    }
    // findby nulls
    ComPtr<ISysProperty> f;
    // While every property has a name, a null name is expected to match none of them.
    EXPECT_EQ(list->FindbyPropertyName(nullptr, f.out()), S_OK);
    EXPECT_FALSE(f);
    ComPtr<ISysProperty> q; list->New(q.out());
    // The property New just added has no name set, and the same null lookup is expected to return
    // it.
    EXPECT_EQ(list->FindbyPropertyName(nullptr, f.out()), S_OK);
    EXPECT_EQ(f, q);
    VARIANT v; v.vt = VT_BSTR; v.bstrVal = nullptr;
    auto c = condition(dpt_SysPropertyPropertyName, foEqual, v);
    EXPECT_EQ(list->FilterBy(c.get(), all.get(), out.out()), S_OK);
    EXPECT_EQ(entries(out.get()), std::vector<LONG>{});
}
}}
namespace velmora::testing { namespace {
TEST_F(ProbeTest, Cycle) {
    auto m = make<ISysModel>(tabulon::CLSID_SysModel);
    ComPtr<ISysObjectList> l; m->get_SysObjectList(l.out());
    ComPtr<ISysObject> o; l->New(o.out()); o->put_SysModel(m.get());
}
}}
