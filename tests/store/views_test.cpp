// Filtered and sorted views of entity lists: the comparison of every pair of value kinds,
// foLike, conditions joined from left to right, the quicksort's order of equal keys,
// multi-key sorts and the failures of all four operations.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/store/entity_client.h"

namespace velmora::testing {
namespace {

using Entries = std::vector<LONG>;

// Builds a VT_I8 variant. The LONG argument is widened, so the tests stay within 32-bit values.
Variant int64_value(LONG long_value) {
    Variant v;
    v.vt = VT_I8;
    v.llVal = long_value;
    return v;
}
// VT_CY stores a fixed-point value scaled by 10000, so currency(7) holds int64 70000, read as 7.
// The cast comes before the multiply so large unit counts cannot overflow a LONG.
Variant currency(LONG units) {
    Variant v;
    v.vt = VT_CY;
    v.cyVal.int64 = static_cast<std::int64_t>(units) * 10000;
    return v;
}

// Wraps the four view operations of a list. By default the input is the list's default index list;
// the result lands in out, and result() turns it into plain entries or records the failure.
class ViewsTest : public TabulonTest {
protected:
    // The entries of a view, or nullopt when it failed (its failure then in `failure`).
    template <class List>
    std::optional<Entries> filter(List* list, IFilterParams* params, IIndexList* input = nullptr) {
        return result(list->FilterBy(params, input ? input : identity(list).get(), out.out()));
    }
    template <class List>
    std::optional<Entries> filters(List* list, std::initializer_list<ComPtr<IFilterParams>> conditions,
                                   IIndexList* input = nullptr) {
        // Conditions are added in the given order, and that order decides how they join, as
        // JoinTest shows.
        auto params = make<IFilterParamList>(tabulon::CLSID_FilterParamList);
        for (const auto& c : conditions) params->Add(c.get());
        return result(list->FiltersBy(params.get(), input ? input : identity(list).get(), out.out()));
    }
    template <class List>
    std::optional<Entries> sort(List* list, LONG ident, TSortType type, IIndexList* input = nullptr) {
        // A single key made from an ident and a direction.
        return result(list->SortBy(sort_key(ident, type).get(), input ? input : identity(list).get(), out.out()));
    }
    template <class List>
    std::optional<Entries> sorts(List* list, std::initializer_list<ComPtr<ISortParams>> keys,
                                 IIndexList* input = nullptr) {
        // Keys are added in priority order: each later key only orders within runs the earlier
        // keys left tied.
        auto params = make<ISortParamList>(tabulon::CLSID_SortParamList);
        for (const auto& k : keys) params->Add(k.get());
        return result(list->SortsBy(params.get(), input ? input : identity(list).get(), out.out()));
    }

    template <class List>
    static ComPtr<IIndexList> identity(List* list) {
        ComPtr<IIndexList> all;
        EXPECT_EQ(list->get_DefaultIndexList(all.out()), S_OK);
        return all;
    }

    // Every failure in these tests must be E_UNEXPECTED with no index list handed out. Its
    // description and source are kept in failure, so a test can check them after the call returns
    // nullopt.
    std::optional<Entries> result(HRESULT hr) {
        if (FAILED(hr)) {
            EXPECT_EQ(hr, E_UNEXPECTED);
            EXPECT_FALSE(out);  // no partial result
            failure = last_failure();
            return std::nullopt;
        }
        EXPECT_TRUE(out);
        return entries(out.get());
    }

    // Each New appends one object, so position i holds names[i]; other properties keep their
    // defaults.
    ComPtr<ISysObjectList> objects_named(std::initializer_list<const char16_t*> names) {
        auto list = make<ISysObjectList>(tabulon::CLSID_SysObjectList);
        for (const char16_t* name : names) {
            ComPtr<ISysObject> o;
            list->New(o.out());
            write(o.get(), &ISysObject::put_ObjectName, name);
        }
        return list;
    }

    // Shared by every call of a test: out is the latest result and failure the latest recorded
    // error, so checks must follow the call they are about.
    ComPtr<IIndexList> out;
    Failure failure;
};

// Expected text of a failed value conversion; conversion(u"String", u"Double") gives "Could not
// convert variant of type (String) into type (Double)".
std::u16string conversion(const char16_t* from, const char16_t* to) {
    return std::u16string(u"Could not convert variant of type (") + from + u") into type (" + to + u")";
}

TEST_F(ViewsTest, EveryPairOfValueKindsComparesByItsRule) {
    // Entity 0 holds "True", "12", "abc", 7, -1 and true; entity 1 "False", "9", "ABC", 0, 0
    // and false. Both have an empty DisplayName; ident 0 names no property and reads empty.
    auto list = make<ISysPropertyList>(tabulon::CLSID_SysPropertyList);
    // Each row fills one property entity. Type and width are integers, primary is a boolean, and
    // the three strings give texts that read as a boolean, as numbers and as neither.
    const struct {
        const char16_t *id, *name, *descript;
        LONG type, width;
        VARIANT_BOOL primary;
    } rows[] = {{u"True", u"12", u"abc", 7, -1, VARIANT_TRUE}, {u"False", u"9", u"ABC", 0, 0, VARIANT_FALSE}};
    for (const auto& r : rows) {
        ComPtr<ISysProperty> p;
        list->New(p.out());
        write(p.get(), &ISysProperty::put_SysPropertyID, r.id);
        write(p.get(), &ISysProperty::put_PropertyName, r.name);
        write(p.get(), &ISysProperty::put_Descript, r.descript);
        p->put_PropertyType(r.type);
        p->put_DisplayWidth(r.width);
        p->put_IsPrimary(r.primary);
    }
    // none is 0, which names no property, so its value reads as empty for both entities.
    const LONG none = 0, id = dpt_SysPropertySysPropertyID, name = dpt_SysPropertyPropertyName,
               descript = dpt_SysPropertyDescript, shown = dpt_SysPropertyDisplayName,
               type = dpt_SysPropertyPropertyType, width = dpt_SysPropertyDisplayWidth,
               primary = dpt_SysPropertyIsPrimary;
    // A default-constructed Variant is the empty value; null is a separate kind, checked at the
    // end.
    const Variant empty, null = Variant::null();
    // Worked cases: type 7 and 0 are both below 7.4; names "12" and "9" read as numbers against
    // 10, so only entity 0 is more. As text, "12" < "9" because '1' precedes '9'. "abc" > "ABC"
    // since lower-case bytes follow upper-case. True reads as integer -1, so it is below 0 and
    // -0.5 but not equal to 1. Date 7.0, currency 7 and 64-bit 7 all equal type 7.
    const struct {
        const char* what;
        LONG ident;
        TFilterOperation operation;
        Variant value;
        Entries expected;
        std::u16string failure = {};
    } cases[] = {
        {"empty = empty", none, foEqual, empty, {0, 1}},
        {"empty as integer 0", none, foLess, Variant::from_int32(1), {0, 1}},
        {"empty as integer 0, not 3", none, foEqual, Variant::from_int32(3), {}},
        {"empty as float 0", none, foLess, Variant::from_double(0.5), {0, 1}},
        {"empty as empty text", none, foEqual, Variant::from_text(u""), {0, 1}},
        {"empty text before any text", none, foLess, Variant::from_text(u"a"), {0, 1}},
        {"empty as text, not as number", none, foEqual, Variant::from_text(u"abc"), {}},
        {"empty as false", none, foEqual, Variant::from_bool(false), {0, 1}},
        {"empty before true", none, foLess, Variant::from_bool(true), {0, 1}},

        {"integer = empty as 0", type, foEqual, empty, {1}},
        {"integer > empty", type, foMore, empty, {0}},
        {"integer > integer", type, foMore, Variant::from_int32(6), {0}},
        {"integer = integer", type, foEqual, Variant::from_int32(0), {1}},
        {"integer as float", type, foEqual, Variant::from_double(7.4), {}},
        {"integer < float", type, foLess, Variant::from_double(7.4), {0, 1}},
        {"integer and text as numbers", type, foLess, Variant::from_text(u"12"), {0, 1}},
        {"integer and text that is no number", type, foMore, Variant::from_text(u"abc"), {}, conversion(u"String", u"Double")},
        {"integer = true as -1", width, foEqual, Variant::from_bool(true), {0}},
        {"integer = false as 0", width, foEqual, Variant::from_bool(false), {1}},

        {"text = empty as empty text", shown, foEqual, empty, {0, 1}},
        {"text > empty", descript, foMore, empty, {0, 1}},
        {"text and integer as numbers", name, foMore, Variant::from_int32(10), {0}},
        {"text that is no number and integer", descript, foEqual, Variant::from_int32(1), {}, conversion(u"String", u"Double")},
        {"text and float as numbers", name, foLess, Variant::from_double(9.5), {1}},
        {"text = text with its letter case", descript, foEqual, Variant::from_text(u"abc"), {0}},
        {"lower case after upper case", descript, foMore, Variant::from_text(u"ABC"), {0}},
        {"a prefix is less", descript, foLess, Variant::from_text(u"abcd"), {0, 1}},
        {"digits as text", name, foLess, Variant::from_text(u"9"), {0}},
        {"text and boolean as booleans", id, foEqual, Variant::from_bool(true), {0}},
        {"numbers as booleans", name, foEqual, Variant::from_bool(true), {0, 1}},
        {"text that is no boolean", descript, foEqual, Variant::from_bool(true), {}, conversion(u"String", u"Boolean")},

        {"true > empty as false", primary, foMore, empty, {0}},
        {"false = empty", primary, foEqual, empty, {1}},
        {"true = integer -1", primary, foEqual, Variant::from_int32(-1), {0}},
        {"true is not 1", primary, foEqual, Variant::from_int32(1), {}},
        {"true < integer 0", primary, foLess, Variant::from_int32(0), {0}},
        {"true < float -0.5", primary, foLess, Variant::from_double(-0.5), {0}},
        {"boolean and text as booleans", primary, foEqual, Variant::from_text(u"True"), {0}},
        {"false = text 0", primary, foEqual, Variant::from_text(u"0"), {1}},
        {"boolean and text that is no boolean", primary, foEqual, Variant::from_text(u"abc"), {}, conversion(u"String", u"Boolean")},
        {"true > false", primary, foMore, Variant::from_bool(false), {0}},

        {"integer and date", type, foEqual, Variant::from_date(7.0), {0}},
        {"integer and currency", type, foEqual, currency(7), {0}},
        {"boolean and currency", primary, foEqual, currency(-1), {0}},
        {"integer and 64-bit integer", type, foEqual, int64_value(7), {0}},
        {"boolean and 64-bit integer", primary, foEqual, int64_value(-1), {0}},
        {"text and 64-bit integer as numbers", name, foMore, int64_value(10), {0}},
    };
    // Each case filters both entities with one condition over the default input.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto got = filter(list.get(), condition(c.ident, c.operation, c.value).get());
        // An empty failure text means the case must succeed with exactly the expected entries, in
        // order.
        if (c.failure.empty()) {
            EXPECT_EQ(got, c.expected);
        } else {
            EXPECT_EQ(got, std::nullopt);
            // A value that cannot be converted fails the whole filter, not just the entity it
            // concerns, and its source is the ProgID of the list that was filtered.
            EXPECT_EQ(failure.description, c.failure);
            EXPECT_EQ(failure.source, u"Tabulon.SysPropertyList");
        }
    }

    // Null is less than everything else.
    for (LONG ident : {none, id, type, primary}) {
        // Null sits below every value, empty included. So equal, less, less-or-equal and like
        // match no entity, while more, more-or-equal and not-equal match both, for a missing
        // property as much as for text, integer and boolean ones.
        SCOPED_TRACE(ident);
        for (auto op : {foEqual, foLess, foLessandEqual, foLike})
            EXPECT_EQ(filter(list.get(), condition(ident, op, null).get()), Entries{}) << op;
        for (auto op : {foMore, foMoreandEqual, foNotEqual})
            EXPECT_EQ(filter(list.get(), condition(ident, op, null).get()), (Entries{0, 1})) << op;
    }
}

// Like matches when the value's text occurs as a contiguous run inside the property's text, letter
// case included. An empty pattern, or an empty value, matches nothing.
TEST_F(ViewsTest, LikeLooksForARunOfBytesWithItsLetterCase) {
    auto list = objects_named({u"xaby", u"xABy", u"", u"名称表", u"ab"});
    // Diagram_Left becomes 112, 1, 2, 12, 4. So "12" occurs in 112 and 12, giving {0, 3}, and 11
    // occurs only in 112.
    for (LONG i = 0; i < 5; ++i) at(list.get(), i)->put_Diagram_Left(i == 0 ? 112 : i == 3 ? 12 : i);
    // Only object 1 is bold. Its flag reads as the text "True", which contains "rue", while
    // "False" does not.
    at(list.get(), 1)->put_Diagram_Font_Style_fsBold(VARIANT_TRUE);
    const struct {
        const char* what;
        LONG ident;
        Variant value;
        Entries expected;
    } cases[] = {
        {"lower case", dpt_SysObjectObjectName, Variant::from_text(u"ab"), {0, 4}},
        {"upper case", dpt_SysObjectObjectName, Variant::from_text(u"AB"), {1}},
        {"whole text", dpt_SysObjectObjectName, Variant::from_text(u"xaby"), {0}},
        {"longer than the value", dpt_SysObjectObjectName, Variant::from_text(u"xabyz"), {}},
        {"multi-byte characters", dpt_SysObjectObjectName, Variant::from_text(u"称"), {3}},
        {"empty text", dpt_SysObjectObjectName, Variant::from_text(u""), {}},
        {"empty", dpt_SysObjectObjectName, Variant(), {}},
        {"integers as text", dpt_SysObjectDiagram_Left, Variant::from_text(u"12"), {0, 3}},
        {"an integer value", dpt_SysObjectDiagram_Left, Variant::from_int32(11), {0}},
        {"booleans as True and False", dpt_SysObjectDiagram_Font_Style_fsBold, Variant::from_text(u"rue"), {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(filter(list.get(), condition(c.ident, foLike, c.value).get()), c.expected);
    }
}

// Six objects whose Diagram_Top, Diagram_Width and Diagram_Height flag the matches of the
// conditions c0 (3, 4), c1 (1, 4, 5) and c2 (1, 3, 5).
class JoinTest : public ViewsTest {
protected:
    // All other objects keep 0 in these three properties, so each condition below matches exactly
    // its listed positions.
    void SetUp() override {
        list = objects_named({u"o0", u"o1", u"o2", u"o3", u"o4", u"o5"});
        for (LONG i : {3, 4}) at(list.get(), i)->put_Diagram_Top(1);
        for (LONG i : {1, 4, 5}) at(list.get(), i)->put_Diagram_Width(1);
        for (LONG i : {1, 3, 5}) at(list.get(), i)->put_Diagram_Height(1);
    }
    // Condition n tests its property for 1. ship is how this condition joins to the one after it;
    // the last condition's ship is never used.
    static ComPtr<IFilterParams> c(int n, LONG ship) {
        const LONG idents[] = {dpt_SysObjectDiagram_Top, dpt_SysObjectDiagram_Width, dpt_SysObjectDiagram_Height};
        return condition(idents[n], foEqual, Variant::from_int32(1), static_cast<TFilterShip>(ship));
    }
    ComPtr<ISysObjectList> list;
};

// Worked: c0 and c1 is {3,4} with {1,4,5}, giving 4. "c0 or c1" keeps c0's 3, 4 and appends 1, 5
// from c1. Joining that with c2 {1,3,5} by and keeps the first side's order: 3, 1, 5. An unknown
// ship gives nothing, and "nothing or c2" gives c2's 1, 3, 5.
TEST_F(JoinTest, ConditionsJoinFromLeftToRightByTheShipOfTheEarlierOne) {
    // A value outside the enumeration, checked both as the ship of a last condition (ignored) and
    // of an earlier one (gives nothing).
    const LONG other = 7;  // no ship of the enumeration
    const struct {
        const char* what;
        std::vector<ComPtr<IFilterParams>> conditions;
        Entries expected;
    } cases[] = {
        {"one condition", {c(0, fsOr)}, {3, 4}},
        {"c0 and c1", {c(0, fsAnd), c(1, fsOr)}, {4}},
        {"c0 or c1: c0's matches first", {c(0, fsOr), c(1, fsAnd)}, {3, 4, 1, 5}},
        {"c1 or c0", {c(1, fsOr), c(0, fsAnd)}, {1, 4, 5, 3}},
        {"(c0 or c1) and c2", {c(0, fsOr), c(1, fsAnd), c(2, other)}, {3, 1, 5}},
        {"(c1 or c0) and c2", {c(1, fsOr), c(0, fsAnd), c(2, fsOr)}, {1, 5, 3}},
        {"(c0 and c1) or c2", {c(0, fsAnd), c(1, fsOr), c(2, fsAnd)}, {4, 1, 3, 5}},
        {"another ship joins to nothing", {c(0, other), c(1, fsAnd)}, {}},
        {"then or", {c(0, other), c(1, fsOr), c(2, fsAnd)}, {1, 3, 5}},
    };
    // Each case gets a fresh parameter list, so conditions from earlier cases do not carry over.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        auto params = make<IFilterParamList>(tabulon::CLSID_FilterParamList);
        for (const auto& p : k.conditions) params->Add(p.get());
        ASSERT_EQ(list->FiltersBy(params.get(), identity(list.get()).get(), out.out()), S_OK);
        EXPECT_EQ(entries(out.get()), k.expected);
    }
}

// Input 4, 1, 4, 3: c1 keeps 4, 1, 4. Or appends c1's 1 after c0's 4, 4, 3. With input 1, 4, 1, c0
// gives only 4, so or adds both 1s, while c1 and c0 keeps one 4, because the first side has one 4.
TEST_F(JoinTest, RepeatedEntriesMultiplyInAndAndKeepTheirValues) {
    // A match yields the entry's value, the entity's position, not its place in the input.
    EXPECT_EQ(filter(list.get(), c(1, fsAnd).get(), index_list({4, 1, 4, 3}).get()), (Entries{4, 1, 4}));
    // c0 gives 4, 4, 3; c1 gives 4, 1, 4: each 4 of the first meets two 4s of the second.
    EXPECT_EQ(filters(list.get(), {c(0, fsAnd), c(1, fsAnd)}, index_list({4, 1, 4, 3}).get()), (Entries{4, 4, 4, 4}));
    EXPECT_EQ(filters(list.get(), {c(0, fsOr), c(1, fsAnd)}, index_list({4, 1, 4, 3}).get()), (Entries{4, 4, 3, 1}));
    // Or adds every entry of the second that is not in the first, repeats included.
    EXPECT_EQ(filters(list.get(), {c(0, fsOr), c(1, fsAnd)}, index_list({1, 4, 1}).get()), (Entries{4, 1, 1}));
    EXPECT_EQ(filters(list.get(), {c(1, fsAnd), c(0, fsAnd)}, index_list({1, 4, 1}).get()), (Entries{4}));
}

// With no conditions the input is ignored: even an empty input gives all six positions. One
// condition over an empty input gives nothing.
TEST_F(JoinTest, EmptyConditionListGivesEveryPositionWhateverTheInput) {
    EXPECT_EQ(filters(list.get(), {}, index_list({2}).get()), (Entries{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(filters(list.get(), {}, index_list({}).get()), (Entries{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(filters(list.get(), {c(0, fsAnd)}, index_list({}).get()), Entries{});
    EXPECT_EQ(filter(list.get(), c(0, fsAnd).get(), index_list({}).get()), Entries{});
}

// 6 is one past the last of six positions, and -1 is below the first. Each of the four operations
// must fail on such an entry with the same out-of-bounds text and the list's ProgID as source.
TEST_F(JoinTest, AnEntryOutsideTheListFails) {
    for (LONG bad : {6, -1}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(filter(list.get(), c(0, fsAnd).get(), index_list({0, bad}).get()), std::nullopt);
        EXPECT_EQ(failure.description, out_of_bounds(bad));
        EXPECT_EQ(failure.source, u"Tabulon.SysObjectList");
        EXPECT_EQ(filters(list.get(), {c(0, fsOr), c(1, fsAnd)}, index_list({bad}).get()), std::nullopt);
        EXPECT_EQ(failure.description, out_of_bounds(bad));
        EXPECT_EQ(sort(list.get(), dpt_SysObjectObjectName, stUp, index_list({1, bad}).get()), std::nullopt);
        EXPECT_EQ(failure.description, out_of_bounds(bad));
        EXPECT_EQ(sorts(list.get(), {sort_key(dpt_SysObjectObjectName, stUp)}, index_list({bad, 0}).get()),
                  std::nullopt);
        EXPECT_EQ(failure.description, out_of_bounds(bad));
    }
}

// Texts compare byte by byte: "" < "A" < "B" < "a" < "ab" < "b" < "é", which gives positions 2 4 1
// 3 6 0 5. "é" comes last because its first UTF-8 byte is above every ASCII byte, and descending
// is the exact reverse.
TEST_F(ViewsTest, SortByOrdersTextsByTheirBytes) {
    auto list = objects_named({u"b", u"B", u"", u"a", u"A", u"é", u"ab"});
    EXPECT_EQ(sort(list.get(), dpt_SysObjectObjectName, stUp), (Entries{2, 4, 1, 3, 6, 0, 5}));
    EXPECT_EQ(sort(list.get(), dpt_SysObjectObjectName, stDown), (Entries{5, 0, 6, 3, 1, 4, 2}));
    // Only the given entries, repeats kept.
    EXPECT_EQ(sort(list.get(), dpt_SysObjectObjectName, stUp, index_list({0, 6, 0, 1}).get()), (Entries{1, 6, 0, 0}));

    // The integers sort as numbers: -2, 9, 10 gives 1, 2, 0, where text order would put "10"
    // before "9".
    const LONG lefts[] = {10, -2, 9, 0, 0, 0, 0};
    for (LONG i = 0; i < 7; ++i) at(list.get(), i)->put_Diagram_Left(lefts[i]);
    // Only object 0 is bold, so ascending puts false (object 1) before true (object 0).
    at(list.get(), 0)->put_Diagram_Font_Style_fsBold(VARIANT_TRUE);
    EXPECT_EQ(sort(list.get(), dpt_SysObjectDiagram_Left, stUp, index_list({0, 1, 2}).get()), (Entries{1, 2, 0}));
    EXPECT_EQ(sort(list.get(), dpt_SysObjectDiagram_Font_Style_fsBold, stUp, index_list({0, 1}).get()),
              (Entries{1, 0}));
    // An empty input sorts to an empty result rather than failing.
    EXPECT_EQ(sort(list.get(), dpt_SysObjectObjectName, stUp, index_list({}).get()), Entries{});
}

TEST_F(ViewsTest, EqualKeysEndWhereTheQuicksortLeavesThem) {
    // Types 2, 1, 2, 1, 2 at positions 0..4, ascending. Pivot at position 2 (type 2):
    // swap 0/4 -> 4 1 2 3 0; skip 1, swap 2/3 -> 4 1 3 2 0. Left part 0..2, pivot 1 (type 1):
    // swap 0/2 -> 3 1 4, then 1 with itself. Right part 3..4, pivot 2 (type 2): swap -> 0 2.
    auto list = make<ISysPropertyList>(tabulon::CLSID_SysPropertyList);
    for (LONG type : {2, 1, 2, 1, 2}) {
        ComPtr<ISysProperty> p;
        list->New(p.out());
        p->put_PropertyType(type);
        write(p.get(), &ISysProperty::put_PropertyName, u"n");
    }
    // The equal types end as 3, 1 and then 4, 0, 2, the order traced above, not their input order.
    EXPECT_EQ(sort(list.get(), dpt_SysPropertyPropertyType, stUp), (Entries{3, 1, 4, 0, 2}));
    EXPECT_EQ(sort(list.get(), dpt_SysPropertyPropertyType, stDown), (Entries{2, 4, 0, 3, 1}));
    // All keys equal: the run 3 1 becomes 1 3, the run 4 0 2 becomes 2 0 4.
    EXPECT_EQ(sorts(list.get(), {sort_key(dpt_SysPropertyPropertyType, stUp), sort_key(dpt_SysPropertyPropertyName, stDown)}),
              (Entries{1, 3, 2, 0, 4}));
    // All five names are equal, yet the quicksort still moves them, giving 3 4 2 0 1.
    EXPECT_EQ(sort(list.get(), dpt_SysPropertyPropertyName, stUp), (Entries{3, 4, 2, 0, 1}));
}

// Rows as (type, name): 0 (3,b), 1 (1,a), 2 (3,c), 3 (1,c), 4 (2,a), 5 (3,a). Type up, name down:
// type 1 gives c then a (3, 1); type 2 gives 4; type 3 gives c, b, a (2, 0, 5).
TEST_F(ViewsTest, SortsByOrdersByEachKeyWithinTheRunsOfThePreviousOne) {
    auto list = make<ISysPropertyList>(tabulon::CLSID_SysPropertyList);
    const struct {
        LONG type;
        const char16_t* name;
    } rows[] = {{3, u"b"}, {1, u"a"}, {3, u"c"}, {1, u"c"}, {2, u"a"}, {3, u"a"}};
    for (const auto& r : rows) {
        ComPtr<ISysProperty> p;
        list->New(p.out());
        p->put_PropertyType(r.type);
        write(p.get(), &ISysProperty::put_PropertyName, r.name);
    }
    const auto type_up = sort_key(dpt_SysPropertyPropertyType, stUp);
    const auto type_down = sort_key(dpt_SysPropertyPropertyType, stDown);
    const auto name_down = sort_key(dpt_SysPropertyPropertyName, stDown);
    const auto name_up = sort_key(dpt_SysPropertyPropertyName, stUp);
    EXPECT_EQ(sorts(list.get(), {type_up, name_down}), (Entries{3, 1, 4, 2, 0, 5}));
    EXPECT_EQ(sorts(list.get(), {type_down, name_up}), (Entries{5, 0, 2, 4, 1, 3}));
    // Name first: the a run 5, 4, 1 is ordered by type descending (3, 2, 1), then b is 0, and the
    // c run is 2 then 3.
    EXPECT_EQ(sorts(list.get(), {name_up, type_down}), (Entries{5, 4, 1, 0, 2, 3}));
    // Input 0, 5, 1, 5: type 1 first (1), then the type 3 run by name descending, b before the two
    // a entries.
    EXPECT_EQ(sorts(list.get(), {type_up, name_down}, index_list({0, 5, 1, 5}).get()), (Entries{1, 0, 5, 5}));
    // No keys: the input as it is; no entries: nothing.
    EXPECT_EQ(sorts(list.get(), {}, index_list({3, 1, 3}).get()), (Entries{3, 1, 3}));
    EXPECT_EQ(sorts(list.get(), {type_up, name_down}, index_list({}).get()), Entries{});
}

// A null parameter list, key, condition or input is refused with E_UNEXPECTED. The out pointer is
// seeded non-null so the check proves it is cleared, and the source names the list.
TEST_F(ViewsTest, NullArgumentsAndNullEntitiesFail) {
    auto list = objects_named({u"a", u"b"});
    auto all = identity(list.get());
    auto c = condition(dpt_SysObjectObjectName, foEqual, Variant::from_text(u"a"));
    auto k = sort_key(dpt_SysObjectObjectName, stUp);
    auto conditions = make<IFilterParamList>(tabulon::CLSID_FilterParamList);
    auto keys = make<ISortParamList>(tabulon::CLSID_SortParamList);
    ISysObjectList* l = list.get();
    const struct {
        const char* what;
        std::function<HRESULT(IIndexList**)> call;
    } cases[] = {
        {"FilterBy without condition", [&](IIndexList** r) { return l->FilterBy(nullptr, all.get(), r); }},
        {"FilterBy without entries", [&](IIndexList** r) { return l->FilterBy(c.get(), nullptr, r); }},
        {"FiltersBy without conditions", [&](IIndexList** r) { return l->FiltersBy(nullptr, all.get(), r); }},
        {"FiltersBy without entries", [&](IIndexList** r) { return l->FiltersBy(conditions.get(), nullptr, r); }},
        {"SortBy without key", [&](IIndexList** r) { return l->SortBy(nullptr, all.get(), r); }},
        {"SortBy without entries", [&](IIndexList** r) { return l->SortBy(k.get(), nullptr, r); }},
        {"SortsBy without keys", [&](IIndexList** r) { return l->SortsBy(nullptr, all.get(), r); }},
        {"SortsBy without entries", [&](IIndexList** r) { return l->SortsBy(keys.get(), nullptr, r); }},
    };
    for (const auto& n : cases) {
        SCOPED_TRACE(n.what);
        IIndexList* r = reinterpret_cast<IIndexList*>(0x1);
        EXPECT_EQ(n.call(&r), E_UNEXPECTED);
        EXPECT_EQ(r, nullptr);
        EXPECT_EQ(last_failure().source, u"Tabulon.SysObjectList");
    }

    // A null condition or key inside a list, and a null entity named by the entries.
    conditions->Add(nullptr);
    keys->Add(nullptr);
    EXPECT_EQ(l->FiltersBy(conditions.get(), all.get(), out.out()), E_UNEXPECTED);
    EXPECT_EQ(l->SortsBy(keys.get(), all.get(), out.out()), E_UNEXPECTED);
    // Only reads the latest failure; its value is not checked.
    last_failure();
    // The null entity takes position 2, which the default input includes, so every operation using
    // the default input must fail.
    list->Add(nullptr);
    EXPECT_EQ(filter(l, c.get()), std::nullopt);
    EXPECT_EQ(filters(l, {c, c}), std::nullopt);
    EXPECT_EQ(sort(l, dpt_SysObjectObjectName, stUp), std::nullopt);
    EXPECT_EQ(sorts(l, {k}), std::nullopt);
    // Entries that avoid the null entity work.
    EXPECT_EQ(sort(l, dpt_SysObjectObjectName, stDown, index_list({0, 1}).get()), (Entries{1, 0}));
    // A null entity fails even for an ident that names no property.
    EXPECT_EQ(filter(l, condition(12345, foEqual, Variant()).get()), std::nullopt);
    // The list's entity is read even when the ident names no property, so the null at position 2
    // still fails.
    EXPECT_EQ(sort(l, 12345, stUp), std::nullopt);
}

// "same" sorts above "other" descending. Key 0 gives 1 0 2, and each of the 49,999 later keys
// swaps the tied pair once, an odd count, so it ends as 0 1 2. The test passing at this many keys
// shows the refinement does not recurse once per key.
TEST_F(ViewsTest, ManyKeysOverTiedEntitiesNeedNoDeepRecursion) {
    auto list = objects_named({u"same", u"same", u"other"});
    auto params = make<ISortParamList>(tabulon::CLSID_SortParamList);
    const auto name_down = sort_key(dpt_SysObjectObjectName, stDown);
    // Key 0 leaves 1 0 2; each of the 49,999 refinements swaps the tied pair once.
    for (int i = 0; i < 50000; ++i) params->Add(name_down.get());
    // result() is called directly because this key list is built in a loop rather than through
    // sorts().
    EXPECT_EQ(result(list->SortsBy(params.get(), identity(list.get()).get(), out.out())), (Entries{0, 1, 2}));
    params->Add(name_down.get());
    // A 50,000th refinement makes the swap count even, so the pair is back to 1 0.
    EXPECT_EQ(result(list->SortsBy(params.get(), identity(list.get()).get(), out.out())), (Entries{1, 0, 2}));
}

}  // namespace
}  // namespace velmora::testing
