// Model files: a lossless round trip of every kind and hard value, deterministic output,
// and failures that leave the loaded model and the old file as they were.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "components/mapengine/language/parser.h"
#include "platform/com/error.h"
#include "platform/com/self_registration.h"
#include "tests/support/english_words.h"
#include "tests/support/file_size_limit.h"
#include "tests/storage/model_tree.h"
#include "tests/storage/storage_client.h"

namespace velmora::testing {
namespace {

using velmora::storage::CLSID_FileManager;

// Reads the whole file as raw bytes; a file that cannot be opened yields an empty string.
std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class ModelFileTest : public StorageTest {
protected:
    // Paths resolve inside the registry's per-test directory.
    std::filesystem::path file(const char* name) const { return registry_->dir() / name; }

    // Creates the document and writes the model only if creation succeeded, returning the first
    // failing HRESULT, so a missing folder surfaces from CreateDocument itself.
    HRESULT save(ITabulonManager* manager, const std::filesystem::path& path) {
        auto fm = make<IFileManager>(CLSID_FileManager);
        ComPtr<IStorageDocument> doc;
        HRESULT hr = fm->CreateDocument(Bstr(velmora::com::from_utf8(path.string())).get(), doc.out());
        return FAILED(hr) ? hr : fm->WriteModel(manager, doc.get(), VARIANT_TRUE);
    }
    // Mirrors save: an OpenDocument failure, such as a missing file, returns before ReadModel
    // runs.
    HRESULT open(ITabulonManager* manager, const std::filesystem::path& path) {
        auto fm = make<IFileManager>(CLSID_FileManager);
        ComPtr<IStorageDocument> doc;
        HRESULT hr = fm->OpenDocument(Bstr(velmora::com::from_utf8(path.string())).get(), doc.out());
        return FAILED(hr) ? hr : fm->ReadModel(manager, doc.get(), VARIANT_TRUE);
    }
    static std::string failure() {
        ComPtr<IErrorInfo> info;
        // S_FALSE means no error object is set, which gives an empty string; GetErrorInfo also
        // clears the thread's error object, so each message is read only once.
        if (GetErrorInfo(0, info.out()) != S_OK) return {};
        Bstr d;
        info->GetDescription(d.out());
        return velmora::com::to_utf8(d.view());
    }
};

TEST_F(ModelFileTest, EveryKindAndValueRoundTripsAndTheSameModelWritesTheSameBytes) {
    auto source = make<ITabulonManager>(tabulon::CLSID_TabulonManager);
    populate(source.get(), 2);
    const auto expected = dump(source.get());
    // Guards against a dump too small to make the byte and dump comparisons below mean anything.
    ASSERT_GT(expected.size(), 400u);

    ASSERT_EQ(save(source.get(), file("model.vmd")), S_OK) << failure();
    auto loaded = make<ITabulonManager>(tabulon::CLSID_TabulonManager);
    ASSERT_EQ(open(loaded.get(), file("model.vmd")), S_OK) << failure();
    EXPECT_EQ(dump(loaded.get()), expected);

    // Saving the loaded copy and comparing bytes with the first file shows the output depends only
    // on the model, not on which instance writes it.
    ASSERT_EQ(save(loaded.get(), file("again.vmd")), S_OK) << failure();
    EXPECT_EQ(read_file(file("again.vmd")), read_file(file("model.vmd")));
    // Carriage returns travel as references, so the file survives line-end conversion.
    EXPECT_EQ(read_file(file("model.vmd")).find('\r'), std::string::npos);

    // The streamed file is exactly what a parsed and re-serialized document gives (the
    // parser drops the declaration, so that line is left out).
    auto xml = make<IXMLManager>(velmora::storage::CLSID_XMLManager);
    // Loads the written file into a parsed document and saves it back under another name.
    ASSERT_EQ(xml->LoadFile(Bstr(velmora::com::from_utf8(file("model.vmd").string())).get()), S_OK) << failure();
    ASSERT_EQ(xml->SaveFile(Bstr(velmora::com::from_utf8(file("resaved.vmd").string())).get()), S_OK) << failure();
    // Drops everything before the first newline, that is, the XML declaration line the parser does
    // not keep.
    const auto body = [](const std::string& text) { return text.substr(text.find('\n')); };
    EXPECT_EQ(body(read_file(file("resaved.vmd"))), body(read_file(file("model.vmd"))));
}

TEST_F(ModelFileTest, OpeningReplacesTheLoadedModelInsteadOfMergingIt) {
    auto source = make<ITabulonManager>(tabulon::CLSID_TabulonManager);
    populate(source.get(), 1);
    ASSERT_EQ(save(source.get(), file("one.vmd")), S_OK) << failure();
    auto target = make<ITabulonManager>(tabulon::CLSID_TabulonManager);
    // The target holds a larger model, populated with 2, before the one-level file is opened.
    populate(target.get(), 2);
    ASSERT_EQ(open(target.get(), file("one.vmd")), S_OK) << failure();
    // Equal to the source dump alone, so nothing of the earlier content survives the open.
    EXPECT_EQ(dump(target.get()), dump(source.get()));
}

TEST_F(ModelFileTest, AFailedOpenLeavesTheLoadedModelAsItWas) {
    auto loaded = make<ITabulonManager>(tabulon::CLSID_TabulonManager);
    populate(loaded.get(), 1);
    const auto before = dump(loaded.get());
    const struct {
        const char* what;
        std::string content;
        std::string says;
    } cases[] = {
        {"not XML", "<VelmoraModel version=\"1\"><SysModelList>", "不是有效的 XML"},
        {"another kind of file", "<SysObjectXMLData version=\"1\"/>", "中是 SysObjectXMLData，不是模型文件（VelmoraModel）"},
        {"a value of the wrong type",
         "<VelmoraModel version=\"1\">\n<SysModelList>\n<SysModel>\n<SysModelName type=\"integer\">5</SysModelName>\n"
         "</SysModel>\n</SysModelList>\n</VelmoraModel>\n",
         "第 4 行，第 2 列: SysModel.SysModelName: 应为 text 值，实际为 integer 值"},
        {"an integer that is not one",
         "<VelmoraModel version=\"1\"><SysModelList><SysModel><SysObjectList><SysObject>"
         "<Diagram_Left type=\"integer\">12x</Diagram_Left></SysObject></SysObjectList></SysModel></SysModelList>"
         "</VelmoraModel>",
         "SysObject.Diagram_Left: \"12x\" 不是 32 位整数"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Overwrites bad.vmd for each case; the temporary stream closes at the end of the
        // statement, so the file is complete before open reads it.
        std::ofstream(file("bad.vmd"), std::ios::binary) << c.content;
        EXPECT_LT(open(loaded.get(), file("bad.vmd")), 0);
        EXPECT_NE(failure().find(c.says), std::string::npos);
        // Compared with the dump taken before any attempt, so every failed open must leave the
        // model untouched, not only the last.
        EXPECT_EQ(dump(loaded.get()), before);
    }
    // A missing file fails in OpenDocument, and its message must carry the file name.
    EXPECT_LT(open(loaded.get(), file("missing.vmd")), 0);
    EXPECT_NE(failure().find("missing.vmd"), std::string::npos);
    EXPECT_EQ(dump(loaded.get()), before);
}

TEST_F(ModelFileTest, ElementsFromNewerFilesAreIgnored) {
    // Version 2, unknown attributes on the root and on SysTypeDef, an unknown Colour element and
    // an unknown FutureList are all present; the open must succeed and still take TypeName and
    // TypeValue.
    std::ofstream(file("newer.vmd"), std::ios::binary)
        << "<VelmoraModel version=\"2\" extra=\"x\"><SysTypeDefList><SysTypeDef flavour=\"new\">"
           "<TypeName>int</TypeName><TypeValue type=\"integer\">3</TypeValue><Colour>red</Colour>"
           "</SysTypeDef></SysTypeDefList><FutureList/></VelmoraModel>";
    auto loaded = make<ITabulonManager>(tabulon::CLSID_TabulonManager);
    ASSERT_EQ(open(loaded.get(), file("newer.vmd")), S_OK) << failure();
    ComPtr<ISysTypeDefList> types;
    loaded->get_SysTypeDefList(types.out());
    ComPtr<ISysTypeDef> type;
    ASSERT_EQ(types->get_Items(0, type.out()), S_OK);
    Bstr name;
    type->get_TypeName(name.out());
    EXPECT_EQ(name.view(), u"int");
    LONG value = 0;
    type->get_TypeValue(&value);
    EXPECT_EQ(value, 3);
}

// Opening a model with one huge text holds the file, the text on its way into the data store
// and the store's copy, but not a copy of the file too: the peak stays within four times the
// file's size and 256 MB.
TEST_F(ModelFileTest, AModelWithOneHugeTextOpensWithinFourTimesItsSize) {
    auto model = make<ITabulonManager>(tabulon::CLSID_TabulonManager);
    ComPtr<ISysModelList> models;
    ASSERT_EQ(model->get_SysModelList(models.out()), S_OK);
    ComPtr<ISysModel> one;
    ASSERT_EQ(models->New(one.out()), S_OK);
    // A marker description, so the huge text can later be spliced into an otherwise valid file.
    ASSERT_EQ(one->put_Descript(Bstr(u"HUGE-VALUE-HERE").get()), S_OK);
    ASSERT_EQ(save(model.get(), file("small.vmd")), S_OK) << failure();
    // The big file is written in pieces, so that this process stays small.
    const std::string small = read_file(file("small.vmd"));
    const std::size_t at = small.find("HUGE-VALUE-HERE");
    ASSERT_NE(at, std::string::npos);
    // 96 pieces of 1 MiB give a 96 MiB text in place of the marker.
    constexpr std::size_t kChunk = 1 << 20, kChunks = 96;
    {
        std::ofstream out(file("huge.vmd"), std::ios::binary);
        out << small.substr(0, at);
        const std::string chunk(kChunk, 'x');
        for (std::size_t i = 0; i < kChunks; ++i) out << chunk;
        // The rest of the small file after the marker closes the open elements, which keeps the
        // file well formed.
        out << small.substr(at + std::strlen("HUGE-VALUE-HERE"));
    }
    const auto size = std::filesystem::file_size(file("huge.vmd"));

    // The open runs in a forked child so that wait4 can report that process's own peak resident
    // size.
    const pid_t child = ::fork();
    if (child == 0) {
        auto loaded = make<ITabulonManager>(tabulon::CLSID_TabulonManager);
        ::_exit(open(loaded.get(), file("huge.vmd")) == S_OK ? 0 : 1);
    }
    int status = 0;
    rusage usage{};
    ASSERT_EQ(::wait4(child, &status, 0, &usage), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // On Linux ru_maxrss is in kilobytes, so it is scaled to bytes; for a file of about 96 MiB the
    // bound is about 4 × 96 + 256 = 640 MiB.
    const auto peak = static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
    EXPECT_LE(peak, 4 * size + (std::uint64_t(256) << 20)) << "peak " << (peak >> 20) << " MB for " << (size >> 20) << " MB";
}

TEST_F(ModelFileTest, AFailedSaveLeavesTheOldFileIntactAndSaysWhy) {
    auto model = make<ITabulonManager>(tabulon::CLSID_TabulonManager);
    populate(model.get(), 1);
    ASSERT_EQ(save(model.get(), file("keep.vmd")), S_OK);
    const std::string old = read_file(file("keep.vmd"));
    auto other = make<ITabulonManager>(tabulon::CLSID_TabulonManager);
    {
        // The save fails only while full_disk lives, and it goes out of scope before the old file
        // is read back.
        const FileSizeLimit full_disk;
        // other is an empty model, so a save that went through would have changed keep.vmd.
        EXPECT_LT(save(other.get(), file("keep.vmd")), 0);
    }
    EXPECT_NE(failure().find("keep.vmd"), std::string::npos);
    EXPECT_EQ(read_file(file("keep.vmd")), old);
    int beside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(file("keep.vmd").parent_path()))
        beside += entry.path().filename().string().find("keep.vmd") != std::string::npos;
    EXPECT_EQ(beside, 1) << "no temporary file is left";
    // A target in a folder that does not exist fails in CreateDocument, and the message must name
    // the folder.
    EXPECT_LT(save(other.get(), file("no-such-folder/model.vmd")), 0);
    EXPECT_NE(failure().find("no-such-folder"), std::string::npos);

    // A field renamed to something no element can be called is refused, not written
    // into a file that could never be read again.
    ComPtr<ISysTypeDefList> types;
    model->get_SysTypeDefList(types.out());
    ComPtr<ISysTypeDef> type;
    ASSERT_EQ(types->get_Items(0, type.out()), S_OK);
    ComPtr<IFields> fields;
    type->get_Fields(fields.out());
    ComPtr<IField> field;
    fields->get_Fields(0, field.out());
    // The rename itself is accepted; only the save refuses it.
    ASSERT_EQ(field->put_FieldName(Bstr(u"type name").get()), S_OK);
    EXPECT_LT(save(model.get(), file("keep.vmd")), 0);
    EXPECT_NE(failure().find("无法写入字段 \"type name\""), std::string::npos);
    // The refused save leaves the earlier file unchanged byte for byte.
    EXPECT_EQ(read_file(file("keep.vmd")), old);
}

// The messages that reach the user's dialogs from the storage component, the file layer, the
// template language and the component object service are Chinese, keep the path, line and
// name they are about, and hold no English wording of ours.
TEST_F(ModelFileTest, FailuresAreWordedInChineseAndKeepTheirDetail) {
    auto model = make<ITabulonManager>(tabulon::CLSID_TabulonManager);
    // Returns the TemplateError message, or "parsed" when the text parses, which then fails the
    // Chinese check.
    const auto template_error = [](const char* text) {
        try {
            velmora::mapengine::parse_template(text, {});
        } catch (const velmora::mapengine::TemplateError& e) {
            return std::string(e.what());
        }
        return std::string("parsed");
    };
    const struct {
        const char* what;
        std::function<std::string()> fail;
        std::vector<std::string> details;
    } cases[] = {
        {"invalid XML model text",
         [&] {
             std::ofstream(file("broken.vmd"), std::ios::binary) << "<VelmoraModel version=\"1\">\n<SysModelList>\n<SysModel";
             EXPECT_LT(open(model.get(), file("broken.vmd")), 0);
             return failure();
         },
         {file("broken.vmd").string(), "第 3 行"}},
        {"unwritable file",
         [&] {
             // The folder does not exist, so the message must hold the full path and the system's
             // wording of the missing-directory error.
             EXPECT_LT(save(model.get(), file("no-such-folder/model.vmd")), 0);
             return failure();
         },
         {file("no-such-folder/model.vmd").string(), "没有那个文件或目录"}},
        {"unknown template filter", [&] { return template_error("ok\n{{ 'x' | shout }}"); }, {"第 2 行", "'shout'"}},
        {"unclosed tag", [&] { return template_error("ok\n  {{ x"); }, {"第 2 行，第 3 列", "\"}}\""}},
        {"registry file corrupt",
         [&] {
             // The registry text written here has @="x" on its third line, which is where the
             // message must point.
             TempRegistry corrupt;
             corrupt.write("Windows Registry Editor Version 5.00\n\n@=\"x\"\n");
             ComPtr<IFileManager> fm;
             // Creating the component fails because the registry file cannot be read, and the
             // message must name registry.reg.
             EXPECT_LT(CoCreateInstance(velmora::storage::CLSID_FileManager, nullptr, CLSCTX_INPROC_SERVER,
                                        velmora::com::iid_of<IFileManager>, fm.out_void()),
                       0);
             return failure();
         },
         {"registry.reg", "第 3 行"}},
        {"component library missing",
         [&] {
             // The library named here is not in the registry directory, so
             // register_shipped_servers throws a ComError whose text must name both the library
             // and the directory.
             const velmora::com::ShippedServer missing[] = {
                 {"libnothere.so", velmora::com::make_guid("{0D5D3B4E-1A51-4A0B-9C61-3C0B1E2F0A99}")}};
             try {
                 velmora::com::register_shipped_servers(registry_->dir().string(), missing);
             } catch (const velmora::com::ComError& e) {
                 return std::string(e.what());
             }
             // Returned only if nothing throws, which then fails the Chinese check.
             return std::string("registered");
         },
         {"libnothere.so", registry_->dir().string()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string message = c.fail();
        // UTF-8 lead bytes 0xE4 to 0xE9 start the three-byte characters from U+4000 to U+9FFF, the
        // range holding the main CJK ideographs, so one such byte counts as Chinese text.
        const bool chinese = std::any_of(message.begin(), message.end(), [](char ch) {
            return static_cast<unsigned char>(ch) >= 0xE4 && static_cast<unsigned char>(ch) <= 0xE9;
        });
        EXPECT_TRUE(chinese) << message;
        for (const std::string& detail : c.details) EXPECT_NE(message.find(detail), std::string::npos) << message;
        // Beyond carrying its details, the message must hold no English words as has_english_words
        // judges them.
        EXPECT_FALSE(has_english_words(message)) << message;
    }
}

}  // namespace
}  // namespace velmora::testing
