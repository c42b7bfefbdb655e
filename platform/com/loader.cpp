#include "platform/com/loader.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>

#include "platform/com/registry_file.h"

namespace velmora::com {
namespace {

using GetClassObjectFn = HRESULT (*)(REFCLSID, REFIID, void**);
using FactoryMap = std::unordered_map<GUID, ComPtr<IClassFactory>, GuidHash>;

std::atomic<std::uint64_t> refresh_epoch{0};

// Changes whenever this process rewrote the registry or asked for a refresh.
std::uint64_t current_generation() {
    return registry::registry_generation() + (refresh_epoch.load(std::memory_order_relaxed) << 32);
}

// The registry as last read, for the first creation of each class: a program creates many
// classes in a row, and reading the file is the dearest part of it. Every rewrite (by any
// process) replaces the file, which gives it another identity, so a changed file is read again.
std::shared_ptr<const registry::Hive> current_registry() {
    struct Identity {
        std::string path;
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        std::int64_t modified_ns = 0;
        bool operator==(const Identity&) const = default;
    };
    static std::mutex mutex;
    static Identity read_identity;
    static std::shared_ptr<const registry::Hive> read_hive;

    Identity now{registry::registry_path().string()};
    struct stat st {};
    if (::stat(now.path.c_str(), &st) == 0)
        now = {now.path, true, st.st_dev, st.st_ino, st.st_size, std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
    std::lock_guard lock(mutex);
    if (!read_hive || !(read_identity == now)) {
        read_hive = std::make_shared<const registry::Hive>(registry::load_registry(now.path));
        read_identity = now;
    }
    return read_hive;
}

struct Failure {
    HRESULT status;
    std::string message;
};

// Process-wide cache: the factory of each class created so far. Libraries are loaded
// once and never unloaded. No lock is held while a library loads or hands out a factory,
// so a server may create objects from its initialisation without deadlocking.
class ClassCache {
public:
    HRESULT factory(const CLSID& clsid, ComPtr<IClassFactory>& out) {
        const std::uint64_t generation = current_generation();
        {
            std::lock_guard lock(mutex_);
            if (generation_ != generation) {
                factories_.clear();
                generation_ = generation;
            }
            if (auto it = factories_.find(clsid); it != factories_.end()) {
                out = it->second;
                return S_OK;
            }
        }
        if (Failure failure = load(clsid, out); FAILED(failure.status)) {
            set_error_info(failure.message, kServiceSource);
            return failure.status;
        }
        std::lock_guard lock(mutex_);
        if (generation_ == generation) factories_.emplace(clsid, out);
        return S_OK;
    }

private:
    static Failure load(const CLSID& clsid, ComPtr<IClassFactory>& out) {
        const std::string id = guid_string(clsid);
        std::string path;
        try {
            const auto hive = current_registry();
            const std::string* server = hive->value("HKEY_CLASSES_ROOT\\CLSID\\" + id + "\\InprocServer32", "");
            if (!server || server->empty())
                return {REGDB_E_CLASSNOTREG,
                        "类 " + id + " 未在 " + registry::registry_path().string() + " 中注册"};
            path = *server;
        } catch (const ComError& e) {
            return {e.status(), e.what()};
        }
        // dlopen loads a library once and hands back the same handle afterwards.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            return {CO_E_DLLNOTFOUND,
                    "无法加载组件库 " + path + ": " + (why ? why : "未知错误")};
        }
        auto entry = reinterpret_cast<GetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
        if (!entry) return {CO_E_ERRORINDLL, "组件库 " + path + " 没有导出 DllGetClassObject"};
        HRESULT hr = entry(clsid, IID_IClassFactory, out.out_void());
        if (FAILED(hr)) {
            out.reset();
            return {hr, "组件库 " + path + " 不提供类 " + id + "（状态码 " + status_text(hr) + "）"};
        }
        if (!out) return {E_POINTER, "组件库 " + path + " 没有返回 " + id + " 的类工厂"};
        return {S_OK, {}};
    }

    std::mutex mutex_;
    std::uint64_t generation_ = 0;
    FactoryMap factories_;
};

ClassCache& cache() {
    // Never destroyed: factories belong to libraries that stay loaded until exit.
    static ClassCache* c = new ClassCache;
    return *c;
}

// Lock-free front of the cache for the creating thread. Creation comes in runs of a few
// classes (an entity, then each of its fields), so the two classes created last are
// compared before the table is searched.
struct ThreadCache {
    std::uint64_t generation = ~std::uint64_t(0);
    FactoryMap factories;
    const std::pair<const GUID, ComPtr<IClassFactory>>* recent[2] = {nullptr, nullptr};

    const ComPtr<IClassFactory>* find(const CLSID& clsid) {
        for (int i = 0; i < 2; ++i)
            if (recent[i] && recent[i]->first == clsid) {
                if (i == 1) std::swap(recent[0], recent[1]);
                return &recent[0]->second;
            }
        auto it = factories.find(clsid);
        if (it == factories.end()) return nullptr;
        recent[1] = recent[0];
        recent[0] = &*it;
        return &it->second;
    }
};

HRESULT find_factory(const CLSID& clsid, ComPtr<IClassFactory>& out) noexcept {
    try {
        thread_local ThreadCache local;
        const std::uint64_t now = current_generation();
        if (local.generation != now) {
            local.factories.clear();
            local.recent[0] = local.recent[1] = nullptr;
            local.generation = now;
        }
        if (const ComPtr<IClassFactory>* known = local.find(clsid)) {
            out = *known;
            return S_OK;
        }
        HRESULT hr = cache().factory(clsid, out);
        if (SUCCEEDED(hr)) local.factories.emplace(clsid, out);
        return hr;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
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
    ComPtr<IClassFactory> factory;
    HRESULT hr = find_factory(clsid, factory);
    if (FAILED(hr)) return hr;
    return factory->QueryInterface(riid, object);
}

extern "C" HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD, REFIID riid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    ComPtr<IClassFactory> factory;
    HRESULT hr = find_factory(clsid, factory);
    if (FAILED(hr)) return hr;
    return factory->CreateInstance(nullptr, riid, object);
}
