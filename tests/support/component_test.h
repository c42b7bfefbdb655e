// Test support for clients of the component servers: a temporary registry for the whole
// suite holding the libraries the suite registers with the registration tool, and creation
// of objects by class identifier through the component object service.
#pragma once

#include <cstdlib>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "platform/com/bstr.h"
#include "platform/com/comptr.h"
#include "platform/com/loader.h"
#include "tests/support/temp_registry.h"

namespace velmora::testing {

using velmora::com::Bstr;
using velmora::com::ComPtr;

// A new object's interface I, expecting the creation to succeed.
template <class I>
ComPtr<I> make(const CLSID& clsid) {
    ComPtr<I> p;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, velmora::com::iid_of<I>, p.out_void()), S_OK);
    return p;
}

class ComponentTest : public ::testing::Test {
protected:
    // For a suite's SetUpTestSuite: a fresh registry with these libraries registered.
    static void register_libraries(std::initializer_list<const char*> libraries) {
        registry_ = new TempRegistry;
        for (const char* library : libraries) {
            const std::string command = std::string(REGSVR_TOOL) + " " + library;
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
        }
    }
    static void TearDownTestSuite() {
        delete registry_;
        registry_ = nullptr;
    }

    static inline TempRegistry* registry_ = nullptr;
};

}  // namespace velmora::testing
