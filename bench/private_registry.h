// Benchmarks register the data store into a registry file of their own for the run.
#pragma once

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/com/types.h"

namespace velmora::bench {

class PrivateRegistry {
public:
    // Registers the library at path; ok() tells whether it worked.
    explicit PrivateRegistry(const char* library) {
        dir_ = std::filesystem::temp_directory_path() / ("velmora-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        setenv("VELMORA_REGISTRY", (dir_ / "registry.reg").c_str(), 1);
        ok_ = add(library);
    }
    ~PrivateRegistry() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    PrivateRegistry(const PrivateRegistry&) = delete;
    PrivateRegistry& operator=(const PrivateRegistry&) = delete;
    bool ok() const { return ok_; }
    const std::filesystem::path& dir() const { return dir_; }
    // Registers one more library into the same registry.
    bool add(const char* library) {
        void* lib = dlopen(library, RTLD_NOW);
        auto reg = lib ? reinterpret_cast<HRESULT (*)()>(dlsym(lib, "DllRegisterServer")) : nullptr;
        return reg && reg() == S_OK;
    }

private:
    std::filesystem::path dir_;
    bool ok_ = false;
};

}  // namespace velmora::bench
