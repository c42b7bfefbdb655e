/*
 * Exercises the COM variant layer: VariantChangeType over a table of source values and target
 * types, the exception and error-info reporting of failures, in-place and by-reference conversion,
 * interface conversions, type names, deep copy and clear, and the Variant wrapper's copy, move and
 * to_* helpers. Small builders fill one union member and set vt. same_value compares two variants
 * through the member their tag uses, and describe renders a variant for failure messages.
 * FakeObject counts references and dispatch calls, so tests can check who owns each reference and
 * that no dispatch call is made. The conversion matrix skips itself unless the process locale
 * formats numbers and dates the way the C locale does.
 */
#include "platform/com/variant.h"

#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/com/ansi_text.h"
#include "platform/com/bstr.h"

using namespace velmora::com;

namespace {

// Writes the value into the chosen union member and then sets the tag, so the result holds exactly
// that member under that type.
template <class T>
Variant make(VARTYPE vt, T VARIANT::*member, T value) {
    Variant v;
    // The tag is set after the payload, so the variant never carries vt with a stale member.
    v.*member = value;
    v.vt = vt;
    return v;
}

Variant i1(std::int8_t x) { return make(VT_I1, &VARIANT::cVal, x); }
Variant ui1(std::uint8_t x) { return make(VT_UI1, &VARIANT::bVal, x); }
Variant i2(std::int16_t x) { return make(VT_I2, &VARIANT::iVal, x); }
Variant ui2(std::uint16_t x) { return make(VT_UI2, &VARIANT::uiVal, x); }
Variant i4(std::int32_t x) { return make(VT_I4, &VARIANT::lVal, x); }
Variant ui4(std::uint32_t x) { return make(VT_UI4, &VARIANT::ulVal, x); }
Variant i8(std::int64_t x) { return make(VT_I8, &VARIANT::llVal, x); }
Variant ui8(std::uint64_t x) { return make(VT_UI8, &VARIANT::ullVal, x); }
Variant r4(float x) { return make(VT_R4, &VARIANT::fltVal, x); }
Variant r8(double x) { return make(VT_R8, &VARIANT::dblVal, x); }
// Takes the currency's raw scaled integer, not an amount. The matrix reads 25000 as 2.5 and 12345
// as 1.2345, which is four implied decimal places.
Variant cy(std::int64_t scaled) { return make(VT_CY, &VARIANT::cyVal, CY{scaled}); }
Variant date(DATE x) { return make(VT_DATE, &VARIANT::date, x); }
Variant boolean(bool x) { return Variant::from_bool(x); }
Variant text(std::u16string_view x) { return Variant::from_text(x); }
Variant empty() { return Variant(); }
Variant null() { return Variant::null(); }
// Sets only the tag and leaves the payload as constructed. It is used for invalid tags and for
// BYREF variants whose pointer the test fills in afterwards.
Variant of_type(VARTYPE vt) {
    Variant v;
    v.vt = vt;
    return v;
}

// Prints the type name, then the value through the member that matches the tag. The default branch
// reads llVal, so small integers, booleans, currency and error codes appear as their raw union
// bits read as a signed 64-bit number.
std::string describe(const VARIANT& v) {
    std::string s = std::string(variant_type_name(v.vt)) + " ";
    switch (v.vt) {
    // Quotes the text so that empty and blank strings are visible in failure messages.
    case VT_BSTR: return s + '"' + to_utf8(bstr_view(v.bstrVal)) + '"';
    case VT_R4: return s + std::to_string(v.fltVal);
    case VT_R8: return s + std::to_string(v.dblVal);
    case VT_DATE: return s + std::to_string(v.date);
    case VT_UI8: return s + std::to_string(v.ullVal);
    default: return s + std::to_string(v.llVal);
    }
}

::testing::AssertionResult same_value(const VARIANT& a, const VARIANT& b) {
    // Different tags are always unequal. The payload is compared only when the tags match.
    bool equal = a.vt == b.vt;
    if (equal) {
        switch (a.vt) {
        case VT_EMPTY:
        case VT_NULL: break;
        // Compares text by content, not by pointer, because each conversion allocates its own
        // BSTR. The view includes embedded nulls.
        case VT_BSTR: equal = bstr_view(a.bstrVal) == bstr_view(b.bstrVal); break;
        // Plain == would call two NaNs unequal, so no case expects a NaN result.
        case VT_R4: equal = a.fltVal == b.fltVal; break;
        case VT_R8: equal = a.dblVal == b.dblVal; break;
        case VT_DATE: equal = a.date == b.date; break;
        case VT_BOOL: equal = a.boolVal == b.boolVal; break;
        default: equal = a.llVal == b.llVal; break;  // integers and currency; unused bytes are zero
        }
    }
    if (equal) return ::testing::AssertionSuccess();
    // Puts both descriptions in the failure, so a wrong case shows what was produced next to what
    // was expected.
    return ::testing::AssertionFailure() << describe(a) << " != " << describe(b);
}

// Opens the locale named by the environment (an empty name) and checks that its radix is '.' and
// its date format is month/day/two-digit year. If the locale cannot be created, the function
// answers true and the matrix runs.
bool c_locale_formats() {
    locale_t loc = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(nullptr));
    if (!loc) return true;
    bool c_like = std::string(nl_langinfo_l(RADIXCHAR, loc)) == "." &&
                  std::string(nl_langinfo_l(D_FMT, loc)) == "%m/%d/%y";
    // The locale is freed only here, because the early return above never obtained one.
    freelocale(loc);
    return c_like;
}

// A stack object that counts references and can refuse IDispatch.
class FakeObject final : public IDispatch {
public:
    // The flag decides whether QueryInterface answers IID_IDispatch. IID_IUnknown is always
    // answered.
    explicit FakeObject(bool dispatch) : dispatch_(dispatch) {}
    // Returns the IDispatch pointer for either interface and adds a reference, since the caller
    // will release what it received. A refusal sets *out to null.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (riid == IID_IUnknown || (dispatch_ && riid == IID_IDispatch)) {
            *out = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    // Release never frees, because the object lives on the stack. The count is only a number the
    // tests read.
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        // Counted so that a test can check that conversion never calls into the object.
        ++calls;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        ++calls;
        return E_NOTIMPL;
    }

    // Starts at 1 for the creator's own reference. The tests compare later counts against this
    // base.
    ULONG refs = 1;
    int calls = 0;

private:
    bool dispatch_;
};

// Range edges for the 64-bit overflow and formatting cases.
constexpr std::uint64_t kUInt64Max = std::numeric_limits<std::uint64_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();

}  // namespace

TEST(VariantConvert, Matrix) {
    // The text cases below parse and print with '.' and month/day/year order. Any other locale
    // would fail them for reasons unrelated to conversion.
    if (!c_locale_formats()) GTEST_SKIP() << "expects the C locale's formats (LC_ALL=C.UTF-8)";
    struct Case {
        Variant from;
        VARTYPE to;
        HRESULT hr;
        Variant expected;  // when hr is S_OK
        // Passed as the wFlags argument. Only the VARIANT_ALPHABOOL cases set it.
        WORD flags = 0;
    };
    const HRESULT ok = S_OK, mismatch = DISP_E_TYPEMISMATCH, overflow = DISP_E_OVERFLOW,
                  bad = DISP_E_BADVARTYPE;
    std::vector<Case> cases;
    // expected defaults to Empty. It is only compared when both the call and the case succeed.
    auto add = [&](Variant from, VARTYPE to, HRESULT hr, Variant expected = {}, WORD flags = 0) {
        cases.push_back({std::move(from), to, hr, std::move(expected), flags});
    };
    // Empty is zero, "", false and day 0; Null converts only to itself.
    add(empty(), VT_I4, ok, i4(0));
    add(empty(), VT_R8, ok, r8(0));
    add(empty(), VT_BSTR, ok, text(u""));
    add(empty(), VT_BOOL, ok, boolean(false));
    add(empty(), VT_DATE, ok, date(0));
    // Empty converts to Null, but Null converts to nothing except Null, including Empty below.
    add(empty(), VT_NULL, ok, null());
    add(null(), VT_NULL, ok, null());
    add(null(), VT_I4, mismatch);
    add(null(), VT_BSTR, mismatch);
    add(null(), VT_BOOL, mismatch);
    add(null(), VT_DATE, mismatch);
    add(null(), VT_EMPTY, mismatch);
    add(i4(1), VT_EMPTY, mismatch);
    // Reals, dates and currency round half to even into integers.
    add(r8(2.5), VT_I4, ok, i4(2));
    add(r8(3.5), VT_I4, ok, i4(4));
    add(r8(-2.5), VT_I2, ok, i2(-2));
    add(r4(0.5f), VT_UI1, ok, ui1(0));
    add(date(2.5), VT_I4, ok, i4(2));
    // 25000 is 2.5000 and rounds to the even 2. Below, -25001 is -2.5001, just past the half, so
    // it goes to -3.
    add(cy(25000), VT_I4, ok, i4(2));
    add(cy(35000), VT_I8, ok, i8(4));
    add(cy(-25000), VT_I4, ok, i4(-2));
    add(cy(-25001), VT_I4, ok, i4(-3));
    // -0.4 rounds to 0, which fits an unsigned type. -0.6 below rounds to -1 and overflows, so the
    // range check applies to the rounded value.
    add(r8(-0.4), VT_UI4, ok, ui4(0));
    // Out of range.
    add(r8(2147483647.5), VT_I4, overflow);
    add(r8(-0.6), VT_UI4, overflow);
    // NaN has no integer value and is reported as overflow, not as a type mismatch.
    add(r8(std::nan("")), VT_I4, overflow);
    add(i4(128), VT_I1, overflow);
    add(i4(-129), VT_I1, overflow);
    add(i4(-1), VT_UI2, overflow);
    add(i4(65535), VT_UI2, ok, ui2(65535));
    add(ui1(200), VT_I1, overflow);
    add(i1(-1), VT_UI1, overflow);
    add(ui8(kUInt64Max), VT_I8, overflow);
    add(i8(-1), VT_UI8, overflow);
    // 10^15 scaled by 10000 is 10^19, which exceeds the largest int64 of about 9.22 * 10^18.
    add(i8(1000000000000000), VT_CY, overflow);
    add(r8(1e300), VT_R4, overflow);
    // Day 3e6 lies outside the accepted date range. Day 1e7, below, cannot be rendered as calendar
    // text, so it also overflows.
    add(r8(3e6), VT_DATE, overflow);
    add(date(1e7), VT_BSTR, overflow);
    // The text parses, so the failure is overflow from the 16-bit range check and not a mismatch.
    // Compare "abc" below.
    add(text(u"99999"), VT_I2, overflow);
    // 1E39 is above the largest finite float, about 3.4e38.
    add(text(u"1E39"), VT_R4, overflow);
    // Booleans: true is -1; numbers are true when not zero.
    add(boolean(true), VT_I4, ok, i4(-1));
    add(boolean(true), VT_R8, ok, r8(-1));
    // True is -1. The expected byte is 255, and the expected currency -1.0000 is stored scaled as
    // -10000.
    add(boolean(true), VT_UI1, ok, ui1(255));
    add(boolean(true), VT_CY, ok, cy(-10000));
    add(boolean(false), VT_I2, ok, i2(0));
    add(boolean(true), VT_BSTR, ok, text(u"-1"));
    add(boolean(false), VT_BSTR, ok, text(u"0"));
    // This flag switches boolean text from -1/0 to True/False.
    add(boolean(true), VT_BSTR, ok, text(u"True"), VARIANT_ALPHABOOL);
    add(boolean(false), VT_BSTR, ok, text(u"False"), VARIANT_ALPHABOOL);
    add(i4(5), VT_BOOL, ok, boolean(true));
    add(r8(0), VT_BOOL, ok, boolean(false));
    add(r8(0.1), VT_BOOL, ok, boolean(true));
    add(cy(1), VT_BOOL, ok, boolean(true));
    // Text is read with the locale's rules; integers take decimals and round them.
    add(text(u" 42 "), VT_I4, ok, i4(42));
    add(text(u"2.5"), VT_I4, ok, i4(2));
    add(text(u"3.5"), VT_I4, ok, i4(4));
    // Exponent notation is read for integer targets too, so 1e3 gives 1000.
    add(text(u"1e3"), VT_I2, ok, i2(1000));
    add(text(u"-7"), VT_I1, ok, i1(-7));
    add(text(u"18446744073709551615"), VT_UI8, ok, ui8(kUInt64Max));
    add(text(u"abc"), VT_I4, mismatch);
    add(text(u""), VT_I4, mismatch);
    add(text(u"1.5"), VT_R8, ok, r8(1.5));
    // Under the C locale a comma is not a decimal separator, so the whole text is rejected rather
    // than read in part.
    add(text(u"1,5"), VT_R8, mismatch);
    // 1.25 becomes the scaled currency 12500.
    add(text(u"1.25"), VT_CY, ok, cy(12500));
    add(text(u"TRUE"), VT_BOOL, ok, boolean(true));
    add(text(u"false"), VT_BOOL, ok, boolean(false));
    // Numeric text converts by value, so "2" is true. Words other than true or false, in any case,
    // are rejected.
    add(text(u"2"), VT_BOOL, ok, boolean(true));
    add(text(u"yes"), VT_BOOL, mismatch);
    // Dates are day numbers. 2000-01-01 is day 36526, and noon adds 0.5.
    add(text(u"2000-01-01 12:00:00"), VT_DATE, ok, date(36526.5));
    add(text(u"not a date"), VT_DATE, mismatch);
    // Numbers and dates as text.
    add(r8(1e20), VT_BSTR, ok, text(u"1E20"));
    add(r8(2.5), VT_BSTR, ok, text(u"2.5"));
    // The float is formatted at float precision, so it prints as 0.1 and not as its longer double
    // expansion.
    add(r4(0.1f), VT_BSTR, ok, text(u"0.1"));
    // Currency prints its four implied decimals: 12345 becomes 1.2345.
    add(cy(12345), VT_BSTR, ok, text(u"1.2345"));
    add(i4(-17), VT_BSTR, ok, text(u"-17"));
    add(i8(kInt64Min), VT_BSTR, ok, text(u"-9223372036854775808"));
    add(ui8(kUInt64Max), VT_BSTR, ok, text(u"18446744073709551615"));
    // Day 36526.5 prints with its time. A whole day, on the next line, prints only the date in
    // month/day/four-digit-year order.
    add(date(36526.5), VT_BSTR, ok, text(u"01/01/2000 12:00:00"));
    add(date(36526), VT_BSTR, ok, text(u"01/01/2000"));
    // Numbers as day numbers, and between the real types.
    add(i4(5), VT_DATE, ok, date(5));
    // Currency -12500 is -1.25, taken as a day number.
    add(cy(-12500), VT_DATE, ok, date(-1.25));
    add(date(-1.25), VT_R8, ok, r8(-1.25));
    // 1.23456 keeps four decimals after rounding, giving the scaled value 12346.
    add(r8(1.23456), VT_CY, ok, cy(12346));
    add(i2(-3), VT_R4, ok, r4(-3));
    // Types that take no part in conversions.
    add(i4(1), VT_BYREF | VT_I4, bad);
    add(i4(1), VT_ARRAY | VT_I4, bad);
    add(i4(1), VT_DECIMAL, bad);
    add(of_type(0x7F), VT_I4, bad);
    // An error value converts only to VT_ERROR, and it keeps its scode.
    add(make(VT_ERROR, &VARIANT::scode, DISP_E_PARAMNOTFOUND), VT_I4, mismatch);
    add(make(VT_ERROR, &VARIANT::scode, DISP_E_PARAMNOTFOUND), VT_ERROR, ok,
        make(VT_ERROR, &VARIANT::scode, DISP_E_PARAMNOTFOUND));

    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c.from) + " -> " + variant_type_name(c.to));
        // A fresh Empty result for each case, which lets the check below require that a failure
        // leaves it Empty.
        Variant result;
        HRESULT hr = VariantChangeType(&result, &c.from, c.flags, c.to);
        EXPECT_EQ(hr, c.hr);
        // The value is compared only when both sides expect success, so a wrong HRESULT is not
        // reported a second time as a value mismatch.
        if (hr == S_OK && c.hr == S_OK) {
            EXPECT_TRUE(same_value(result, c.expected));
        }
        if (FAILED(hr)) {
            EXPECT_EQ(result.vt, VT_EMPTY);
        }
    }
}

// change_type is the throwing form. Its ConversionError names both types by variant_type_name and
// keeps the HRESULT in status().
TEST(VariantConvert, ErrorsCarryTheMessage) {
    try {
        Variant dest;
        change_type(dest, text(u"x"), VT_I4);
        FAIL();
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "Could not convert variant of type (String) into type (Integer)");
        EXPECT_EQ(e.status(), DISP_E_TYPEMISMATCH);
    }
    try {
        Variant dest;
        change_type(dest, r8(300), VT_UI1);
        FAIL();
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "Could not convert variant of type (Double) into type (Byte)");
        EXPECT_EQ(e.status(), DISP_E_OVERFLOW);
    }
}

TEST(VariantConvert, FailureKeepsDestinationAndRecordsErrorInfo) {
    // The destination already holds text, which a failed conversion must leave untouched.
    Variant dest = text(u"keep");
    Variant src = null();
    EXPECT_EQ(VariantChangeType(&dest, &src, 0, VT_I4), DISP_E_TYPEMISMATCH);
    EXPECT_TRUE(same_value(dest, text(u"keep")));

    IErrorInfo* info = nullptr;
    // GetErrorInfo(0, ...) hands the recorded error object to the caller, who releases it below.
    ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
    ASSERT_NE(info, nullptr);
    Bstr description, source;
    EXPECT_EQ(info->GetDescription(description.out()), S_OK);
    EXPECT_EQ(info->GetSource(source.out()), S_OK);
    info->Release();
    EXPECT_EQ(description.view(), u"Could not convert variant of type (Null) into type (Integer)");
    // The source names the component that recorded the error.
    EXPECT_EQ(source.view(), u"Velmora.COM");
}

TEST(VariantConvert, ConvertsInPlace) {
    Variant v = text(u"12");
    // Source and destination are the same variant. The text must be read before the destination is
    // overwritten, and the same holds when converting back.
    ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_I4), S_OK);
    EXPECT_TRUE(same_value(v, i4(12)));
    ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_BSTR), S_OK);
    EXPECT_TRUE(same_value(v, text(u"12")));
}

TEST(VariantConvert, ReadsThroughReferences) {
    std::int32_t number = 7;
    Variant by_ref = of_type(VT_BYREF | VT_I4);
    // The source is read through byref. Only the target type may not be BYREF.
    by_ref.byref = &number;
    Variant result;
    ASSERT_EQ(VariantChangeType(&result, &by_ref, 0, VT_R8), S_OK);
    EXPECT_TRUE(same_value(result, r8(7)));

    Variant inner = text(u"5");
    Variant by_variant = of_type(VT_BYREF | VT_VARIANT);
    // A by-reference VARIANT is followed one level to the inner variant.
    by_variant.pvarVal = &inner;
    ASSERT_EQ(VariantChangeType(&result, &by_variant, 0, VT_I4), S_OK);
    EXPECT_TRUE(same_value(result, i4(5)));
    EXPECT_TRUE(same_value(inner, text(u"5")));  // the referenced text is not taken
}

TEST(VariantConvert, InterfacesConvertOnlyThroughQueryInterface) {
    FakeObject dispatch(true), plain(false);
    Variant disp = make<IDispatch*>(VT_DISPATCH, &VARIANT::pdispVal, &dispatch);
    // make does not add a reference, so the test adds the one disp will release. The count is now
    // 2.
    dispatch.AddRef();  // owned by disp now
    Variant unk = make<IUnknown*>(VT_UNKNOWN, &VARIANT::punkVal, &plain);
    plain.AddRef();

    Variant copy;
    ASSERT_EQ(VariantCopy(&copy, &disp), S_OK);
    EXPECT_EQ(copy.pdispVal, &dispatch);
    // Copying adds a reference: one for the stack owner, one for disp and one for copy.
    EXPECT_EQ(dispatch.refs, 3u);
    EXPECT_EQ(VariantClear(&copy), S_OK);
    EXPECT_EQ(dispatch.refs, 2u);

    Variant result;
    // Dispatch-to-Unknown goes through QueryInterface(IID_IUnknown), whose AddRef raises the count
    // to 3.
    ASSERT_EQ(VariantChangeType(&result, &disp, 0, VT_UNKNOWN), S_OK);
    EXPECT_EQ(result.punkVal, static_cast<IUnknown*>(&dispatch));
    EXPECT_EQ(dispatch.refs, 3u);
    ASSERT_EQ(VariantChangeType(&result, &result, 0, VT_DISPATCH), S_OK);
    EXPECT_EQ(result.pdispVal, &dispatch);
    EXPECT_EQ(dispatch.refs, 3u);  // one taken, one given back

    // plain refuses IID_IDispatch, so the conversion fails without leaving a reference behind, and
    // the count stays at 2.
    EXPECT_EQ(VariantChangeType(&result, &unk, 0, VT_DISPATCH), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(plain.refs, 2u);
    // No default property: the object is never asked for one.
    EXPECT_EQ(VariantChangeType(&result, &disp, 0, VT_BSTR), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(VariantChangeType(&result, &disp, 0, VT_I4), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(dispatch.calls, 0);

    // Each holder releases its reference, which brings both objects back to the creator's single
    // reference.
    VariantClear(&result);
    VariantClear(&disp);
    VariantClear(&unk);
    EXPECT_EQ(dispatch.refs, 1u);
    EXPECT_EQ(plain.refs, 1u);
}

TEST(VariantTypeName, NamesKnownTypesAndHexForOthers) {
    struct Case {
        VARTYPE vt;
        const char* name;
    };
    const Case cases[] = {
        {VT_EMPTY, "Empty"}, {VT_NULL, "Null"},         {VT_I2, "Smallint"},   {VT_I4, "Integer"},
        {VT_R4, "Single"},   {VT_R8, "Double"},         {VT_CY, "Currency"},   {VT_DATE, "Date"},
        {VT_BSTR, "String"}, {VT_DISPATCH, "Dispatch"}, {VT_ERROR, "Error"},   {VT_BOOL, "Boolean"},
        {VT_VARIANT, "Variant"}, {VT_UNKNOWN, "Unknown"}, {VT_DECIMAL, "Decimal"}, {VT_I1, "ShortInt"},
        {VT_UI1, "Byte"},    {VT_UI2, "Word"},          {VT_UI4, "LongWord"},  {VT_I8, "Int64"},
        {VT_UI8, "UInt64"},  {VT_INT, "Integer"},       {VT_UINT, "LongWord"}, {0x4003, "0x4003"},
        {0x0024, "0x0024"},  {0x200C, "0x200C"},
    };
    for (const auto& c : cases) EXPECT_STREQ(variant_type_name(c.vt), c.name);
    // Two hexadecimal names can be held at once, as one message needs.
    const char* a = variant_type_name(0x4003);
    // a is checked after b is made, so producing b must not overwrite a's text.
    const char* b = variant_type_name(0x4005);
    EXPECT_STREQ(a, "0x4003");
    EXPECT_STREQ(b, "0x4005");
}

TEST(VariantCopyClear, CopyIsDeepAndClearFrees) {
    // The embedded null checks that the whole length is copied, not just the text up to a
    // terminator.
    Variant src = text(std::u16string_view(u"a\0b", 3));
    Variant dest = text(u"old");  // freed by the copy
    ASSERT_EQ(VariantCopy(&dest, &src), S_OK);
    ASSERT_EQ(dest.vt, VT_BSTR);
    // A deep copy owns a separate string.
    EXPECT_NE(dest.bstrVal, src.bstrVal);
    EXPECT_EQ(bstr_view(dest.bstrVal), std::u16string_view(u"a\0b", 3));
    EXPECT_EQ(VariantClear(&dest), S_OK);
    EXPECT_EQ(dest.vt, VT_EMPTY);
    // Copying a variant onto itself must keep its string rather than free it before reading it.
    EXPECT_EQ(VariantCopy(&src, &src), S_OK);
    EXPECT_EQ(bstr_view(src.bstrVal), std::u16string_view(u"a\0b", 3));
}

TEST(VariantCopyClear, ReferencesAreCopiedAsPointers) {
    BSTR owned = SysAllocString(u"referenced");
    Variant by_ref = of_type(VT_BYREF | VT_BSTR);
    // Copying a BYREF variant copies only the pointer, and clearing it frees nothing, so the
    // caller still owns and frees the BSTR.
    by_ref.byref = &owned;
    Variant copy;
    ASSERT_EQ(VariantCopy(&copy, &by_ref), S_OK);
    EXPECT_EQ(copy.vt, VT_BYREF | VT_BSTR);
    EXPECT_EQ(copy.byref, &owned);
    EXPECT_EQ(VariantClear(&copy), S_OK);
    EXPECT_EQ(VariantClear(&by_ref), S_OK);
    EXPECT_EQ(bstr_view(owned), u"referenced");  // still the caller's
    SysFreeString(owned);
}

TEST(VariantCopyClear, RejectsInvalidTypes) {
    VARIANT v;
    VariantInit(&v);
    v.vt = 0x7F;
    // Clear rejects unknown tags and arrays. A null pointer gives E_INVALIDARG.
    EXPECT_EQ(VariantClear(&v), DISP_E_BADVARTYPE);
    v.vt = VT_ARRAY | VT_I4;
    EXPECT_EQ(VariantClear(&v), DISP_E_BADVARTYPE);
    Variant dest;
    EXPECT_EQ(VariantCopy(&dest, &v), DISP_E_BADVARTYPE);
    EXPECT_EQ(VariantClear(nullptr), E_INVALIDARG);
}

TEST(VariantWrapper, CopiesMovesAndConverts) {
    Variant a = Variant::from_text(u"2.5");
    // Copy construction duplicates the BSTR.
    Variant b = a;
    EXPECT_NE(a.bstrVal, b.bstrVal);
    // to_int32 rounds 2.5 to the even 2, as the matrix does.
    EXPECT_EQ(b.to_int32(), 2);
    EXPECT_EQ(b.to_double(), 2.5);

    Variant c = std::move(b);
    // A moved-from wrapper is left Empty.
    EXPECT_EQ(b.vt, VT_EMPTY);
    EXPECT_EQ(c.to_text(), u"2.5");
    c = a;
    // Self-assignment must keep the value.
    c = c;
    EXPECT_EQ(c.to_text(), u"2.5");
    c = Variant::from_bool(true);
    // The wrapper renders a boolean as True, whereas VariantChangeType without flags gives -1.
    EXPECT_EQ(c.to_text(), u"True");
    EXPECT_TRUE(c.to_bool());
    EXPECT_EQ(Variant::from_int32(0).to_date(), 0.0);

    VARIANT out;
    // detach moves the value into a plain VARIANT and empties the wrapper, so out must be cleared
    // by hand.
    a.detach(&out);
    EXPECT_EQ(a.vt, VT_EMPTY);
    EXPECT_EQ(bstr_view(out.bstrVal), u"2.5");
    VariantClear(&out);

    // Null has no numeric value, and the helpers throw rather than return a status.
    EXPECT_THROW(Variant::null().to_double(), ConversionError);
}
