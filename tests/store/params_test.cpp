// Filter and sort parameters, their lists, index lists and the list of index lists: initial
// states, values kept as given, positions and their failures, New, late binding.
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/com/ansi_text.h"
#include "platform/com/variant.h"
#include "tests/store/late_binding.h"
#include "tests/store/tabulon_client.h"

namespace velmora::testing {
namespace {

using velmora::com::Variant;

// Each output starts from a value other than the expected initial one. A getter that returned S_OK
// without writing would therefore fail.
void expect_initial(IFilterParams* p) {
    ASSERT_TRUE(p);
    LONG ident = -1;
    TFilterOperation operation = foLike;
    TFilterShip ship = fsOr;
    Variant value = Variant::from_int32(1);
    EXPECT_EQ(p->get_Ident(&ident), S_OK);
    EXPECT_EQ(p->get_Operation(&operation), S_OK);
    EXPECT_EQ(p->get_Ship(&ship), S_OK);
    EXPECT_EQ(p->get_DataValue(&value), S_OK);
    EXPECT_EQ(ident, 0);
    EXPECT_EQ(operation, foMore);
    EXPECT_EQ(ship, fsAnd);
    EXPECT_EQ(value.vt, VT_EMPTY);
}

// The same preset pattern applies here, and the expected initial state is stUp and 0.
void expect_initial(ISortParams* p) {
    ASSERT_TRUE(p);
    TSortType type = stDown;
    LONG ident = -1;
    EXPECT_EQ(p->get_SortType(&type), S_OK);
    EXPECT_EQ(p->get_Ident(&ident), S_OK);
    EXPECT_EQ(type, stUp);
    EXPECT_EQ(ident, 0);
}

void expect_initial(IIndexList* p) {
    ASSERT_TRUE(p);
    LONG n = -1;
    EXPECT_EQ(p->get_Count(&n), S_OK);
    EXPECT_EQ(n, 0);
}

// GetErrorInfo(0) takes the thread's error object and clears it. The S_OK check therefore needs
// the failing call to have set a new one, and the GUID must be the IID of the interface that
// failed.
void expect_error_info(const std::u16string& description, const char16_t* source, const IID& iid) {
    ComPtr<IErrorInfo> info;
    ASSERT_EQ(GetErrorInfo(0, info.out()), S_OK);
    Bstr got_description, got_source;
    GUID got_iid{};
    info->GetDescription(got_description.out());
    info->GetSource(got_source.out());
    info->GetGUID(&got_iid);
    EXPECT_EQ(got_description.view(), description);
    EXPECT_EQ(got_source.view(), source);
    EXPECT_EQ(got_iid, iid);
}

// The list kinds: interface, class, entry class (none for the index list, whose entries are
// numbers) and the source named by their failures.
struct FilterParamListKind {
    using List = IFilterParamList;
    using Item = IFilterParams;
    static constexpr const CLSID& list_class = tabulon::CLSID_FilterParamList;
    static constexpr const CLSID& item_class = tabulon::CLSID_FilterParams;
    static constexpr const char16_t* source = u"Tabulon.FilterParamList";
};
struct SortParamListKind {
    using List = ISortParamList;
    using Item = ISortParams;
    static constexpr const CLSID& list_class = tabulon::CLSID_SortParamList;
    static constexpr const CLSID& item_class = tabulon::CLSID_SortParams;
    static constexpr const char16_t* source = u"Tabulon.SortParamList";
};
// The entries of an IndexList2 are index lists, so its item class is CLSID_IndexList.
struct IndexList2Kind {
    using List = IIndexList2;
    using Item = IIndexList;
    static constexpr const CLSID& list_class = tabulon::CLSID_IndexList2;
    static constexpr const CLSID& item_class = tabulon::CLSID_IndexList;
    static constexpr const char16_t* source = u"Tabulon.IndexList2";
};
// There is no item_class member here, and ListTest reads item_class only when its entries are
// objects.
struct IndexListKind {
    using List = IIndexList;
    using Item = void;
    static constexpr const CLSID& list_class = tabulon::CLSID_IndexList;
    static constexpr const char16_t* source = u"Tabulon.IndexList";
};

struct KindNames {
    template <class Kind>
    static std::string GetName(int) {
        std::string source = velmora::com::to_utf8(Kind::source);
        // The part after the dot names the test, so "Tabulon.IndexList2" gives "IndexList2". A
        // source with no dot gives npos + 1, which is 0, and so the whole string.
        return source.substr(source.find('.') + 1);
    }
};

template <class Kind>
class ListTest : public TabulonTest {
protected:
    using List = typename Kind::List;
    // This is false only for IndexListKind, whose entries cross the interface as LONG numbers.
    static constexpr bool kObjects = !std::is_void_v<typename Kind::Item>;
    // An entry as it crosses the interface, and as the test holds it.
    using Entry = std::conditional_t<kObjects, std::add_pointer_t<typename Kind::Item>, LONG>;
    using Held = std::conditional_t<kObjects, ComPtr<std::remove_pointer_t<Entry>>, LONG>;

    void SetUp() override {
        list = make<List>(Kind::list_class);
        ASSERT_TRUE(list);
    }

    // Distinct entries: new objects, or the numbers 5, 6, 7, ...
    static Held entry(LONG i) {
        // Object entries ignore i, while number entries are 5 + i. For example, entry(9) is 14,
        // which differs from the 5, 6 and 7 that fill(3) adds.
        if constexpr (kObjects)
            return make<typename Kind::Item>(Kind::item_class);
        else
            return 5 + i;
    }
    // The pointer is borrowed without a reference of its own, so the Held entry must outlive every
    // use of it.
    static Entry raw(const Held& held) {
        if constexpr (kObjects)
            return held.get();
        else
            return held;
    }
    static std::vector<Entry> raw(const std::vector<Held>& held) {
        std::vector<Entry> r;
        for (const Held& h : held) r.push_back(raw(h));
        return r;
    }
    // The added entries are returned so that the test keeps its own references and can compare
    // identities afterwards.
    std::vector<Held> fill(LONG n) {
        std::vector<Held> held;
        for (LONG i = 0; i < n; ++i) {
            held.push_back(entry(i));
            EXPECT_EQ(list->Add(raw(held.back())), S_OK);
        }
        return held;
    }
    // The entries as read back through Count and Items.
    std::vector<Entry> entries() {
        LONG n = -1;
        EXPECT_EQ(list->get_Count(&n), S_OK);
        std::vector<Entry> r;
        for (LONG i = 0; i < n; ++i) {
            // e starts zeroed, so a failed read records null or 0.
            Entry e{};
            EXPECT_EQ(list->get_Items(i, &e), S_OK);
            if constexpr (kObjects)
                if (e) e->Release();  // the list keeps its own reference
            // Once released, an object pointer only serves for comparison. It stays valid only
            // while the list or the test still holds a reference to it.
            r.push_back(e);
        }
        return r;
    }

    ComPtr<List> list;
};

using AllLists = ::testing::Types<FilterParamListKind, SortParamListKind, IndexListKind, IndexList2Kind>;
TYPED_TEST_SUITE(ListTest, AllLists, KindNames);

TYPED_TEST(ListTest, StartsEmptyAndAddAppendsInOrder) {
    EXPECT_TRUE(this->entries().empty());
    auto held = this->fill(3);
    EXPECT_EQ(this->entries(), this->raw(held));
}

TYPED_TEST(ListTest, ItemsPutReplacesWithoutAppending) {
    auto held = this->fill(2);
    auto other = this->entry(9);
    ASSERT_EQ(this->list->put_Items(1, this->raw(other)), S_OK);
    // The count stays at 2. For the number list the result reads 5, 14.
    EXPECT_EQ(this->entries(), (std::vector{this->raw(held[0]), this->raw(other)}));
}

TYPED_TEST(ListTest, DeleteMovesLaterEntriesDown) {
    auto held = this->fill(3);
    ASSERT_EQ(this->list->Delete(0), S_OK);
    // Deleting at 0 from a, b, c leaves b, c, and deleting at 1 then leaves only b.
    EXPECT_EQ(this->entries(), (std::vector{this->raw(held[1]), this->raw(held[2])}));
    ASSERT_EQ(this->list->Delete(1), S_OK);
    EXPECT_EQ(this->entries(), (std::vector{this->raw(held[1])}));
}

TYPED_TEST(ListTest, BadIndexFailsWithErrorInformationAndChangesNothing) {
    using Out = typename TestFixture::Entry;
    auto held = this->fill(2);
    const auto before = this->entries();
    auto spare = this->entry(9);
    const struct {
        const char* what;
        std::function<HRESULT(LONG)> call;
    } operations[] = {
        {"Items get",
         [&](LONG i) {
             Out out{};
             // Object outputs start as a non-null dummy, so a failed get must be seen to reset the
             // output to null.
             if constexpr (std::is_pointer_v<Out>) out = reinterpret_cast<Out>(std::uintptr_t{1});
             HRESULT hr = this->list->get_Items(i, &out);
             if constexpr (std::is_pointer_v<Out>) {
                 EXPECT_EQ(out, nullptr);
             }
             return hr;
         }},
        {"Items put", [&](LONG i) { return this->list->put_Items(i, TestFixture::raw(spare)); }},
        {"Delete", [&](LONG i) { return this->list->Delete(i); }},
    };
    // With two entries, 2 and 3 are just past the end, and the other values cover negative numbers
    // and both 32-bit extremes. The five indexes times three operations make fifteen failed calls.
    for (LONG bad : {-1, 2, 3, INT_MIN, INT_MAX}) {
        for (const auto& op : operations) {
            SCOPED_TRACE(std::string(op.what) + " at " + std::to_string(bad));
            ASSERT_EQ(op.call(bad), E_UNEXPECTED);
            // The description contains the bad index, for example "List index out of bounds (-1)".
            // Since reading the error object clears it, every call must set its own.
            expect_error_info(u"List index out of bounds (" + velmora::com::from_utf8(std::to_string(bad)) + u")",
                              TypeParam::source, velmora::com::iid_of<typename TypeParam::List>);
        }
    }
    // None of the failed calls may have changed the list.
    EXPECT_EQ(this->entries(), before);
}

// The lists of object references.
template <class Kind>
class ObjectListTest : public ListTest<Kind> {};
using ObjectLists = ::testing::Types<FilterParamListKind, SortParamListKind, IndexList2Kind>;
TYPED_TEST_SUITE(ObjectListTest, ObjectLists, KindNames);

TYPED_TEST(ObjectListTest, NewAppendsDistinctObjectsInTheirInitialState) {
    ComPtr<typename TypeParam::Item> first, second;
    ASSERT_EQ(this->list->New(first.out()), S_OK);
    ASSERT_EQ(this->list->New(second.out()), S_OK);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(this->entries(), (std::vector{first.get(), second.get()}));
    expect_initial(first.get());
    expect_initial(second.get());
}

TYPED_TEST(ObjectListTest, KeepsItsOwnReferencesAndTakesNull) {
    // The temporary entry is destroyed at the end of the statement.
    ASSERT_EQ(this->list->Add(this->entry(0).get()), S_OK);  // the list holds the only reference
    ASSERT_EQ(this->list->Add(nullptr), S_OK);
    auto entries = this->entries();
    ASSERT_EQ(entries.size(), 2u);
    // Checking the initial state also proves that the entry is still alive through the list's own
    // reference.
    expect_initial(entries[0]);
    EXPECT_EQ(entries[1], nullptr);
    // Putting null replaces the entry, so the list still holds two entries, both now null.
    ASSERT_EQ(this->list->put_Items(0, nullptr), S_OK);
    EXPECT_EQ(this->entries(), (std::vector<typename TestFixture::Entry>{nullptr, nullptr}));
}

template <class Kind>
class ClearableListTest : public ListTest<Kind> {};
using ClearableLists = ::testing::Types<IndexListKind, IndexList2Kind>;
TYPED_TEST_SUITE(ClearableListTest, ClearableLists, KindNames);

// Only the two index-list kinds offer Clear.
TYPED_TEST(ClearableListTest, ClearEmptiesAndTheListStaysUsable) {
    this->fill(3);
    ASSERT_EQ(this->list->Clear(), S_OK);
    EXPECT_TRUE(this->entries().empty());
    auto held = this->fill(1);
    EXPECT_EQ(this->entries(), this->raw(held));
}

class ParamsTest : public TabulonTest {};

TEST_F(ParamsTest, StartInTheirInitialState) {
    expect_initial(make<IFilterParams>(tabulon::CLSID_FilterParams).get());
    expect_initial(make<ISortParams>(tabulon::CLSID_SortParams).get());
}

// Any 32-bit value is kept, in or out of its enumeration.
template <class I, class T>
void expect_kept(I* object, HRESULT (I::*put)(T), HRESULT (I::*get)(T*)) {
    // The values include both extremes, a negative number and 99, which lies outside every
    // enumeration. Each is cast to the parameter's type on the way in and compared as a LONG on
    // the way out.
    for (LONG v : {INT_MIN, -1, 7, 99, INT_MAX}) {
        SCOPED_TRACE(v);
        ASSERT_EQ((object->*put)(static_cast<T>(v)), S_OK);
        T got{};
        ASSERT_EQ((object->*get)(&got), S_OK);
        EXPECT_EQ(static_cast<LONG>(got), v);
    }
}

TEST_F(ParamsTest, ValuesAreKeptWithoutChecks) {
    auto filter = make<IFilterParams>(tabulon::CLSID_FilterParams);
    auto sort = make<ISortParams>(tabulon::CLSID_SortParams);
    expect_kept(filter.get(), &IFilterParams::put_Ident, &IFilterParams::get_Ident);
    expect_kept(filter.get(), &IFilterParams::put_Operation, &IFilterParams::get_Operation);
    expect_kept(filter.get(), &IFilterParams::put_Ship, &IFilterParams::get_Ship);
    expect_kept(sort.get(), &ISortParams::put_SortType, &ISortParams::get_SortType);
    expect_kept(sort.get(), &ISortParams::put_Ident, &ISortParams::get_Ident);
}

TEST_F(ParamsTest, DataValueIsCopiedInAndOut) {
    auto filter = make<IFilterParams>(tabulon::CLSID_FilterParams);
    Variant given = Variant::from_text(u"abc");
    ASSERT_EQ(filter->put_DataValue(given), S_OK);
    // The caller's string is changed after the put. The stored value must be unaffected, which
    // shows the put made its own copy.
    given.bstrVal[0] = u'X';
    Variant copy;
    ASSERT_EQ(filter->get_DataValue(&copy), S_OK);
    ASSERT_EQ(copy.vt, VT_BSTR);
    EXPECT_EQ(copy.to_text(), u"abc");
    // The returned copy is changed as well, and a second get must still give "abc".
    copy.bstrVal[0] = u'Y';
    Variant again;
    ASSERT_EQ(filter->get_DataValue(&again), S_OK);
    EXPECT_EQ(again.to_text(), u"abc");

    // A by-reference value is stored as the value it points at.
    LONG variable = 5;
    Variant by_ref;
    by_ref.vt = VT_BYREF | VT_I4;
    by_ref.byref = &variable;
    ASSERT_EQ(filter->put_DataValue(by_ref), S_OK);
    // The variable changes after the put, yet the stored value stays the 5 it held at the time of
    // the put.
    variable = 6;
    Variant stored;
    ASSERT_EQ(filter->get_DataValue(&stored), S_OK);
    EXPECT_EQ(stored.vt, VT_I4);
    EXPECT_EQ(stored.lVal, 5);
}

// A late-bound call of a member named and then invoked by dispatch ID; a result is compared
// as text, an object result as "object" or "null".
struct Step {
    const char16_t* name;
    DISPID id;
    WORD flags;
    std::vector<Variant> args;
    // A null result means the step's result is not checked.
    const char16_t* result = nullptr;
};

std::u16string describe(const Variant& v) {
    // An object result is reported only as present or null, because its identity cannot be written
    // as text.
    if (v.vt == VT_DISPATCH) return v.pdispVal ? u"object" : u"null";
    return v.to_text();
}

TEST_F(ParamsTest, LateBindingReachesEveryMemberByNameAndDispatchId) {
    constexpr WORD get = DISPATCH_PROPERTYGET, put = DISPATCH_PROPERTYPUT, method = DISPATCH_METHOD;
    auto n = [](LONG v) { return Variant::from_int32(v); };
    const Variant none;  // an empty argument passes a null reference
    // FilterParamList and SortParamList share these steps. New appends an object and Add appends
    // null, giving a count of 2. The object at 0 is then replaced by null, and deleting at 1
    // leaves 1.
    const std::vector<Step> param_list = {
        {u"New", 205, method, {}, u"object"},   {u"Add", 203, method, {none}},
        {u"Count", 201, get, {}, u"2"},         {u"Items", 202, get, {n(0)}, u"object"},
        {u"Items", 202, put, {n(0), none}},     {u"Items", 202, get, {n(0)}, u"null"},
        {u"Delete", 204, method, {n(1)}},       {u"Count", 201, get, {}, u"1"},
    };
    // The IDs are specific to each class. For example, IndexList2 uses 204 for New and 205 for
    // Delete, while the parameter lists use 205 for New and 204 for Delete.
    const struct {
        const char* name;
        const CLSID& clsid;
        std::vector<Step> steps;
    } classes[] = {
        {"FilterParams", tabulon::CLSID_FilterParams,
         {{u"Ident", 201, put, {n(-3)}}, {u"Ident", 201, get, {}, u"-3"},
          {u"Operation", 202, put, {n(foLike)}}, {u"Operation", 202, get, {}, u"6"},
          {u"Ship", 203, put, {n(fsOr)}}, {u"Ship", 203, get, {}, u"1"},
          {u"DataValue", 204, put, {Variant::from_text(u"x")}}, {u"DataValue", 204, get, {}, u"x"}}},
        {"SortParams", tabulon::CLSID_SortParams,
         {{u"SortType", 201, put, {n(stDown)}}, {u"SortType", 201, get, {}, u"1"},
          {u"Ident", 202, put, {n(8)}}, {u"Ident", 202, get, {}, u"8"}}},
        {"FilterParamList", tabulon::CLSID_FilterParamList, param_list},
        {"SortParamList", tabulon::CLSID_SortParamList, param_list},
        {"IndexList", tabulon::CLSID_IndexList,
         {{u"Add", 203, method, {n(5)}}, {u"Add", 203, method, {n(6)}},
          {u"Items", 202, put, {n(0), n(9)}}, {u"Items", 202, get, {n(0)}, u"9"},
          {u"Delete", 204, method, {n(0)}}, {u"Count", 201, get, {}, u"1"},
          {u"Clear", 205, method, {}}, {u"Count", 201, get, {}, u"0"}}},
        {"IndexList2", tabulon::CLSID_IndexList2,
         {{u"New", 204, method, {}, u"object"}, {u"Add", 203, method, {none}},
          {u"Items", 202, get, {n(0)}, u"object"}, {u"Items", 202, put, {n(0), none}},
          {u"Items", 202, get, {n(0)}, u"null"}, {u"Delete", 205, method, {n(1)}},
          {u"Count", 201, get, {}, u"1"}, {u"Clear", 206, method, {}}, {u"Count", 201, get, {}, u"0"}}},
    };
    // Each class gets a fresh object, and its steps run in order, each one starting from the state
    // the earlier steps left.
    for (const auto& c : classes) {
        SCOPED_TRACE(c.name);
        auto object = make<IDispatch>(c.clsid);
        ASSERT_TRUE(object);
        for (const Step& s : c.steps) {
            SCOPED_TRACE(velmora::com::to_utf8(s.name) + " " + std::to_string(s.id));
            // The name lookup is checked at every step, but the call itself uses the ID from the
            // table.
            EXPECT_EQ(id_of(object.get(), s.name), s.id);
            Variant result;
            // A result variant is passed even for put and method steps, and call clears it first.
            ASSERT_EQ(call(object.get(), s.id, s.flags, s.args, &result), S_OK);
            if (s.result) {
                EXPECT_EQ(describe(result), s.result);
            }
        }
    }
}

}  // namespace
}  // namespace velmora::testing
