// Model files at scale: a model of 10,000 objects with 20 properties each and 5,000 foreign
// keys, saved and opened through the storage component; the open time beside pugixml
// parsing the same file alone, in the same run.
#include <pugixml.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "bench/private_registry.h"
#include "components/storage/storage.h"
#include "platform/com/ansi_text.h"
#include "platform/com/bstr.h"
#include "platform/com/loader.h"

namespace {

using velmora::com::Bstr;
using velmora::com::ComPtr;

// Any failing HRESULT ends the benchmark with exit code 1 after printing the step name and the
// error text taken for that result, so a run either prints every figure or none.
void check(HRESULT hr, const char* what) {
    if (FAILED(hr)) {
        std::fprintf(stderr, "%s failed: %s\n", what, velmora::com::take_error(hr).what());
        std::exit(1);
    }
}

// Wall time of a single call of f in milliseconds. It uses the monotonic steady clock, so clock
// adjustments cannot skew it, and there is no repetition or median.
double ms_of(const std::function<void()>& f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// UTF-8 text to the wide string the model's setters take.
Bstr text(const std::string& s) { return Bstr(velmora::com::from_utf8(s)); }

// Returns the manager rather than the model so the whole tree stays owned and WriteModel can be
// given the manager. It builds 10,000 × 20 = 200,000 properties plus 5,000 foreign keys.
ComPtr<ITabulonManager> make_model() {
    auto manager = velmora::com::create_instance<ITabulonManager>(tabulon::CLSID_TabulonManager);
    ComPtr<ISysModelList> models;
    manager->get_SysModelList(models.out());
    ComPtr<ISysModel> model;
    check(models->New(model.out()), "New model");
    model->put_SysModelName(text("Bench model").get());
    ComPtr<ISysObjectList> objects;
    model->get_SysObjectList(objects.out());
    for (int i = 0; i < 10000; ++i) {
        ComPtr<ISysObject> o;
        check(objects->New(o.out()), "New object");
        o->put_SysObjectID(text("{object-" + std::to_string(i) + "}").get());
        o->put_ObjectName(text("Table" + std::to_string(i)).get());
        // Left cycles through 0..999 and Top rises by one every ten objects; object 2345, for
        // example, gets Left 345 and Top 234.
        o->put_Diagram_Left(i % 1000);
        o->put_Diagram_Top(i / 10);
        ComPtr<ISysPropertyList> properties;
        o->get_SysPropertyList(properties.out());
        for (int k = 0; k < 20; ++k) {
            ComPtr<ISysProperty> p;
            check(properties->New(p.out()), "New property");
            p->put_PropertyName(text("Column" + std::to_string(k)).get());
            // Properties k = 0, 5, 10, 15 get type 3 and the rest get 24, while only property 0 is
            // primary.
            p->put_PropertyType(k % 5 == 0 ? 3 : 24);
            p->put_PropertySize(k * 10);
            p->put_IsPrimary(k == 0 ? VARIANT_TRUE : VARIANT_FALSE);
        }
    }
    ComPtr<ISysForeignList> foreigns;
    model->get_SysForeignList(foreigns.out());
    for (int i = 0; i < 5000; ++i) {
        ComPtr<ISysForeign> f;
        check(foreigns->New(f.out()), "New foreign key");
        // Key i links Table i to Table i+1. Even the last, i = 4999, points at Table5000, which
        // exists because objects run up to Table9999.
        f->put_ForeignObject(text("Table" + std::to_string(i)).get());
        f->put_PrimaryObject(text("Table" + std::to_string(i + 1)).get());
        f->put_ForeignKey(text("Column1").get());
        f->put_PrimaryKey(text("Column0").get());
    }
    return manager;
}

}  // namespace

int main() {
    velmora::bench::PrivateRegistry registry(TABULON_LIBRARY);
    // Both libraries must register before anything is built; otherwise the run stops with exit
    // code 1.
    if (!registry.ok() || !registry.add(STORAGE_LIBRARY)) {
        std::fprintf(stderr, "could not register the components\n");
        return 1;
    }
    auto model = make_model();
    // The file lives in the registry's directory.
    const std::string path = (registry.dir() / "bench.vmd").string();
    auto fm = velmora::com::create_instance<IFileManager>(velmora::storage::CLSID_FileManager);

    double save = ms_of([&] {
        ComPtr<IStorageDocument> doc;
        check(fm->CreateDocument(text(path).get(), doc.out()), "CreateDocument");
        check(fm->WriteModel(model.get(), doc.get(), VARIANT_TRUE), "WriteModel");
    });
    ComPtr<ITabulonManager> loaded;
    // The timing includes creating a fresh, empty manager, so "open" covers opening the document
    // and reading the whole model into it.
    double open = ms_of([&] {
        loaded = velmora::com::create_instance<ITabulonManager>(tabulon::CLSID_TabulonManager);
        ComPtr<IStorageDocument> doc;
        check(fm->OpenDocument(text(path).get(), doc.out()), "OpenDocument");
        check(fm->ReadModel(loaded.get(), doc.get(), VARIANT_TRUE), "ReadModel");
    });
    // Teardown of the loaded tree is timed on its own so it is not part of the open figure.
    double release = ms_of([&] { loaded.reset(); });
    // The peer reads the file into memory and parses it with pugixml, keeping single
    // whitespace-only PCDATA. Reading the file is inside the timing, as it is for OpenDocument. A
    // parse failure exits with code 2.
    double parse = ms_of([&] {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        std::string s = content.str();
        pugi::xml_document doc;
        if (!doc.load_buffer(s.data(), s.size(), pugi::parse_default | pugi::parse_ws_pcdata_single)) std::exit(2);
    });
    std::printf("model: 10,000 objects x 20 properties, 5,000 foreign keys\n");
    std::printf("file size:                 %9.1f MB\n", std::filesystem::file_size(path) / 1e6);
    std::printf("save (WriteModel):         %9.1f ms\n", save);
    std::printf("open (OpenDocument+Read):  %9.1f ms   pugixml parse alone %7.1f ms   ratio %.1fx\n", open, parse,
                open / parse);
    std::printf("release of the opened model: %7.1f ms\n", release);
    return 0;
}
