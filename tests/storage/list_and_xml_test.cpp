// Per-kind list files and clipboard XML: export and import, copy with or without children,
// paste, and the failures that name what was expected and what was found.
#include <filesystem>

#include "tests/storage/model_tree.h"
#include "tests/storage/storage_client.h"

namespace velmora::testing {
namespace {

using namespace velmora::storage;

class ListAndXmlTest : public StorageTest {
protected:
    // Joins the name onto the fixture registry's directory and converts the UTF-8 path to a BSTR,
    // so each file a test writes lands in that per-test directory.
    static Bstr path(const char* name) { return Bstr(velmora::com::from_utf8((registry_->dir() / name).string())); }

    // A model list's first model's objects, filled with hard values and properties.
    static ComPtr<ISysObjectList> objects() {
        auto list = make<ISysObjectList>(tabulon::CLSID_SysObjectList);
        int counter = 0;
        // Fills the list with three top-level objects; the append check in the first test counts
        // on exactly three.
        populate<ISysObject>(list.get(), 3, counter);
        return list;
    }
    static std::vector<std::string> lines(ISysObjectList* list) {
        std::vector<std::string> out;
        // Dumps with an empty prefix; comparing two vectors of lines checks both the values and
        // their nesting order.
        dump<ISysObject>(list, "", out);
        return out;
    }
    static std::string failure() {
        ComPtr<IErrorInfo> info;
        // GetErrorInfo returns S_FALSE when no error object is set, which gives an empty string;
        // it also clears the thread's error object, so each call reads only the latest failure.
        if (GetErrorInfo(0, info.out()) != S_OK) return {};
        Bstr d;
        info->GetDescription(d.out());
        return velmora::com::to_utf8(d.view());
    }
};

TEST_F(ListAndXmlTest, ExportedListsImportAppendingEqualEntities) {
    auto source = objects();
    auto fm = make<IFileManager>(CLSID_FileManager);
    auto file = make<ISysObjectFile>(CLSID_SysObjectFile);
    ComPtr<IStorageDocument> out;
    ASSERT_EQ(fm->CreateDocument(path("objects.SysObject").get(), out.out()), S_OK);
    // The streamed failure() runs only when the assertion fails and adds the component's own
    // message to the report.
    ASSERT_EQ(file->WriteList(source.get(), out.get(), VARIANT_TRUE), S_OK) << failure();

    auto target = make<ISysObjectList>(tabulon::CLSID_SysObjectList);
    ComPtr<ISysObject> existing;
    // One object is already in the target, so the expected count of 4 (1 existing plus 3 read)
    // shows ReadList appends rather than replacing.
    target->New(existing.out());
    ComPtr<IStorageDocument> in;
    ASSERT_EQ(fm->OpenDocument(path("objects.SysObject").get(), in.out()), S_OK) << failure();
    ASSERT_EQ(file->ReadList(target.get(), in.get(), VARIANT_TRUE), S_OK) << failure();
    LONG count = 0;
    target->get_Count(&count);
    EXPECT_EQ(count, 4);
    // Removing the object that was there first, at index 0, leaves only the imported three, which
    // must match the source line for line.
    target->Delete(0);
    EXPECT_EQ(lines(target.get()), lines(source.get()));

    // A file of one kind is refused by the objects of another, naming both.
    auto models = make<ISysModelFile>(CLSID_SysModelFile);
    auto model_list = make<ISysModelList>(tabulon::CLSID_SysModelList);
    // The same opened document, whose root is SysObjectXMLData, goes to the model-list reader; a
    // negative HRESULT is a failure, and the message must name both the root found and the one
    // expected.
    EXPECT_LT(models->ReadList(model_list.get(), in.get(), VARIANT_TRUE), 0);
    EXPECT_NE(failure().find("中是 SysObjectXMLData，不是 SysModel 的列表文件（SysModelXMLData）"), std::string::npos);
}

TEST_F(ListAndXmlTest, CopyAndPasteThroughXmlText) {
    auto source = objects();
    // Runs once writing only the top level and once writing children too; SCOPED_TRACE prints
    // which pass failed.
    for (VARIANT_BOOL children : {VARIANT_FALSE, VARIANT_TRUE}) {
        SCOPED_TRACE(children);
        auto copy = make<IXMLManager>(CLSID_XMLManager);
        ComPtr<IXmlNode> root;
        // The root name given here is what the paste side later checks as the document element's
        // name.
        ASSERT_EQ(copy->NewDocument(Bstr(u"SysObjectXMLData").get(), root.out()), S_OK);
        auto xml = make<ISysObjectXML>(CLSID_SysObjectXML);
        ASSERT_EQ(xml->WriteList(source.get(), root.get(), children), S_OK) << failure();
        Bstr text;
        // get_XMLText serializes the whole document, and this text is all that passes to the paste
        // side.
        ASSERT_EQ(copy->get_XMLText(text.out()), S_OK);

        auto paste = make<IXMLManager>(CLSID_XMLManager);
        ComPtr<IXmlNode> none;
        // A fresh manager has no document yet, so the call succeeds but yields a null node.
        ASSERT_EQ(paste->get_DocumentElement(none.out()), S_OK);
        EXPECT_FALSE(none);
        ASSERT_EQ(paste->LoadXML(text.get()), S_OK) << failure();
        ComPtr<IXmlNode> element;
        ASSERT_EQ(paste->get_DocumentElement(element.out()), S_OK);
        ASSERT_TRUE(element);
        Bstr name;
        element->get_NodeName(name.out());
        EXPECT_EQ(name.view(), u"SysObjectXMLData");
        auto pasted = make<ISysObjectList>(tabulon::CLSID_SysObjectList);
        // Reads with children requested even on the one-level pass, so children absent from the
        // text show up as empty property lists.
        ASSERT_EQ(xml->ReadList(pasted.get(), element.get(), VARIANT_TRUE), S_OK) << failure();

        if (children) {
            EXPECT_EQ(lines(pasted.get()), lines(source.get()));
        } else {
            // One level: the objects' values, with empty property lists.
            auto one_level = make<ISysObjectList>(tabulon::CLSID_SysObjectList);
            // Cloneto with VARIANT_FALSE builds the expected one-level copy: the objects without
            // their children.
            source->Cloneto(one_level.get(), VARIANT_FALSE);
            EXPECT_EQ(lines(pasted.get()), lines(one_level.get()));
        }

        // Text that is not XML is refused and the document stays as it was.
        EXPECT_LT(paste->LoadXML(Bstr(u"<SysObjectXMLData><SysObject>").get()), 0);
        EXPECT_NE(failure().find("XML 文本: 不是有效的 XML"), std::string::npos);
        ComPtr<IXmlNode> still;
        paste->get_DocumentElement(still.out());
        // The document loaded earlier in this pass must still be there after the refused load.
        ASSERT_TRUE(still);
    }
}

TEST_F(ListAndXmlTest, ANodeKeepsItsDocumentAfterTheManagerMovesOn) {
    auto manager = make<IXMLManager>(CLSID_XMLManager);
    ASSERT_EQ(manager->LoadXML(Bstr(u"<SysTypeDefXMLData><SysTypeDef><TypeName>old</TypeName></SysTypeDef>"
                                    u"</SysTypeDefXMLData>").get()),
              S_OK);
    // Keeps the first document's root across two replacements of the manager's document.
    ComPtr<IXmlNode> old_root;
    manager->get_DocumentElement(old_root.out());
    ComPtr<IXmlNode> new_root;
    // NewDocument and then LoadXML each replace the manager's document, so new_root belongs to a
    // document the manager no longer shows.
    ASSERT_EQ(manager->NewDocument(Bstr(u"SysTypeDefXMLData").get(), new_root.out()), S_OK);
    ASSERT_EQ(manager->LoadXML(Bstr(u"<Other/>").get()), S_OK);
    auto xml = make<ISysTypeDefXML>(CLSID_SysTypeDefXML);
    auto list = make<ISysTypeDefList>(tabulon::CLSID_SysTypeDefList);
    // Reading through the old node must still find the type named old, and writing into the
    // replaced document's root must still succeed.
    ASSERT_EQ(xml->ReadList(list.get(), old_root.get(), VARIANT_TRUE), S_OK) << failure();
    ASSERT_EQ(xml->WriteList(list.get(), new_root.get(), VARIANT_TRUE), S_OK) << failure();
    ComPtr<ISysTypeDef> type;
    ASSERT_EQ(list->get_Items(0, type.out()), S_OK);
    Bstr name;
    type->get_TypeName(name.out());
    EXPECT_EQ(name.view(), u"old");
}

TEST_F(ListAndXmlTest, ARepeatedPropertyElementTakesTheLastValue) {
    auto manager = make<IXMLManager>(CLSID_XMLManager);
    // TypeName appears twice, the second empty, and TypeValue twice, first 7 and then 0; the later
    // element of each wins.
    ASSERT_EQ(manager->LoadXML(Bstr(u"<SysTypeDefXMLData><SysTypeDef><TypeName>abc</TypeName><TypeName/>"
                                    u"<TypeValue type=\"integer\">7</TypeValue><TypeValue type=\"integer\">0</TypeValue>"
                                    u"</SysTypeDef></SysTypeDefXMLData>")
                                  .get()),
              S_OK);
    ComPtr<IXmlNode> root;
    manager->get_DocumentElement(root.out());
    auto types = make<ISysTypeDefList>(tabulon::CLSID_SysTypeDefList);
    ASSERT_EQ(make<ISysTypeDefXML>(CLSID_SysTypeDefXML)->ReadList(types.get(), root.get(), VARIANT_TRUE), S_OK) << failure();
    ComPtr<ISysTypeDef> type;
    ASSERT_EQ(types->get_Items(0, type.out()), S_OK);
    Bstr name;
    type->get_TypeName(name.out());
    // Starts at -1 so that a value left unread cannot pass as the expected 0.
    LONG value = -1;
    type->get_TypeValue(&value);
    // The empty second TypeName replaces "abc" with an empty string rather than being skipped.
    EXPECT_EQ(name.view(), u"");
    EXPECT_EQ(value, 0);
}

TEST_F(ListAndXmlTest, AFailedWriteIntoANodeAddsNothing) {
    auto types = make<ISysTypeDefList>(tabulon::CLSID_SysTypeDefList);
    // Two type definitions, so the failure comes after the first one has already been written.
    for (int i = 0; i < 2; ++i) {
        ComPtr<ISysTypeDef> t;
        types->New(t.out());
    }
    ComPtr<ISysTypeDef> second;
    types->get_Items(1, second.out());
    ComPtr<IFields> fields;
    second->get_Fields(fields.out());
    ComPtr<IField> field;
    // Gives the second type's first field a name with a space, which no XML element can carry.
    fields->get_Fields(0, field.out());
    field->put_FieldName(Bstr(u"a b").get());

    auto manager = make<IXMLManager>(CLSID_XMLManager);
    ComPtr<IXmlNode> root;
    ASSERT_EQ(manager->NewDocument(Bstr(u"SysTypeDefXMLData").get(), root.out()), S_OK);
    Bstr before;
    // Snapshot of the document holding only its root, compared after the failed write.
    manager->get_XMLText(before.out());
    EXPECT_LT(make<ISysTypeDefXML>(CLSID_SysTypeDefXML)->WriteList(types.get(), root.get(), VARIANT_TRUE), 0);
    EXPECT_NE(failure().find("无法写入字段 \"a b\""), std::string::npos);
    Bstr after;
    manager->get_XMLText(after.out());
    // Equal text shows that the elements already produced for the first type were not left in the
    // document.
    EXPECT_EQ(after.view(), before.view());
}

TEST_F(ListAndXmlTest, NodesAndDocumentsOfOtherOriginsAreRefused) {
    auto xml = make<ISysObjectXML>(CLSID_SysObjectXML);
    auto list = make<ISysObjectList>(tabulon::CLSID_SysObjectList);
    // A null node is refused with a message of its own.
    EXPECT_LT(xml->ReadList(list.get(), nullptr, VARIANT_TRUE), 0);
    EXPECT_NE(failure().find("未给出 XML 节点"), std::string::npos);
    auto fm = make<IFileManager>(CLSID_FileManager);
    ComPtr<IStorageDocument> created;
    // The document comes from CreateDocument and is never written to.
    ASSERT_EQ(fm->CreateDocument(path("never-written.vmd").get(), created.out()), S_OK);
    auto manager = make<ITabulonManager>(tabulon::CLSID_TabulonManager);
    // ReadModel refuses a document that was not opened for reading.
    EXPECT_LT(fm->ReadModel(manager.get(), created.get(), VARIANT_TRUE), 0);
    EXPECT_NE(failure().find("未以读取方式打开"), std::string::npos);
}

}  // namespace
}  // namespace velmora::testing
