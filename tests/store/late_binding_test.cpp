// Late binding: every member of the field and the field collection is reachable by name
// and dispatch ID.
#include <vector>

#include "platform/com/ansi_text.h"
#include "platform/com/variant.h"
#include "tests/store/late_binding.h"
#include "tests/store/tabulon_client.h"

namespace velmora::testing {
namespace {

using velmora::com::Variant;

class LateBindingTest : public TabulonTest {};

TEST_F(LateBindingTest, EveryFieldPropertyByNameAndDispatchId) {
    auto field = make<IDispatch>(tabulon::CLSID_Field);
    ASSERT_TRUE(field);
    const struct {
        const char16_t* name;
        DISPID id;
        Variant value;
    } props[] = {
        {u"FieldName", 201, Variant::from_text(u"Name")},     {u"datasize", 202, Variant::from_int32(4)},
        {u"DisplayName", 204, Variant::from_text(u"名称")},    {u"AsInteger", 205, Variant::from_int32(7)},
        {u"ASSTRING", 206, Variant::from_text(u"text")},       {u"AsFloat", 207, Variant::from_double(1.5)},
        {u"AsDatetime", 208, Variant::from_date(45000.25)},    {u"AsBoolean", 209, Variant::from_bool(true)},
        {u"AsVariant", 210, Variant::from_text(u"v")},
    };
    // FieldType is left out of the table because every pass uses it to select the value slot, so
    // only its dispatch ID is checked here.
    EXPECT_EQ(id_of(field.get(), u"FieldType"), 203);
    for (const auto& p : props) {
        SCOPED_TRACE(velmora::com::to_utf8(p.name));
        // The names differ in letter case, such as "datasize" and "ASSTRING", and each must still
        // map to the ID listed for it.
        ASSERT_EQ(id_of(field.get(), p.name), p.id);
        // Each value slot is only read back when the field type selects it.
        TFieldType type = p.id == 205 ? ftInteger : p.id == 207 ? ftFloat : p.id == 208 ? ftDatetime
                        : p.id == 209 ? ftBoolean : p.id == 210 ? ftVariant : ftString;
        // The type is chosen from the property's ID. For example, 207 gives ftFloat, and IDs with
        // no slot of their own (201, 202, 204, 206) fall through to ftString. It is put through
        // DISPID 203 before the value, so the value is stored and read back while the matching
        // type is in effect.
        ASSERT_EQ(call(field.get(), 203, DISPATCH_PROPERTYPUT, {Variant::from_int32(type)}), S_OK);
        ASSERT_EQ(call(field.get(), p.id, DISPATCH_PROPERTYPUT, {p.value}), S_OK);
        Variant got;
        ASSERT_EQ(call(field.get(), p.id, DISPATCH_PROPERTYGET, {}, &got), S_OK);
        // The variant type is compared first, so a value that came back converted fails even when
        // its text matches.
        ASSERT_EQ(got.vt, p.value.vt);
        EXPECT_EQ(got.to_text(), p.value.to_text());
    }
}

TEST_F(LateBindingTest, EveryFieldsMemberAndFailuresAsExceptions) {
    auto fields = make<IDispatch>(tabulon::CLSID_Fields);
    auto field = make_field(u"Name", ftString);
    auto other = make_field(u"Other", ftInteger);
    Variant result;

    // dispatch_variant adds its own reference to the field, so the argument owns what it points
    // to.
    ASSERT_EQ(call(fields.get(), id_of(fields.get(), u"Add"), DISPATCH_METHOD, {dispatch_variant(field.get())}), S_OK);
    // An object variable passed by reference.
    IDispatch* other_variable = other.get();
    // other_variable is a local, so it must stay in scope until the call returns.
    Variant by_ref;
    by_ref.vt = VT_BYREF | VT_DISPATCH;
    by_ref.byref = &other_variable;
    // The call uses DISPID 201 directly instead of looking a name up. The count of 2 that follows
    // requires 201 to append, the same as Add.
    ASSERT_EQ(call(fields.get(), 201, DISPATCH_METHOD, {by_ref}), S_OK);
    ASSERT_EQ(call(fields.get(), id_of(fields.get(), u"Count"), DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.to_int32(), 2);
    ASSERT_EQ(call(fields.get(), id_of(fields.get(), u"Indexof"), DISPATCH_METHOD, {dispatch_variant(other.get())},
                   &result),
              S_OK);
    // Indexes count from zero, and other was added second, so its index is 1.
    EXPECT_EQ(result.to_int32(), 1);
    ASSERT_EQ(call(fields.get(), id_of(fields.get(), u"FieldbyName"), DISPATCH_METHOD, {Variant::from_text(u"Other")},
                   &result),
              S_OK);
    ASSERT_EQ(result.vt, VT_DISPATCH);
    // Both sides are cast to IDispatch* and then to void*, so the check is for the same interface
    // pointer, not merely an equal field.
    EXPECT_EQ(static_cast<void*>(result.pdispVal), static_cast<void*>(static_cast<IDispatch*>(other.get())));
    // An index given as text is converted.
    ASSERT_EQ(call(fields.get(), id_of(fields.get(), u"Fields"), DISPATCH_PROPERTYGET, {Variant::from_text(u"0")},
                   &result),
              S_OK);
    // The text "0" has been converted to index 0, which holds the field added first.
    EXPECT_EQ(static_cast<void*>(result.pdispVal), static_cast<void*>(static_cast<IDispatch*>(field.get())));

    // The structure is zeroed, so any BSTR the call leaves unset is null when it is freed below.
    EXCEPINFO info{};
    // DISPID 206 at index 5 of a two-entry collection fails. Invoke then reports DISP_E_EXCEPTION
    // and carries the actual HRESULT, E_UNEXPECTED, in scode.
    ASSERT_EQ(call(fields.get(), 206, DISPATCH_PROPERTYGET, {Variant::from_int32(5)}, &result, &info),
              DISP_E_EXCEPTION);
    EXPECT_EQ(static_cast<HRESULT>(info.scode), E_UNEXPECTED);
    EXPECT_EQ(velmora::com::bstr_view(info.bstrDescription), u"List index out of bounds (5)");
    EXPECT_EQ(velmora::com::bstr_view(info.bstrSource), u"Tabulon.Fields");
    // The caller owns all three BSTRs in EXCEPINFO, including the help file that is never checked.
    SysFreeString(info.bstrDescription), SysFreeString(info.bstrSource), SysFreeString(info.bstrHelpFile);

    ASSERT_EQ(call(fields.get(), id_of(fields.get(), u"Remove"), DISPATCH_METHOD, {dispatch_variant(field.get())}), S_OK);
    ASSERT_EQ(call(fields.get(), id_of(fields.get(), u"Delete"), DISPATCH_METHOD, {Variant::from_int32(0)}), S_OK);
    // After Remove by object and Delete at 0, both entries are gone, and DISPID 205 read as a
    // property must give 0.
    ASSERT_EQ(call(fields.get(), 205, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.to_int32(), 0);
}

TEST_F(LateBindingTest, BadNamesArgumentsAndMembersAreRefused) {
    auto fields = make<IDispatch>(tabulon::CLSID_Fields);
    std::u16string unknown = u"NoSuchMember";
    LPOLESTR names[] = {unknown.data()};
    DISPID id = 0;
    // id starts at 0, so the test can see the lookup overwrite it with DISPID_UNKNOWN.
    EXPECT_EQ(fields->GetIDsOfNames(IID_IUnknown, names, 1, 0, &id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, DISPID_UNKNOWN);
    Variant result;
    EXPECT_EQ(call(fields.get(), 999, DISPATCH_METHOD, {}, &result), DISP_E_MEMBERNOTFOUND);
    // DISPID 202 needs one argument. With none the call is refused for its count, and with "abc",
    // which cannot be converted the way "0" was, it is refused for its type.
    EXPECT_EQ(call(fields.get(), 202, DISPATCH_METHOD, {}), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(call(fields.get(), 202, DISPATCH_METHOD, {Variant::from_text(u"abc")}), DISP_E_TYPEMISMATCH);
    // DISPID 205 has no put form, so the put is reported as a missing member rather than as a bad
    // argument.
    EXPECT_EQ(call(fields.get(), 205, DISPATCH_PROPERTYPUT, {Variant::from_int32(1)}), DISP_E_MEMBERNOTFOUND);
}

}  // namespace
}  // namespace velmora::testing
