// Property-style access to fields and field creation through the class-creation service,
// each beside plain C++ doing the same work.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "bench/ratio_reporter.h"
#include "bench/private_registry.h"
#include "platform/com/bstr.h"
#include "platform/com/loader.h"
#include "store/tabulon.h"

namespace {

using velmora::com::Bstr;
using velmora::com::ComPtr;

// Names like those of an entity with twenty properties.
const char16_t* const kNames[] = {u"SysObjectID", u"SysModelID", u"ObjectName", u"ObjectCode", u"ObjectType",
                                  u"Memo", u"Diagram_Left", u"Diagram_Top", u"Diagram_Width", u"Diagram_Height",
                                  u"Diagram_Align", u"Diagram_Brush_Color", u"Diagram_Brush_Style",
                                  u"Diagram_Pen_Color", u"Diagram_Pen_Mode", u"Diagram_Pen_Style",
                                  u"Diagram_Pen_Width", u"Diagram_Font_Name", u"Diagram_Font_Size", u"Diagram_Shape"};
// kCount is 20, the number of names; names_from steps through them two at a time, so each reading
// benchmark rotates over ten of them.
constexpr int kCount = sizeof(kNames) / sizeof(kNames[0]);

// Each call makes a new field through the class-creation service from its class identifier.
ComPtr<IField> new_field() {
    return velmora::com::create_instance<IField>(tabulon::CLSID_Field);
}

// Field i gets name kNames[i] and type integer when i is odd, string when even, and both its text
// and its integer value are set, so either accessor has a value to return whichever type the field
// has.
ComPtr<IFields> entity_fields() {
    auto fields = velmora::com::create_instance<IFields>(tabulon::CLSID_Fields);
    for (int i = 0; i < kCount; ++i) {
        auto f = new_field();
        f->put_FieldName(Bstr(kNames[i]).get());
        f->put_FieldType(i % 2 ? ftInteger : ftString);
        f->put_AsString(Bstr(u"value of the property").get());
        f->put_AsInteger(i);
        fields->Add(f.get());
    }
    return fields;
}

// Every other name: the text properties start at 0, the integer ones at 1.
template <class Name>
std::vector<Name> names_from(int first) {
    std::vector<Name> names;
    // With first 0 this takes indices 0, 2, …, 18 and with first 1 it takes 1, 3, …, 19: ten names
    // each, matching by parity the types entity_fields gave the fields.
    for (int k = first; k < kCount; k += 2) names.emplace_back(kNames[k]);
    return names;
}

// FieldbyName, then the accessor of the property's type.
template <bool Text>
void FieldbyName_Read(benchmark::State& state) {
    auto fields = entity_fields();
    auto names = names_from<Bstr>(Text ? 0 : 1);
    std::size_t i = 0;
    for (auto _ : state) {
        ComPtr<IField> f;
        // The index wraps modulo the ten names, so successive iterations look up different fields
        // in turn instead of repeating one look-up.
        fields->FieldbyName(names[i++ % names.size()].get(), f.out());
        if constexpr (Text) {
            Bstr value;
            f->get_AsString(value.out());
            // DoNotOptimize keeps the value observable, so the compiler cannot drop the accessor
            // call as dead work.
            benchmark::DoNotOptimize(value.get());
        } else {
            LONG value = 0;
            f->get_AsInteger(&value);
            benchmark::DoNotOptimize(value);
        }
    }
}

// The same look-ups in a plain hash map.
template <bool Text>
void Plain_map_Read(benchmark::State& state) {
    using Value = std::conditional_t<Text, std::u16string, int>;
    // The map holds all twenty names, with the value type chosen by Text, so it is as large as the
    // field collection while only the same ten names are looked up.
    std::unordered_map<std::u16string, Value> m;
    for (int k = 0; k < kCount; ++k) {
        if constexpr (Text)
            m[kNames[k]] = u"value of the property";
        else
            m[kNames[k]] = k;
    }
    auto names = names_from<std::u16string>(Text ? 0 : 1);
    std::size_t i = 0;
    for (auto _ : state) {
        // Every name looked up was inserted above, so find always hits and the result can be
        // dereferenced directly.
        Value value = m.find(names[i++ % names.size()])->second;
        benchmark::DoNotOptimize(value);
    }
}

// Creates and releases one field per iteration through the raw CoCreateInstance call, so the
// figure covers both creation and destruction through the service.
void Create_Field(benchmark::State& state) {
    for (auto _ : state) {
        IField* f = nullptr;
        CoCreateInstance(tabulon::CLSID_Field, nullptr, CLSCTX_INPROC_SERVER, velmora::com::iid_of<IField>,
                         reinterpret_cast<void**>(&f));
        benchmark::DoNotOptimize(f);
        f->Release();
    }
}

// A plain struct with the same slots as a field.
struct PlainField {
    std::u16string name, display, text;
    int size = 0, type = 0, integer = 0;
    bool boolean = false;
    double real = 0, date = 0;
    // Value-initialised, so the VARIANT starts all zero like the numeric slots.
    VARIANT variant{};
};

void Plain_new_struct(benchmark::State& state) {
    for (auto _ : state) {
        // Allocating and deleting the struct on the heap is the plain peer of creating and
        // releasing a field.
        auto* f = new PlainField;
        benchmark::DoNotOptimize(f);
        delete f;
    }
}

// These names are the keys the reporter stores times under; the pairs passed to print_ratios must
// use the same strings.
BENCHMARK(FieldbyName_Read<true>)->Name("FieldbyName_AsString");
BENCHMARK(Plain_map_Read<true>)->Name("Plain_map_string");
BENCHMARK(FieldbyName_Read<false>)->Name("FieldbyName_AsInteger");
BENCHMARK(Plain_map_Read<false>)->Name("Plain_map_integer");
BENCHMARK(Create_Field);
BENCHMARK(Plain_new_struct);


}  // namespace

int main(int argc, char** argv) {
    // The store library must be registered before any benchmark creates a field or collection;
    // when it is not, the run stops with status 1.
    velmora::bench::PrivateRegistry registry(TABULON_LIBRARY);
    if (!registry.ok()) {
        std::fprintf(stderr, "could not register %s\n", TABULON_LIBRARY);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    velmora::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Each pair prints the subject's cost as a multiple of its peer; a pair with a benchmark that
    // did not run is skipped.
    reporter.print_ratios({{"FieldbyName_AsString", "Plain_map_string"},
                           {"FieldbyName_AsInteger", "Plain_map_integer"},
                           {"Create_Field", "Plain_new_struct"}});
    benchmark::Shutdown();
    return 0;
}
