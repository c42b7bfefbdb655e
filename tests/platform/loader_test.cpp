// Creation by class identifier when something is wrong: each cause gives its own status
// and names itself in the error information.
#include <filesystem>
#include <functional>

#include "platform/com/ansi_text.h"
#include "platform/com/bstr.h"
#include "platform/com/guid.h"
#include "platform/com/loader.h"
#include "tests/support/temp_registry.h"

namespace velmora::testing {
namespace {

using namespace velmora::com;

// The class every case tries to create; make_guid is usable in a constant expression, so the
// braced text is read at compile time.
constexpr CLSID kClass = make_guid("{0A0B0C0D-1111-2222-3333-444455556666}");

// Registry text that registers kClass with an in-process server library and an apartment threading
// model, so a lookup gets past the registry and on to the library itself.
std::string registered_at(const std::string& library) {
    return "Windows Registry Editor Version 5.00\n\n[HKEY_CLASSES_ROOT\\CLSID\\" + guid_string(kClass) +
           "\\InprocServer32]\n@=\"" + library + "\"\n\"ThreadingModel\"=\"Apartment\"\n";
}

TEST(Loader, EachFailureHasItsStatusAndNamesItsCause) {
    // Each case prepares the temporary registry, then gives the status creation must return and a
    // fragment its error description must contain.
    const struct {
        const char* what;
        std::function<void(const TempRegistry&)> prepare;
        HRESULT status;
        std::string says;
    } cases[] = {
        {"no registry file", [](const TempRegistry&) {}, REGDB_E_CLASSNOTREG, guid_string(kClass)},
        {"class not registered",
         [](const TempRegistry& r) { r.write("Windows Registry Editor Version 5.00\n\n[HKEY_CLASSES_ROOT\\CLSID]\n"); },
         REGDB_E_CLASSNOTREG, "未在"},
        {"library missing", [](const TempRegistry& r) { r.write(registered_at("/nonexistent/libgone.so")); },
         CO_E_DLLNOTFOUND, "/nonexistent/libgone.so"},
        {"library lacks the export", [](const TempRegistry& r) { r.write(registered_at(FIXTURE_NOEXPORT)); },
         CO_E_ERRORINDLL, "没有导出 DllGetClassObject"},
        {"corrupt registry file", [](const TempRegistry& r) { r.write("Windows Registry Editor Version 5.00\n\n@=\"x\n"); },
         REGDB_E_READREGDB, "registry.reg"},
        {"unreadable registry file", [](const TempRegistry& r) { std::filesystem::create_directory(r.path()); },
         REGDB_E_READREGDB, "registry.reg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh TempRegistry per case keeps one case's file from reaching the next.
        TempRegistry reg;
        c.prepare(reg);
        ComPtr<IUnknown> object;
        // Creation must fail with the case's status and leave the out pointer null.
        EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.out_void()), c.status);
        EXPECT_FALSE(object);
        ComPtr<IErrorInfo> info;
        // The failure must have left error information on this thread; ASSERT stops the case
        // otherwise, since info is dereferenced next.
        ASSERT_EQ(GetErrorInfo(0, info.out()), S_OK);
        Bstr description;
        info->GetDescription(description.out());
        // The description is UTF-16, so it is converted to UTF-8 before searching for the
        // fragment, and printed in full when the fragment is missing.
        EXPECT_NE(to_utf8(description.view()).find(c.says), std::string::npos) << to_utf8(description.view());

        // The class object path reports the same.
        EXPECT_EQ(CoGetClassObject(kClass, CLSCTX_ALL, nullptr, IID_IClassFactory, object.out_void()), c.status);
        // CoGetClassObject also records information; clearing it leaves this thread's slot empty
        // for the next case.
        clear_error_info();
    }
}

// Another program may register a class while this one runs: the next creation reads the
// registry file as it is now, not as it was read for an earlier one.
TEST(Loader, AClassRegisteredMeanwhileIsSeen) {
    TempRegistry reg;
    // An empty CLSID key: the class is absent.
    reg.write("Windows Registry Editor Version 5.00\n\n[HKEY_CLASSES_ROOT\\CLSID]\n");
    ComPtr<IUnknown> object;
    EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.out_void()), REGDB_E_CLASSNOTREG);
    // Rewriting the file between two calls must change the result from not registered to library
    // not found, so the loader reads the file again for each creation.
    reg.write(registered_at("/nonexistent/libgone.so"));
    EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.out_void()), CO_E_DLLNOTFOUND);
    clear_error_info();
}

TEST(Loader, RefusesAggregationAndNullResult) {
    TempRegistry reg;
    // With an empty registry, getting CLASS_E_NOAGGREGATION rather than REGDB_E_CLASSNOTREG shows
    // an outer unknown is refused before the class is looked up.
    IUnknown* outer = reinterpret_cast<IUnknown*>(0x10);
    void* object = nullptr;
    EXPECT_EQ(CoCreateInstance(kClass, outer, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), CLASS_E_NOAGGREGATION);
    // A null result pointer is likewise refused with E_POINTER before any lookup.
    EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, nullptr), E_POINTER);
    clear_error_info();
}

TEST(Guid, TextFormsRoundTripAndBadTextIsRefused) {
    // guid_string writes upper-case hex in braces whatever the case of the input text.
    const GUID g = make_guid("{549ac99d-42af-4c3c-a3fe-5d7c21f1c8f6}");
    EXPECT_EQ(guid_string(g), "{549AC99D-42AF-4C3C-A3FE-5D7C21F1C8F6}");
    // 38 characters of braced text plus the terminator make 39. StringFromGUID2 returns that count
    // including the terminator, and 0 when the buffer is one short.
    OLECHAR buf[39];
    ASSERT_EQ(StringFromGUID2(g, buf, 39), 39);
    CLSID back{};
    ASSERT_EQ(CLSIDFromString(buf, &back), S_OK);
    EXPECT_EQ(back, g);
    EXPECT_EQ(StringFromGUID2(g, buf, 38), 0);
    // Refused forms: empty text, no braces, a non-hex digit, a wrong separator and a missing
    // closing brace. Each must give CO_E_CLASSSTRING and reset the output to GUID_NULL.
    for (const char16_t* bad : {u"", u"549AC99D-42AF-4C3C-A3FE-5D7C21F1C8F6", u"{549AC99D-42AF-4C3C-A3FE-5D7C21F1C8FG}",
                                u"{549AC99D+42AF-4C3C-A3FE-5D7C21F1C8F6}", u"{549AC99D-42AF-4C3C-A3FE-5D7C21F1C8F6"}) {
        EXPECT_EQ(CLSIDFromString(bad, &back), CO_E_CLASSSTRING) << to_utf8(bad);
        EXPECT_EQ(back, GUID_NULL);
    }
}

TEST(Bstr, LengthPrefixKeepsEmbeddedZeros) {
    // The array holds 'a', a zero, 'b' and the implicit terminator; passing length 3 keeps the
    // inner zero as data.
    const char16_t text[] = u"a\0b";
    BSTR s = SysAllocStringLen(text, 3);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SysStringLen(s), 3u);
    // A terminator follows the counted characters even though the length is stored separately.
    EXPECT_EQ(s[3], 0);
    EXPECT_EQ(bstr_view(s), std::u16string_view(text, 3));
    SysFreeString(s);
    // A null BSTR counts as empty, and freeing it is accepted.
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr);
}

}  // namespace
}  // namespace velmora::testing
