// Test support for clients of the data store: the library registered for the whole suite,
// and small helpers for calls through interfaces.
#pragma once

#include <dlfcn.h>

#include <string>

#include "store/tabulon.h"
#include "tests/support/component_test.h"

namespace velmora::testing {

class TabulonTest : public ComponentTest {
protected:
    static void SetUpTestSuite() { register_libraries({TABULON_LIBRARY}); }

    // The library as the service loaded it (dlopen hands back the same handle).
    static void* library() {
        ComPtr<IClassFactory> loaded;
        EXPECT_EQ(CoGetClassObject(tabulon::CLSID_Field, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                                   loaded.out_void()),
                  S_OK);
        return dlopen(TABULON_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    }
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
