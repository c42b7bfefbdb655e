// Property-style access to fields and field creation through the class-creation service,
// each beside plain C++ doing the same work.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "bench/ratio_reporter.h"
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
constexpr int kCount = sizeof(kNames) / sizeof(kNames[0]);

ComPtr<IField> new_field() {
    return velmora::com::create_instance<IField>(tabulon::CLSID_Field);
}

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

void FieldbyName_AsString(benchmark::State& state) {
    auto fields = entity_fields();
    int i = 0;
    std::vector<Bstr> names;
    for (int k = 0; k < kCount; k += 2) names.emplace_back(kNames[k]);
    for (auto _ : state) {
        ComPtr<IField> f;
        fields->FieldbyName(names[i++ % names.size()].get(), f.out());
        Bstr value;
        f->get_AsString(value.out());
        benchmark::DoNotOptimize(value.get());
    }
}

void FieldbyName_AsInteger(benchmark::State& state) {
    auto fields = entity_fields();
    int i = 0;
    std::vector<Bstr> names;
    for (int k = 1; k < kCount; k += 2) names.emplace_back(kNames[k]);
    for (auto _ : state) {
        ComPtr<IField> f;
        fields->FieldbyName(names[i++ % names.size()].get(), f.out());
        LONG value = 0;
        f->get_AsInteger(&value);
        benchmark::DoNotOptimize(value);
    }
}

std::unordered_map<std::u16string, std::u16string> plain_texts() {
    std::unordered_map<std::u16string, std::u16string> m;
    for (int i = 0; i < kCount; ++i) m[kNames[i]] = u"value of the property";
    return m;
}

void Plain_map_string(benchmark::State& state) {
    auto m = plain_texts();
    int i = 0;
    std::vector<std::u16string> names;
    for (int k = 0; k < kCount; k += 2) names.emplace_back(kNames[k]);
    for (auto _ : state) {
        std::u16string value = m.find(names[i++ % names.size()])->second;
        benchmark::DoNotOptimize(value.data());
    }
}

void Plain_map_integer(benchmark::State& state) {
    std::unordered_map<std::u16string, int> m;
    for (int k = 0; k < kCount; ++k) m[kNames[k]] = k;
    int i = 0;
    std::vector<std::u16string> names;
    for (int k = 1; k < kCount; k += 2) names.emplace_back(kNames[k]);
    for (auto _ : state) {
        int value = m.find(names[i++ % names.size()])->second;
        benchmark::DoNotOptimize(value);
    }
}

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
    VARIANT variant{};
};

void Plain_new_struct(benchmark::State& state) {
    for (auto _ : state) {
        auto* f = new PlainField;
        benchmark::DoNotOptimize(f);
        delete f;
    }
}

BENCHMARK(FieldbyName_AsString);
BENCHMARK(Plain_map_string);
BENCHMARK(FieldbyName_AsInteger);
BENCHMARK(Plain_map_integer);
BENCHMARK(Create_Field);
BENCHMARK(Plain_new_struct);

// Registers the data store into a private registry file for this run.
bool register_store() {
    auto dir = std::filesystem::temp_directory_path() / ("velmora-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    setenv("VELMORA_REGISTRY", (dir / "registry.reg").c_str(), 1);
    void* lib = dlopen(TABULON_LIBRARY, RTLD_NOW);
    auto reg = lib ? reinterpret_cast<HRESULT (*)()>(dlsym(lib, "DllRegisterServer")) : nullptr;
    return reg && reg() == S_OK;
}

}  // namespace

int main(int argc, char** argv) {
    if (!register_store()) {
        std::fprintf(stderr, "could not register %s\n", TABULON_LIBRARY);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    velmora::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios({{"FieldbyName_AsString", "Plain_map_string"},
                           {"FieldbyName_AsInteger", "Plain_map_integer"},
                           {"Create_Field", "Plain_new_struct"}});
    std::filesystem::remove_all(std::filesystem::path(std::getenv("VELMORA_REGISTRY")).parent_path());
    benchmark::Shutdown();
    return 0;
}
