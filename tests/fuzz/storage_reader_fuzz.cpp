// Feeds the storage component's readers arbitrary bytes: once as XML text through the XML
// manager and the per-kind XML objects, once as a model file through the file manager.
// Failing statuses are expected; crashes, hangs, leaks and sanitizer reports are not.
#include <dlfcn.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "components/storage/storage.h"
#include "platform/com/ansi_text.h"
#include "platform/com/bstr.h"
#include "platform/com/comptr.h"
#include "platform/com/error.h"
#include "platform/com/loader.h"

namespace {

using velmora::com::Bstr;
using velmora::com::ComPtr;

std::filesystem::path g_dir;    // this process's registry and input file
std::filesystem::path g_input;  // the file the model reader opens, rewritten per input
Bstr* g_input_path = nullptr;

[[noreturn]] void die(const std::string& why) {
    std::fprintf(stderr, "storage_reader_fuzz: %s\n", why.c_str());
    std::abort();
}

void remove_dir() {
    std::error_code ec;
    if (!g_dir.empty()) std::filesystem::remove_all(g_dir, ec);
}

// Registers a component server into the current registry the way the registration tool does.
void register_library(const char* path) {
    // Never closed: the class factories and coverage counters live in the library.
    void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!handle) die(std::string("cannot load ") + path + ": " + dlerror());
    using Entry = HRESULT (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(handle, "DllRegisterServer"));
    if (!entry) die(std::string(path) + " has no DllRegisterServer");
    if (HRESULT hr = entry(); FAILED(hr)) die(std::string("DllRegisterServer failed for ") + path);
}

template <class I>
ComPtr<I> make(const CLSID& clsid) {
    ComPtr<I> p;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, velmora::com::iid_of<I>, p.out_void())) || !p)
        die("cannot create an object the registry names");
    return p;
}

template <class Item, class XML, class List>
void read_xml_list(const CLSID& xml_class, const CLSID& list_class, IXmlNode* root, VARIANT_BOOL children) {
    auto xml = make<XML>(xml_class);
    auto list = make<List>(list_class);
    if (FAILED(xml->ReadList(list.get(), root, children))) velmora::com::clear_error_info();
    // What was read is handed out again, so that every entity added is reached.
    LONG count = 0;
    if (FAILED(list->get_Count(&count))) die("a list cannot count its entities");
    for (LONG i = 0; i < count; ++i) {
        ComPtr<Item> item;
        if (FAILED(list->get_Items(i, item.out())) || !item) die("a list lost an entity it counted");
    }
}

void fuzz_xml_text(std::string_view bytes) {
    using namespace velmora::storage;
    auto manager = make<IXMLManager>(CLSID_XMLManager);
    Bstr text(velmora::com::from_utf8(bytes));
    if (FAILED(manager->LoadXML(text.get()))) {
        velmora::com::clear_error_info();
        return;
    }
    ComPtr<IXmlNode> root;
    if (FAILED(manager->get_DocumentElement(root.out())) || !root) {
        velmora::com::clear_error_info();
        return;
    }
    read_xml_list<ISysModel, ISysModelXML, ISysModelList>(CLSID_SysModelXML, tabulon::CLSID_SysModelList, root.get(), VARIANT_TRUE);
    read_xml_list<ISysObject, ISysObjectXML, ISysObjectList>(CLSID_SysObjectXML, tabulon::CLSID_SysObjectList, root.get(),
                                                 VARIANT_TRUE);
    read_xml_list<ISysMapRule, ISysMapRuleXML, ISysMapRuleList>(CLSID_SysMapRuleXML, tabulon::CLSID_SysMapRuleList, root.get(),
                                                   VARIANT_TRUE);
    read_xml_list<ISysTypeDef, ISysTypeDefXML, ISysTypeDefList>(CLSID_SysTypeDefXML, tabulon::CLSID_SysTypeDefList, root.get(),
                                                   VARIANT_FALSE);
}

void fuzz_model_file(const uint8_t* data, size_t size) {
    FILE* f = std::fopen(g_input.c_str(), "wb");
    if (!f) die("cannot write " + g_input.string());
    if (size && std::fwrite(data, 1, size, f) != size) die("cannot write " + g_input.string());
    if (std::fclose(f) != 0) die("cannot write " + g_input.string());

    using namespace velmora::storage;
    auto files = make<IFileManager>(CLSID_FileManager);
    ComPtr<IStorageDocument> doc;
    if (FAILED(files->OpenDocument(g_input_path->get(), doc.out())) || !doc) {
        velmora::com::clear_error_info();
        return;
    }
    auto model = make<ITabulonManager>(tabulon::CLSID_TabulonManager);
    if (FAILED(files->ReadModel(model.get(), doc.get(), VARIANT_TRUE))) velmora::com::clear_error_info();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) die("cannot make a temporary folder");
    g_dir = pattern;
    std::atexit(remove_dir);
    setenv("VELMORA_REGISTRY", (g_dir / "registry.reg").c_str(), 1);
    velmora::com::refresh_class_cache();
    register_library(TABULON_LIBRARY);
    register_library(STORAGE_LIBRARY);
    g_input = g_dir / "input.vmd";
    g_input_path = new Bstr(velmora::com::from_utf8(g_input.string()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_xml_text(std::string_view(reinterpret_cast<const char*>(data), size));
    fuzz_model_file(data, size);
    return 0;
}
