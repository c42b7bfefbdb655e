// Test support for clients of the data store: a temporary registry with the library
// registered by the registration tool, and small helpers for calls through interfaces.
#pragma once

#include <dlfcn.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/com/bstr.h"
#include "platform/com/comptr.h"
#include "platform/com/loader.h"
#include "store/tabulon.h"
#include "tests/support/temp_registry.h"

namespace velmora::testing {

using velmora::com::Bstr;
using velmora::com::ComPtr;

inline int run_regsvr(const std::string& args) {
    std::string command = std::string(REGSVR_TOOL) + " " + args + " 2>/dev/null";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Registers the library into a fresh registry for the whole suite.
class TabulonTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        registry_ = new TempRegistry;
        ASSERT_EQ(run_regsvr(TABULON_LIBRARY), 0);
    }
    static void TearDownTestSuite() {
        delete registry_;
        registry_ = nullptr;
    }

    template <class I>
    static ComPtr<I> create(const CLSID& clsid) {
        ComPtr<I> p;
        EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, velmora::com::iid_of<I>, p.out_void()), S_OK);
        return p;
    }

    // The library as the service loaded it (dlopen hands back the same handle).
    static void* library() {
        ComPtr<IClassFactory> loaded;
        EXPECT_EQ(CoGetClassObject(tabulon::CLSID_Field, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                                   loaded.out_void()),
                  S_OK);
        return dlopen(TABULON_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    }

    static inline TempRegistry* registry_ = nullptr;
};

// A field with name and type set.
inline ComPtr<IField> make_field(const std::u16string& name, TFieldType type) {
    ComPtr<IField> f;
    EXPECT_EQ(CoCreateInstance(tabulon::CLSID_Field, nullptr, CLSCTX_INPROC_SERVER, velmora::com::iid_of<IField>,
                               f.out_void()),
              S_OK);
    Bstr n(name);
    f->put_FieldName(n.get());
    f->put_FieldType(type);
    return f;
}

inline std::u16string as_string(IField* f) {
    Bstr s;
    EXPECT_EQ(f->get_AsString(s.out()), S_OK);
    return s.str();
}

inline std::u16string field_name(IField* f) {
    Bstr s;
    EXPECT_EQ(f->get_FieldName(s.out()), S_OK);
    return s.str();
}

}  // namespace velmora::testing
