#include "platform/com/self_registration.h"

#include <dlfcn.h>

#include <filesystem>

#include "platform/com/interfaces.h"
#include "platform/com/loader.h"

namespace velmora::com {

namespace {

bool reachable(const CLSID& clsid) {
    void* factory = nullptr;
    const HRESULT hr = CoGetClassObject(clsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, &factory);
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
        if (reachable(s.probe)) continue;
        const std::filesystem::path library = find_beside(program_dir, s.file);
        if (library.empty())
            throw ComError(REGDB_E_CLASSNOTREG, std::string("The component library ") + s.file +
                                                    " is neither registered nor found beside the program in " +
                                                    program_dir);
        void* handle = dlopen(library.c_str(), RTLD_NOW);
        if (!handle) throw ComError(E_FAIL, "Cannot load " + library.string() + ": " + dlerror());
        auto reg = reinterpret_cast<HRESULT (*)()>(dlsym(handle, "DllRegisterServer"));
        if (!reg) throw ComError(E_FAIL, library.string() + " has no DllRegisterServer");
        if (const HRESULT hr = reg(); FAILED(hr)) throw take_error(hr);
        registered = true;
    }
    if (registered) refresh_class_cache();
}

}  // namespace velmora::com
