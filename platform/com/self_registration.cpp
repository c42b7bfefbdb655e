/*
 * Makes sure each component server a program ships with is registered, preferring the copy
 * installed beside the program. For each server it looks for the library in ../lib, then in the
 * program's folder. A found file is registered unless the InprocServer32 default value for the
 * probe class already names that same file. When no file is found, any registration that can
 * create the probe class is accepted. The class cache is refreshed once if anything was
 * registered.
 */
#include "platform/com/self_registration.h"

#include <dlfcn.h>

#include <filesystem>

#include "platform/com/ansi_text.h"
#include "platform/com/guid.h"
#include "platform/com/interfaces.h"
#include "platform/com/registry_file.h"
#include "platform/com/loader.h"

namespace velmora::com {

namespace {

// The library the registry names for the class, or empty.
std::filesystem::path registered_library(const CLSID& clsid) {
    // The registry file is read afresh for each server checked, so it includes registrations made
    // earlier in the loop.
    const registry::Hive hive = registry::load_registry();
    const std::string key = "HKEY_CLASSES_ROOT\\CLSID\\" + to_utf8(guid_text(clsid)) + "\\InprocServer32";
    const std::string* path = hive.value(key, "");
    return path ? std::filesystem::path(*path) : std::filesystem::path();
}

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    // An empty registered path or any filesystem error counts as a different file, which leads to
    // registering again.
    return !a.empty() && std::filesystem::equivalent(a, b, ec);
}

bool reachable(const CLSID& clsid) {
    void* factory = nullptr;
    const HRESULT hr = CoGetClassObject(clsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, &factory);
    // Clears any error info the probe call set, so a failed probe leaves none behind for the
    // caller.
    clear_error_info();
    if (FAILED(hr)) return false;
    static_cast<IUnknown*>(factory)->Release();
    return true;
}

std::filesystem::path find_beside(const std::string& program_dir, const char* file) {
    const std::filesystem::path dir(program_dir);
    for (const auto& candidate : {dir / ".." / "lib" / file, dir / file})
        if (std::filesystem::exists(candidate)) return std::filesystem::weakly_canonical(candidate);
    return {};
}

}  // namespace

void register_shipped_servers(const std::string& program_dir, std::span<const ShippedServer> servers) {
    bool registered = false;
    for (const ShippedServer& s : servers) {
        const std::filesystem::path library = find_beside(program_dir, s.file);
        // The program uses the servers it ships with: another install's registration is
        // replaced; without one beside it, any reachable registration serves.
        if (library.empty() ? reachable(s.probe) : same_file(registered_library(s.probe), library)) continue;
        if (library.empty())
            throw ComError(REGDB_E_CLASSNOTREG, std::string("组件库 ") + s.file + " 既未注册，在程序所在的文件夹 " +
                                                    program_dir + " 中也找不到");
        void* handle = dlopen(library.c_str(), RTLD_NOW);
        if (!handle) throw ComError(E_FAIL, "无法加载 " + library.string() + ": " + dlerror());
        auto reg = reinterpret_cast<HRESULT (*)()>(dlsym(handle, "DllRegisterServer"));
        if (!reg) throw ComError(E_FAIL, library.string() + " 没有 DllRegisterServer");
        // A failed registration status is thrown through take_error.
        if (const HRESULT hr = reg(); FAILED(hr)) throw take_error(hr);
        registered = true;
    }
    // Refreshed so that later creations in this process see the new registrations.
    if (registered) refresh_class_cache();
}

}  // namespace velmora::com
