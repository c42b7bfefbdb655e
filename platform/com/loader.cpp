#include "platform/com/loader.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/com/registry_file.h"

namespace velmora::com {
namespace {

using GetClassObjectFn = HRESULT (*)(REFCLSID, REFIID, void**);

std::atomic<std::uint64_t> refresh_epoch{0};

// Changes whenever this process rewrote the registry or asked for a refresh.
std::uint64_t current_generation() {
    return registry::registry_generation() + (refresh_epoch.load(std::memory_order_relaxed) << 32);
}

struct Failure {
    HRESULT status;
    std::string message;
};

// Process-wide cache: loaded libraries (never unloaded) and the factory of each class.
// The factories are dropped when this process rewrites the registry.
class ClassCache {
public:
    HRESULT factory(const CLSID& clsid, IClassFactory** out) {
        std::lock_guard lock(mutex_);
        drop_if_stale();
        auto it = factories_.find(clsid);
        if (it == factories_.end()) {
            ComPtr<IClassFactory> f;
            if (Failure failure = load(clsid, f); FAILED(failure.status)) {
                set_error_info(failure.message, kServiceSource);
                return failure.status;
            }
            it = factories_.emplace(clsid, std::move(f)).first;
        }
        *out = it->second.get();
        return S_OK;
    }
    std::uint64_t generation() const { return generation_; }

private:
    void drop_if_stale() {
        std::uint64_t now = current_generation();
        if (now != generation_) {
            factories_.clear();
            generation_ = now;
        }
    }

    Failure load(const CLSID& clsid, ComPtr<IClassFactory>& out) {
        const std::string id = guid_string(clsid);
        std::string path;
        try {
            registry::Hive hive = registry::load_registry();
            const std::string* server =
                hive.value("HKEY_CLASSES_ROOT\\CLSID\\" + id + "\\InprocServer32", "");
            if (!server || server->empty())
                return {REGDB_E_CLASSNOTREG, "Class " + id + " is not registered in " +
                                                 registry::registry_path().string()};
            path = *server;
        } catch (const ComError& e) {
            return {e.status(), e.what()};
        }
        GetClassObjectFn entry = nullptr;
        if (Failure f = entry_point(path, entry); FAILED(f.status)) return f;
        HRESULT hr = entry(clsid, IID_IClassFactory, out.out_void());
        if (FAILED(hr)) {
            out.reset();
            return {hr, "Component library " + path + " does not serve class " + id + " (status " +
                            status_text(hr) + ")"};
        }
        if (!out) return {E_POINTER, "Component library " + path + " returned no factory for " + id};
        return {S_OK, {}};
    }

    Failure entry_point(const std::string& path, GetClassObjectFn& entry) {
        void* handle;
        if (auto it = libraries_.find(path); it != libraries_.end()) {
            handle = it->second;
        } else {
            handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!handle) {
                const char* why = dlerror();
                return {CO_E_DLLNOTFOUND, "Could not load component library " + path + ": " +
                                              (why ? why : "unknown error")};
            }
            libraries_.emplace(path, handle);
        }
        entry = reinterpret_cast<GetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
        if (!entry)
            return {CO_E_ERRORINDLL, "Component library " + path + " does not export DllGetClassObject"};
        return {S_OK, {}};
    }

    std::mutex mutex_;
    std::uint64_t generation_ = 0;
    std::unordered_map<std::string, void*> libraries_;
    std::unordered_map<GUID, ComPtr<IClassFactory>, GuidHash> factories_;
};

ClassCache& cache() {
    // Never destroyed: factories belong to libraries that stay loaded until exit.
    static ClassCache* c = new ClassCache;
    return *c;
}

// Lock-free front of the cache for the creating thread. Factories live as long as their
// library, which is never unloaded, so plain pointers are safe here.
struct ThreadCache {
    std::uint64_t generation = ~std::uint64_t(0);
    std::unordered_map<GUID, IClassFactory*, GuidHash> factories;
};

HRESULT find_factory(const CLSID& clsid, IClassFactory** out) {
    thread_local ThreadCache local;
    std::uint64_t now = current_generation();
    if (local.generation != now) {
        local.factories.clear();
        local.generation = now;
    }
    if (auto it = local.factories.find(clsid); it != local.factories.end()) {
        *out = it->second;
        return S_OK;
    }
    HRESULT hr = cache().factory(clsid, out);
    if (SUCCEEDED(hr)) local.factories.emplace(clsid, *out);
    return hr;
}

thread_local int init_count = 0;

}  // namespace

void refresh_class_cache() { refresh_epoch.fetch_add(1, std::memory_order_relaxed); }
}  // namespace velmora::com

using namespace velmora::com;

extern "C" HRESULT CoInitialize(void*) { return CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }

extern "C" HRESULT CoInitializeEx(void*, DWORD) { return init_count++ == 0 ? S_OK : S_FALSE; }

extern "C" void CoUninitialize() {
    if (init_count > 0 && --init_count == 0) clear_error_info();
}

extern "C" HRESULT CoGetClassObject(REFCLSID clsid, DWORD, void*, REFIID riid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    IClassFactory* factory = nullptr;
    HRESULT hr = find_factory(clsid, &factory);
    if (FAILED(hr)) return hr;
    return factory->QueryInterface(riid, object);
}

extern "C" HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD, REFIID riid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) {
        set_error_info(std::string("Aggregation is not supported"), kServiceSource);
        return CLASS_E_NOAGGREGATION;
    }
    IClassFactory* factory = nullptr;
    HRESULT hr = find_factory(clsid, &factory);
    if (FAILED(hr)) return hr;
    return factory->CreateInstance(nullptr, riid, object);
}
