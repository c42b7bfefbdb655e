// Field collections: acceptance, the case-sensitive name index and its rebuilds, positions.
#include "platform/com/ansi_text.h"
#include "platform/com/error.h"
#include "store/fields/int_hash.h"
#include "tests/store/tabulon_client.h"

namespace velmora::testing {
namespace {

// Each test starts from a new, empty collection created in SetUp.
class FieldsTest : public TabulonTest {
protected:
    void SetUp() override {
        fields = make<IFields>(tabulon::CLSID_Fields);
        ASSERT_TRUE(fields);
    }
    // Returns -1 if get_Count left the output unwritten.
    LONG count() {
        LONG n = -1;
        EXPECT_EQ(fields->get_Count(&n), S_OK);
        return n;
    }
    // A missing name is expected to give S_OK with a null pointer, which the tests check with
    // EXPECT_FALSE.
    ComPtr<IField> by_name(const std::u16string& name) {
        ComPtr<IField> f;
        Bstr n(name);
        EXPECT_EQ(fields->FieldbyName(n.get(), f.out()), S_OK);
        return f;
    }
    ComPtr<IFields> fields;
};

// Add reports S_OK even when it refuses a field. A refusal shows only as the count staying at 1,
// whether the field is null, has an empty name or unknown type, duplicates an indexed name (even
// with another type) or is the same object again.
TEST_F(FieldsTest, AddRefusesUnacceptableFieldsAndDuplicateNamesYetSucceeds) {
    auto name = make_field(u"ObjectName", ftString);
    ASSERT_EQ(fields->Add(name.get()), S_OK);
    const struct {
        const char* what;
        ComPtr<IField> field;
    } refused[] = {
        {"null", nullptr},
        {"empty name", make_field(u"", ftString)},
        {"unknown type", make_field(u"Other", ftUnknown)},
        {"name already indexed", make_field(u"ObjectName", ftInteger)},
        {"the same field again", name},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(fields->Add(r.field.get()), S_OK);
        EXPECT_EQ(count(), 1);
    }
    EXPECT_EQ(by_name(u"ObjectName"), name);
}

// Lookup needs an exact match, letter case included, so "objectname" and "OBJECTNAME" miss, and so
// does an empty name.
TEST_F(FieldsTest, NamesMatchWithTheirLetterCase) {
    auto name = make_field(u"ObjectName", ftString);
    auto chinese = make_field(u"名称", ftString);
    fields->Add(name.get());
    fields->Add(chinese.get());
    EXPECT_EQ(by_name(u"ObjectName"), name);
    EXPECT_EQ(by_name(u"名称"), chinese);
    EXPECT_FALSE(by_name(u"objectname"));
    EXPECT_FALSE(by_name(u"OBJECTNAME"));
    EXPECT_FALSE(by_name(u""));
}

// The index keeps the name a field had when it was indexed, so renaming b leaves it findable only
// as "B".
TEST_F(FieldsTest, RenamedFieldIsFoundUnderItsOldNameUntilTheIndexIsRebuilt) {
    auto a = make_field(u"A", ftString), b = make_field(u"B", ftString), c = make_field(u"C", ftString);
    for (auto* f : {a.get(), b.get(), c.get()}) fields->Add(f);
    Bstr renamed(u"Renamed");
    ASSERT_EQ(b->put_FieldName(renamed.get()), S_OK);
    EXPECT_EQ(by_name(u"B"), b);
    EXPECT_FALSE(by_name(u"Renamed"));

    // Delete of another field rebuilds the index from the current names.
    ASSERT_EQ(fields->Delete(0), S_OK);
    EXPECT_FALSE(by_name(u"B"));
    EXPECT_EQ(by_name(u"Renamed"), b);
    EXPECT_EQ(by_name(u"C"), c);

    Bstr again(u"Again");
    c->put_FieldName(again.get());
    // Remove also rebuilds the index, which picks up c's earlier rename to "Again".
    ASSERT_EQ(fields->Remove(b.get()), S_OK);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(by_name(u"Again"), c);
    EXPECT_FALSE(by_name(u"C"));
}

// After Delete(0) both remaining fields are named "C", and the rebuilt index is expected to map
// that name to c, the later one.
TEST_F(FieldsTest, RebuildGivesADuplicatedNameToTheLaterField) {
    auto a = make_field(u"A", ftString), b = make_field(u"B", ftString), c = make_field(u"C", ftString);
    for (auto* f : {a.get(), b.get(), c.get()}) fields->Add(f);
    Bstr same(u"C");
    b->put_FieldName(same.get());
    c->put_FieldName(Bstr(u"C").get());
    fields->Delete(0);
    EXPECT_EQ(by_name(u"C"), c);
}

TEST_F(FieldsTest, PositionsDeleteAndRemoveOutOfRangeChangeNothing) {
    auto a = make_field(u"A", ftString), b = make_field(u"B", ftInteger);
    fields->Add(a.get());
    fields->Add(b.get());
    LONG pos = 9;
    ASSERT_EQ(fields->Indexof(b.get(), &pos), S_OK);
    EXPECT_EQ(pos, 1);
    // A different object that shares the name "A" is not a member, so Indexof returns -1, as it
    // does for null.
    auto stranger = make_field(u"A", ftString);
    ASSERT_EQ(fields->Indexof(stranger.get(), &pos), S_OK);
    EXPECT_EQ(pos, -1);
    ASSERT_EQ(fields->Indexof(nullptr, &pos), S_OK);
    EXPECT_EQ(pos, -1);

    // Covers -1, 2 (one past the last of two fields) and 1000. Each call returns S_OK and deletes
    // nothing.
    for (LONG bad : {-1, 2, 1000}) EXPECT_EQ(fields->Delete(bad), S_OK);
    EXPECT_EQ(fields->Remove(stranger.get()), S_OK);
    EXPECT_EQ(fields->Remove(nullptr), S_OK);
    EXPECT_EQ(count(), 2);

    ComPtr<IField> at;
    // Position 1 still holds b, so the failed calls did not reorder the collection.
    ASSERT_EQ(fields->get_Fields(1, at.out()), S_OK);
    EXPECT_EQ(at, b);
}

TEST_F(FieldsTest, BadPositionFailsWithErrorInformation) {
    fields->Add(make_field(u"A", ftString).get());
    // With one field only position 0 is valid, so 1 is out of range just as 5 and -1 are.
    for (LONG bad : {5, -1, 1}) {
        SCOPED_TRACE(bad);
        // The 0x1 sentinel shows that get_Fields clears the output on failure.
        IField* out = reinterpret_cast<IField*>(0x1);
        ASSERT_EQ(fields->get_Fields(bad, &out), E_UNEXPECTED);
        EXPECT_EQ(out, nullptr);
        ComPtr<IErrorInfo> info;
        // Fetches the error object that the failed get_Fields call set on this thread.
        ASSERT_EQ(GetErrorInfo(0, info.out()), S_OK);
        Bstr description, source;
        GUID iid{};
        info->GetDescription(description.out());
        info->GetSource(source.out());
        info->GetGUID(&iid);
        EXPECT_EQ(description.view(), u"List index out of bounds (" + velmora::com::from_utf8(std::to_string(bad)) + u")");
        EXPECT_EQ(source.view(), u"Tabulon.Fields");
        EXPECT_EQ(iid, velmora::com::iid_of<IFields>);
    }
}

// The index starts with 4 buckets, holds 4 keys without growing and doubles on the fifth. For 5000
// keys, doubling from 4 gives 8192, the first power of two reached that exceeds 5000. A missing
// key reads as 0, and clear returns to 4 buckets.
TEST(NameIndex, FifthKeyDoublesToEightBucketsAndKeepsEveryKey) {
    tabulon::TIntHash index;
    EXPECT_EQ(index.bucket_count(), 4u);
    const char* keys[] = {"SysObjectID", "ObjectName", "ObjectCode", "Memo", "Diagram_Left"};
    for (int i = 0; i < 4; ++i) index.set(keys[i], i);
    EXPECT_EQ(index.bucket_count(), 4u);
    index.set(keys[4], 4);
    EXPECT_EQ(index.bucket_count(), 8u);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(index.contains(keys[i])) << keys[i];
        EXPECT_EQ(index.value(keys[i]), i);
    }
    EXPECT_FALSE(index.contains("objectname"));
    EXPECT_EQ(index.value("missing"), 0);

    // Many keys: growth keeps every chain consistent.
    tabulon::TIntHash big;
    for (int i = 0; i < 5000; ++i) big.set("key" + std::to_string(i), i);
    EXPECT_EQ(big.count(), 5000u);
    EXPECT_EQ(big.bucket_count(), 8192u);
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(big.value("key" + std::to_string(i)), i);
    big.clear();
    EXPECT_EQ(big.bucket_count(), 4u);
    EXPECT_FALSE(big.contains("key1"));
}

TEST(NameIndex, HashFollowsTimes33WithFoldedHighBits) {
    // h = h*33 + c over the bytes, then h + (h >> 5), in 32 bits.
    EXPECT_EQ(tabulon::TIntHash::hash(""), 0u);
    // For "a": 97 >> 5 is 3, so the hash is 100.
    EXPECT_EQ(tabulon::TIntHash::hash("a"), 97u + (97u >> 5));
    std::uint32_t h = 0;
    // Iterating as unsigned char adds bytes above 0x7F as 128..255 rather than as negative values.
    for (unsigned char c : std::string("ObjectName\xe5\x90\x8d")) h = h * 33u + c;
    EXPECT_EQ(tabulon::TIntHash::hash("ObjectName\xe5\x90\x8d"), h + (h >> 5));
}

// With the limit at 4 the index never grows, so 20 keys share 4 chains and each must still return
// its own value.
TEST(NameIndex, BucketLimitStopsGrowth) {
    tabulon::TIntHash index;
    index.set_bucket_limit(4);
    for (int i = 0; i < 20; ++i) index.set("k" + std::to_string(i), i);
    EXPECT_EQ(index.bucket_count(), 4u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(index.value("k" + std::to_string(i)), i);
}

}  // namespace
}  // namespace velmora::testing
