// velmora-regsvr: registers a component server library, or unregisters it with -u, and
// lists what the registry holds with -l.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/com/error.h"
#include "platform/com/registry_file.h"

namespace {

using namespace velmora::com;

// Exit status 2 means bad arguments, which sets it apart from the status 1 used for failures.
int usage() {
    std::fprintf(stderr, "usage: velmora-regsvr [-u] LIBRARY\n       velmora-regsvr -l\n");
    return 2;
}

int fail(const std::string& library, const std::string& message) {
    std::fprintf(stderr, "velmora-regsvr: %s: %s\n", library.c_str(), message.c_str());
    return 1;
}

// For each class ID under the CLSID key, prints the default values of its ProgID and
// InprocServer32 subkeys, or "-" where one is absent.
int list_registered() {
    try {
        registry::Hive hive = registry::load_registry();
        const std::string root = "HKEY_CLASSES_ROOT\\CLSID";
        for (const std::string& clsid : hive.subkeys(root)) {
            const std::string key = root + "\\" + clsid;
            const std::string* progid = hive.value(key + "\\ProgID", "");
            const std::string* path = hive.value(key + "\\InprocServer32", "");
            std::printf("%s %-28s %s\n", clsid.c_str(), progid ? progid->c_str() : "-",
                        path ? path->c_str() : "-");
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmora-regsvr: %s\n", e.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool unregister = false;
    std::string library;
    for (int i = 1; i < argc; ++i) {
        // "-u" may appear anywhere, "-l" is accepted only as the sole argument, and a second
        // library name is a usage error.
        if (std::strcmp(argv[i], "-u") == 0)
            unregister = true;
        else if (std::strcmp(argv[i], "-l") == 0)
            return argc == 2 ? list_registered() : usage();
        else if (library.empty())
            library = argv[i];
        else
            return usage();
    }
    if (library.empty()) return usage();

    // A bare file name would make dlopen search the library path; load the file given.
    std::string path = library.find('/') == std::string::npos ? "./" + library : library;
    // RTLD_NOW resolves every symbol at load time, so missing dependencies are reported here
    // rather than during the call.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        return fail(library, std::string("cannot load the library: ") + (why ? why : "unknown error"));
    }
    const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    // Both entry points take no arguments and return an HRESULT.
    auto fn = reinterpret_cast<HRESULT (*)()>(dlsym(handle, entry));
    if (!fn) return fail(library, std::string("does not export ") + entry);
    HRESULT hr = fn();
    if (FAILED(hr)) {
        // take_error provides the message that goes with the failing HRESULT, shown after its
        // status text.
        ComError e = take_error(hr);
        return fail(library, std::string(entry) + " failed (" + status_text(hr) + "): " + e.what());
    }
    return 0;
}
