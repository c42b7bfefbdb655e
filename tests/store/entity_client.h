// Test support for clients of entities, entity lists and their views: property reads,
// the thread's error information, index lists and filter and sort conditions.
#pragma once

#include <string>
#include <vector>

#include "platform/com/ansi_text.h"
#include "platform/com/guid.h"
#include "platform/com/variant.h"
#include "tests/store/tabulon_client.h"

namespace velmora::testing {

using velmora::com::Variant;

// A property read that is expected to succeed.
template <class Object, class C, class T>
T value_of(Object* object, HRESULT (C::*get)(T*)) {
    // The value starts zero-initialized, so a failed getter still yields a defined default. EXPECT
    // rather than ASSERT lets the test carry on after recording the failure.
    T value{};
    EXPECT_EQ((object->*get)(&value), S_OK);
    return value;
}
template <class Object, class C>
std::u16string text(Object* object, HRESULT (C::*get)(BSTR*)) {
    // On failure the mismatch is recorded, and the returned text is whatever Bstr holds after the
    // call.
    Bstr value;
    EXPECT_EQ((object->*get)(value.out()), S_OK);
    return value.str();
}
template <class Object, class C>
void write(Object* object, HRESULT (C::*put)(BSTR), const std::u16string& value) {
    EXPECT_EQ((object->*put)(Bstr(value).get()), S_OK);
}

// The entity at a position of a list.
template <class Item, class List>
ComPtr<Item> at(tabulon::IEntityListMembers<Item, List>* list, LONG index) {
    // If the call fails, the item stays null, so a caller comparing it sees a mismatch rather than
    // a crash.
    ComPtr<Item> item;
    EXPECT_EQ(list->get_Items(index, item.out()), S_OK);
    return item;
}

// The thread's error information, taken (and so cleared) by this call.
struct Failure {
    std::u16string description, source;
    GUID iid{};
};
inline Failure last_failure() {
    Failure f;
    ComPtr<IErrorInfo> info;
    // GetErrorInfo(0, …) hands over the thread's error object. When none is set, the Failure comes
    // back with empty texts and a zero GUID. Tests call this with the result unused just to clear
    // a failure before the next check.
    if (GetErrorInfo(0, info.out()) != S_OK || !info) return f;
    Bstr description, source;
    info->GetDescription(description.out());
    info->GetSource(source.out());
    info->GetGUID(&f.iid);
    f.description = description.str();
    f.source = source.str();
    return f;
}

inline std::u16string out_of_bounds(LONG index) {
    // For example, index -1 gives u"List index out of bounds (-1)", the text the lists are
    // expected to report.
    return u"List index out of bounds (" + velmora::com::from_utf8(std::to_string(index)) + u")";
}

// While it lives, one class reads as not registered.
class HiddenClass {
public:
    // Every occurrence of the class's GUID string in the registry text is replaced by another
    // GUID. Creating that class then fails until the destructor writes the saved text back.
    HiddenClass(const TempRegistry& registry, const CLSID& clsid) : registry_(registry), saved_(registry.text()) {
        const std::string id = velmora::com::guid_string(clsid);
        std::string text = saved_;
        // The search resumes at p, where the replacement text now sits, and continues on to the
        // end of the text.
        for (auto p = text.find(id); p != std::string::npos; p = text.find(id, p))
            text.replace(p, id.size(), "{00000000-0000-0000-0000-000000000001}");
        // This fails if the GUID never appeared, which would mean the class was never hidden.
        EXPECT_NE(text, saved_);
        registry_.write(text);
        // The class cache is refreshed after each write, so creation sees the changed registry at
        // once and sees it again after the restore.
        refresh_class_cache();
    }
    // Copies are deleted so the saved registry text is restored exactly once. The referenced
    // registry must outlive this object.
    HiddenClass(const HiddenClass&) = delete;
    HiddenClass& operator=(const HiddenClass&) = delete;
    ~HiddenClass() {
        registry_.write(saved_);
        refresh_class_cache();
    }

private:
    const TempRegistry& registry_;
    std::string saved_;
};

inline ComPtr<IIndexList> index_list(const std::vector<LONG>& entries) {
    auto list = make<IIndexList>(tabulon::CLSID_IndexList);
    for (LONG e : entries) EXPECT_EQ(list->Add(e), S_OK);
    return list;
}
inline std::vector<LONG> entries(IIndexList* list) {
    std::vector<LONG> r;
    // A null list gives an empty vector, so a getter that returned no list compares like an empty
    // one.
    if (!list) return r;
    LONG n = value_of(list, &IIndexList::get_Count);
    for (LONG i = 0; i < n; ++i) {
        LONG e = 0;
        EXPECT_EQ(list->get_Items(i, &e), S_OK);
        r.push_back(e);
    }
    return r;
}

// Each setter result is checked, so a parameter object that rejects a value shows up at the point
// it is built.
inline ComPtr<IFilterParams> condition(LONG ident, TFilterOperation operation, const VARIANT& value,
                                       TFilterShip ship = fsAnd) {
    auto p = make<IFilterParams>(tabulon::CLSID_FilterParams);
    EXPECT_EQ(p->put_Ident(ident), S_OK);
    EXPECT_EQ(p->put_Operation(operation), S_OK);
    EXPECT_EQ(p->put_Ship(ship), S_OK);
    EXPECT_EQ(p->put_DataValue(value), S_OK);
    return p;
}
inline ComPtr<ISortParams> sort_key(LONG ident, TSortType type) {
    auto p = make<ISortParams>(tabulon::CLSID_SortParams);
    EXPECT_EQ(p->put_Ident(ident), S_OK);
    EXPECT_EQ(p->put_SortType(type), S_OK);
    return p;
}

}  // namespace velmora::testing
