// Test support for clients of the storage component: a temporary registry holding the data
// store and the storage component, registered by the registration tool.
#pragma once

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "components/storage/storage.h"
#include "platform/com/bstr.h"
#include "platform/com/comptr.h"
#include "platform/com/loader.h"
#include "tests/support/temp_registry.h"

namespace velmora::testing {

using velmora::com::Bstr;
using velmora::com::ComPtr;

class StorageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        registry_ = new TempRegistry;
        for (const char* library : {TABULON_LIBRARY, STORAGE_LIBRARY}) {
            std::string command = std::string(REGSVR_TOOL) + " " + library;
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
        }
    }
    static void TearDownTestSuite() {
        delete registry_;
        registry_ = nullptr;
    }

    template <class I>
    static ComPtr<I> make(const CLSID& clsid) {
        ComPtr<I> p;
        EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, velmora::com::iid_of<I>, p.out_void()), S_OK);
        return p;
    }

    static inline TempRegistry* registry_ = nullptr;
};

}  // namespace velmora::testing
