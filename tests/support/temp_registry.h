// Points the registry at a fresh file in a temporary folder for one test, and restores the
// previous setting afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/com/loader.h"

namespace velmora::testing {

using velmora::com::refresh_class_cache;

class TempRegistry {
public:
    TempRegistry() {
        // mkdtemp replaces the six X's in place with a unique suffix, so the pattern has to live
        // in a writable buffer.
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-test-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        // Whether the variable was set is kept apart from its value, so the destructor can tell an
        // unset variable from an empty one.
        if (const char* old = std::getenv("VELMORA_REGISTRY")) previous_ = old, had_previous_ = true;
        setenv("VELMORA_REGISTRY", path().c_str(), 1);
        // The class cache is refreshed after each change of the variable, here and in the
        // destructor.
        refresh_class_cache();
    }
    ~TempRegistry() {
        if (had_previous_)
            setenv("VELMORA_REGISTRY", previous_.c_str(), 1);
        else
            unsetenv("VELMORA_REGISTRY");
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(dir_, ec);
        refresh_class_cache();
    }
    TempRegistry(const TempRegistry&) = delete;
    TempRegistry& operator=(const TempRegistry&) = delete;

    std::filesystem::path dir() const { return dir_; }
    // The file lives inside the temporary folder and exists only once something writes it.
    std::filesystem::path path() const { return dir_ / "registry.reg"; }
    std::string text() const {
        std::ifstream in(path());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void write(const std::string& text) const { std::ofstream(path()) << text; }

private:
    std::filesystem::path dir_;
    std::string previous_;
    bool had_previous_ = false;
};

}  // namespace velmora::testing
