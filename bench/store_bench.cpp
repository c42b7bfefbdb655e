// Views and clones on a large meta-model: FiltersBy with three conditions, SortsBy with two
// keys (beside std::sort of the same values), Findby of the last entity, and a deep Cloneto
// of a model with 2,000 objects of 20 properties each.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/median_time.h"
#include "bench/private_registry.h"
#include "platform/com/bstr.h"
#include "platform/com/loader.h"
#include "platform/com/variant.h"
#include "store/tabulon.h"

namespace {

using velmora::com::Bstr;
using velmora::com::ComPtr;
using velmora::com::Variant;

// Size of the list that is filtered, sorted and searched; the clone model uses its own 2,000
// objects.
constexpr int kObjects = 100000;

void check(HRESULT hr, const char* what) {
    if (FAILED(hr)) {
        std::fprintf(stderr, "%s failed: %s\n", what, velmora::com::take_error(hr).what());
        std::exit(1);
    }
}

using velmora::bench::time_ms;

// Widens each byte to one UTF-16 unit, which matches UTF-8 only for ASCII, as all the generated
// names are.
std::u16string text(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// The same name and Left as each object, in creation order, as input for the std::sort peer.
struct Row {
    std::string name;
    int left;
};

// 100,000 objects with varied names and integer attributes; the same values as plain rows.
ComPtr<ISysObjectList> make_objects(std::vector<Row>& rows) {
    auto list = velmora::com::create_instance<ISysObjectList>(tabulon::CLSID_SysObjectList);
    for (int i = 0; i < kObjects; ++i) {
        ComPtr<ISysObject> o;
        check(list->New(o.out()), "New");
        // Unsigned multiplication wraps modulo 2^32 and scatters the values, so names and
        // attributes do not rise with i. For i = 1, scrambled is 2654435761, giving name
        // "Object35761", Left 30 and Top 3889. Names can repeat because only the value modulo
        // 100,000 is used.
        unsigned scrambled = static_cast<unsigned>(i) * 2654435761u;
        std::string name = "Object" + std::to_string(scrambled % 100000u);
        int left = static_cast<int>(scrambled % 997u);
        check(o->put_SysObjectID(Bstr(text("{id-" + std::to_string(i) + "}")).get()), "SysObjectID");
        check(o->put_ObjectName(Bstr(text(name)).get()), "ObjectName");
        check(o->put_Diagram_Left(left), "Diagram_Left");
        check(o->put_Diagram_Top(static_cast<LONG>((scrambled >> 8) % 5000u)), "Diagram_Top");
        rows.push_back({name, left});
    }
    return list;
}

// Appends one condition to list; callers ignore the returned pointer and rely on the list keeping
// the condition.
ComPtr<IFilterParams> condition(IFilterParamList* list, LONG ident, TFilterOperation op, TFilterShip ship,
                                const Variant& value) {
    ComPtr<IFilterParams> p;
    check(list->New(p.out()), "FilterParamList.New");
    p->put_Ident(ident);
    p->put_Operation(op);
    p->put_Ship(ship);
    p->put_DataValue(value);
    return p;
}

ComPtr<ISysModel> make_model() {
    auto model = velmora::com::create_instance<ISysModel>(tabulon::CLSID_SysModel);
    ComPtr<ISysObjectList> objects;
    check(model->get_SysObjectList(objects.out()), "SysObjectList");
    for (int i = 0; i < 2000; ++i) {
        ComPtr<ISysObject> o;
        check(objects->New(o.out()), "New object");
        o->put_ObjectName(Bstr(text("Table" + std::to_string(i))).get());
        ComPtr<ISysPropertyList> props;
        check(o->get_SysPropertyList(props.out()), "SysPropertyList");
        for (int k = 0; k < 20; ++k) {
            ComPtr<ISysProperty> p;
            check(props->New(p.out()), "New property");
            p->put_PropertyName(Bstr(text("Column" + std::to_string(k))).get());
            // Types cycle through 0..4 over the 20 properties.
            p->put_PropertyType(k % 5);
        }
    }
    return model;
}


}  // namespace

int main() {
    velmora::bench::PrivateRegistry registry(TABULON_LIBRARY);
    if (!registry.ok()) {
        std::fprintf(stderr, "could not register %s\n", TABULON_LIBRARY);
        return 1;
    }
    std::vector<Row> rows;
    std::printf("building %d SysObjects...\n", kObjects);
    auto t0 = std::chrono::steady_clock::now();
    auto list = make_objects(rows);
    double build = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();

    ComPtr<IIndexList> all;
    // The default index list, covering every object, is the input of both FiltersBy and SortsBy.
    check(list->get_DefaultIndexList(all.out()), "DefaultIndexList");

    auto filters = velmora::com::create_instance<IFilterParamList>(tabulon::CLSID_FilterParamList);
    condition(filters.get(), dpt_SysObjectDiagram_Left, foMore, fsAnd, Variant::from_int32(500));
    condition(filters.get(), dpt_SysObjectObjectName, foLike, fsOr, Variant::from_text(u"77"));
    condition(filters.get(), dpt_SysObjectDiagram_Top, foLess, fsAnd, Variant::from_int32(2500));
    // Holds the match count of the last timed run, printed afterwards.
    LONG matched = 0;
    double filter = time_ms(5, [&] {
        ComPtr<IIndexList> r;
        check(list->FiltersBy(filters.get(), all.get(), r.out()), "FiltersBy");
        r->get_Count(&matched);
    });

    auto sorts = velmora::com::create_instance<ISortParamList>(tabulon::CLSID_SortParamList);
    // Keys are Left ascending, then ObjectName descending for equal Left.
    for (auto [ident, type] : {std::pair{dpt_SysObjectDiagram_Left, stUp}, std::pair{dpt_SysObjectObjectName, stDown}}) {
        ComPtr<ISortParams> p;
        check(sorts->New(p.out()), "SortParamList.New");
        p->put_Ident(ident);
        p->put_SortType(type);
    }
    double sort = time_ms(5, [&] {
        ComPtr<IIndexList> r;
        check(list->SortsBy(sorts.get(), all.get(), r.out()), "SortsBy");
    });
    double plain_sort = time_ms(5, [&] {
        // The copy is made inside the timed call, so the peer includes copying 100,000 rows.
        std::vector<Row> copy = rows;
        std::sort(copy.begin(), copy.end(), [](const Row& a, const Row& b) {
            // Mirrors the two sort keys: Left ascending, then names descending.
            return a.left != b.left ? a.left < b.left : a.name > b.name;
        });
    });

    // The id of the object created last, built once outside the timing.
    Bstr last_id(text("{id-" + std::to_string(kObjects - 1) + "}"));
    double find = time_ms(5, [&] {
        ComPtr<ISysObject> found;
        check(list->FindbySysObjectID(last_id.get(), found.out()), "FindbySysObjectID");
        // A lookup that finds nothing ends the run with exit code 2.
        if (!found) std::exit(2);
    });

    auto model = make_model();
    double clone = time_ms(3, [&] {
        // Each run clones into a freshly created empty model, with the creation inside the timing;
        // VARIANT_TRUE asks for the deep copy.
        auto copy = velmora::com::create_instance<ISysModel>(tabulon::CLSID_SysModel);
        check(model->Cloneto(copy.get(), VARIANT_TRUE), "Cloneto");
    });

    std::printf("build of %d objects:             %9.1f ms\n", kObjects, build);
    // The cast to long matches the %ld format whatever width LONG has.
    std::printf("FiltersBy, 3 conditions:          %9.1f ms  (%ld matches)\n", filter, static_cast<long>(matched));
    std::printf("SortsBy, 2 keys:                  %9.1f ms  std::sort of the same values %6.1f ms  ratio %.1fx\n",
                sort, plain_sort, sort / plain_sort);
    std::printf("FindbySysObjectID of the last:    %9.1f ms\n", find);
    std::printf("Cloneto deep, 2,000 x 20:         %9.1f ms\n", clone);
    return 0;
}
