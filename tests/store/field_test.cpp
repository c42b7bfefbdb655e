// Field values: each writer fills its own slot, readers convert the slot chosen by the type.
#include <functional>
#include <optional>

#include "platform/com/ansi_text.h"
#include "platform/com/locale_text.h"
#include "platform/com/variant.h"
#include "tests/store/tabulon_client.h"

namespace velmora::testing {
namespace {

using velmora::com::Variant;

struct ReadCase {
    const char* what;
    TFieldType type;
    std::function<void(IField*)> write;
    LONG as_integer;
    std::u16string as_string;
    bool as_boolean;
    double as_float;
    VARTYPE variant_type;
};

// The Bstr is kept in a named local so the text handed over by get() is still held while
// put_AsString reads it.
void put_text(IField* f, const std::u16string& s) {
    Bstr b(s);
    f->put_AsString(b.get());
}
// Passes the wrapper straight to put_AsVariant, so the writer lambdas can build their value with
// the Variant factory helpers.
void put_variant(IField* f, const Variant& v) { f->put_AsVariant(v); }

class FieldTest : public TabulonTest {};

// Worked cases: 2.5 reads as integer 2 and 3.5 as 4, which is half-to-even rounding; 1e20 is
// beyond the LONG range, so the integer reading falls back to 0 and the boolean to false. Text
// "12" reads as 12 and true, while "abc" reads as 0 and false. "tRuE" reads as true but still
// converts to integer 0.
TEST_F(FieldTest, ReadersConvertTheSlotOfTheFieldType) {
    const ReadCase cases[] = {
        {"unknown type ignores every slot", ftUnknown,
         [](IField* f) { f->put_AsInteger(5), put_text(f, u"x"), f->put_AsBoolean(VARIANT_TRUE), f->put_AsFloat(2); },
         0, u"", false, 0.0, VT_NULL},
        {"type outside the enumeration reads like unknown", static_cast<TFieldType>(77),
         [](IField* f) { f->put_AsInteger(5); }, 0, u"", false, 0.0, VT_NULL},
        {"string field written as integer stays empty", ftString, [](IField* f) { f->put_AsInteger(5); }, 0, u"",
         false, 0.0, VT_BSTR},
        {"numeric text", ftString, [](IField* f) { put_text(f, u"12"); }, 12, u"12", true, 12.0, VT_BSTR},
        {"text that is no number", ftString, [](IField* f) { put_text(f, u"abc"); }, 0, u"abc", false, 0.0, VT_BSTR},
        {"boolean words in any case", ftString, [](IField* f) { put_text(f, u"tRuE"); }, 0, u"tRuE", true, 0.0,
         VT_BSTR},
        {"boolean true", ftBoolean, [](IField* f) { f->put_AsBoolean(VARIANT_TRUE); }, -1, u"-1", true, -1.0, VT_BOOL},
        {"any non-zero boolean is true", ftBoolean, [](IField* f) { f->put_AsBoolean(2); }, -1, u"-1", true, -1.0,
         VT_BOOL},
        {"integer", ftInteger, [](IField* f) { f->put_AsInteger(3); }, 3, u"3", true, 3.0, VT_I4},
        {"integer 256 tests the whole value", ftInteger, [](IField* f) { f->put_AsInteger(256); }, 256, u"256", true,
         256.0, VT_I4},
        {"float rounds half to even (down)", ftFloat, [](IField* f) { f->put_AsFloat(2.5); }, 2, u"2.5", true, 2.5,
         VT_R8},
        {"float rounds half to even (up)", ftFloat, [](IField* f) { f->put_AsFloat(3.5); }, 4, u"3.5", true, 3.5,
         VT_R8},
        {"float too large for an integer falls back", ftFloat, [](IField* f) { f->put_AsFloat(1e20); }, 0, u"1E20",
         false, 1e20, VT_R8},
        {"date-time", ftDatetime, [](IField* f) { f->put_AsDatetime(45000.5); }, 45000, u"03/15/2023 12:00:00", false,
         45000.5, VT_DATE},
        {"date-time at midnight leaves the time out", ftDatetime, [](IField* f) { f->put_AsDatetime(45001.0); }, 45001,
         u"03/16/2023", false, 45001.0, VT_DATE},
        {"variant text", ftVariant, [](IField* f) { put_variant(f, Variant::from_text(u"42")); }, 42, u"42", true,
         42.0, VT_BSTR},
        {"variant boolean", ftVariant, [](IField* f) { put_variant(f, Variant::from_bool(true)); }, -1, u"True", true,
         -1.0, VT_BOOL},
        {"variant null converts to nothing", ftVariant, [](IField*) {}, 0, u"", false, 0.0, VT_NULL},
    };
    // Each case gets a new field, so slots filled by earlier cases cannot leak into later
    // readings.
    for (const ReadCase& c : cases) {
        // Labels any failure with the case's description, since all cases share the same
        // assertions.
        SCOPED_TRACE(c.what);
        auto f = make_field(u"F", c.type);
        c.write(f.get());
        // The sentinels 99, 7 and -99 prove that each getter wrote its output, even where the
        // expected value is 0 or false.
        LONG i = 99;
        EXPECT_EQ(f->get_AsInteger(&i), S_OK);
        EXPECT_EQ(i, c.as_integer);
        EXPECT_EQ(as_string(f.get()), c.as_string);
        VARIANT_BOOL b = 7;
        EXPECT_EQ(f->get_AsBoolean(&b), S_OK);
        // The boolean reader must return exactly VARIANT_TRUE (-1) or VARIANT_FALSE, so the case
        // that writes 2 is expected to read back -1.
        EXPECT_EQ(b, c.as_boolean ? VARIANT_TRUE : VARIANT_FALSE);
        double d = -99;
        EXPECT_EQ(f->get_AsFloat(&d), S_OK);
        EXPECT_DOUBLE_EQ(d, c.as_float);
        Variant v;
        EXPECT_EQ(f->get_AsVariant(&v), S_OK);
        // Only the variant's type tag is checked here; the converted values are covered by the
        // readers above.
        EXPECT_EQ(v.vt, c.variant_type);
    }
}

// A string that does not parse as a date reads as the current time. The 1e-6 tolerance is about
// 0.09 seconds of a day, which absorbs clock rounding between the two now_as_date calls.
TEST_F(FieldTest, DateTimeFallsBackToNowAndStartsAtCreationTime) {
    const DATE before = velmora::com::now_as_date();
    auto f = make_field(u"When", ftString);
    put_text(f.get(), u"not a date");
    DATE d = 0;
    ASSERT_EQ(f->get_AsDatetime(&d), S_OK);
    const DATE after = velmora::com::now_as_date();
    EXPECT_GE(d, before - 1e-6);
    EXPECT_LE(d, after + 1e-6);

    // Switching to ftDatetime without writing the date slot reads the value set at creation, which
    // also falls between before and after.
    f->put_FieldType(ftDatetime);
    ASSERT_EQ(f->get_AsDatetime(&d), S_OK);
    EXPECT_GE(d, before - 1e-6);
    EXPECT_LE(d, after + 1e-6);

    // The string slot is written while the type is still ftDatetime, and is read back only after
    // switching to ftString. The 0.25 fraction is 6 hours out of 24.
    put_text(f.get(), u"2024-02-29 06:00:00");
    f->put_FieldType(ftString);
    ASSERT_EQ(f->get_AsDatetime(&d), S_OK);
    EXPECT_DOUBLE_EQ(d, 45351.25);
}

// A field created directly starts with unknown type, size 0 and an empty name. Its setters accept
// any value, including a type of -12345 that lies outside the enumeration.
TEST_F(FieldTest, DescriptiveAttributesAreStoredWithoutChecks) {
    auto f = make<IField>(tabulon::CLSID_Field);
    ASSERT_TRUE(f);
    TFieldType type = ftString;
    LONG size = 9;
    ASSERT_EQ(f->get_FieldType(&type), S_OK);
    ASSERT_EQ(f->get_DataSize(&size), S_OK);
    EXPECT_EQ(type, ftUnknown);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(field_name(f.get()), u"");

    // A non-ASCII caption checks that UTF-16 text round-trips unchanged.
    Bstr caption(u"对象名称");
    ASSERT_EQ(f->put_DisplayName(caption.get()), S_OK);
    ASSERT_EQ(f->put_FieldType(static_cast<TFieldType>(-12345)), S_OK);
    ASSERT_EQ(f->put_DataSize(40), S_OK);
    Bstr read;
    ASSERT_EQ(f->get_DisplayName(read.out()), S_OK);
    EXPECT_EQ(read.view(), u"对象名称");
    ASSERT_EQ(f->get_FieldType(&type), S_OK);
    EXPECT_EQ(type, -12345);
    ASSERT_EQ(f->get_DataSize(&size), S_OK);
    EXPECT_EQ(size, 40);
}

// Stores a by-reference BSTR, then frees the caller's string before reading. The read at the end
// only succeeds if the field holds the value itself rather than the reference.
TEST_F(FieldTest, VariantByReferenceIsStoredAsItsValue) {
    auto f = make_field(u"V", ftVariant);
    {
        BSTR caller_variable = SysAllocString(u"kept");
        VARIANT ref;
        VariantInit(&ref);
        ref.vt = VT_BYREF | VT_BSTR;
        ref.byref = &caller_variable;
        ASSERT_EQ(f->put_AsVariant(ref), S_OK);
        SysFreeString(caller_variable);
    }
    EXPECT_EQ(as_string(f.get()), u"kept");
    Variant v;
    ASSERT_EQ(f->get_AsVariant(&v), S_OK);
    EXPECT_EQ(v.vt, VT_BSTR);
}

TEST_F(FieldTest, NamesAndCaptionsReadBackPastTheSharedTextPool) {
    // More distinct names than the pool of shared texts holds: the rest are kept per field.
    auto f = make<IField>(tabulon::CLSID_Field);
    for (int i = 0; i < 20000; ++i) {
        const std::u16string name = u"Name" + velmora::com::from_utf8(std::to_string(i));
        ASSERT_EQ(f->put_FieldName(Bstr(name).get()), S_OK);
        ASSERT_EQ(f->put_DisplayName(Bstr(name + u" caption").get()), S_OK);
        // ASSERT stops the loop at the first rename that fails to read back, instead of reporting
        // up to 20000 failures.
        ASSERT_EQ(field_name(f.get()), name);
    }
    Bstr caption;
    f->get_DisplayName(caption.out());
    // Only the last caption is checked, after every earlier name has been replaced.
    EXPECT_EQ(caption.view(), u"Name19999 caption");
}

TEST_F(FieldTest, TextKeepsEveryCharacter) {
    // Covers leading and trailing spaces, CR LF, a tab, CJK characters and the control character
    // U+0001; none of them may be trimmed or altered.
    const std::u16string text = u"  line one\r\n\tline two 中文 \x0001 ";
    auto f = make_field(u"Text", ftString);
    put_text(f.get(), text);
    EXPECT_EQ(as_string(f.get()), text);
}

}  // namespace
}  // namespace velmora::testing
