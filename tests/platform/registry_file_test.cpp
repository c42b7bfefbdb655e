/*
 * Tests the text registry layer. Hive parses and serializes the registry text format, stores keys
 * with named string data under case-insensitive lookup, and lists or removes key subtrees.
 * load_registry reads a hive from a file. RegistryEdit locks the file, loads it and replaces it on
 * commit, and registry_path picks the file from the environment. Text tests cover an exact round
 * trip, normalization of tolerated input and the message for each kind of corruption. File tests
 * use a fresh temporary folder per test and check locking across both threads and forked
 * processes.
 */
#include "platform/com/registry_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <future>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/com/error.h"
#include "tests/support/file_text.h"

namespace {

namespace fs = std::filesystem;
namespace reg = velmora::com::registry;
using velmora::com::ComError;
using velmora::testing::read_text;
using velmora::testing::write_text;
using namespace std::chrono_literals;

// A class key whose last component is a GUID in braces; it is reused by the round-trip and file
// tests.
constexpr const char* kClass = "HKEY_CLASSES_ROOT\\CLSID\\{549AC99D-42AF-4C3C-A3FE-5D7C21F1C8F6}";

// Runs f, which must throw ComError; returns it.
template <class F>
ComError thrown(F&& f) {
    try {
        f();
    } catch (const ComError& e) {
        return e;
    }
    // If f returns normally, a failure is recorded and an S_OK ComError is returned, so callers
    // can still call status() on the result.
    ADD_FAILURE() << "no ComError thrown";
    return ComError(S_OK, "");
}

// ---- Text form -------------------------------------------------------------------------

const std::string kCanonical =
    "Windows Registry Editor Version 5.00\n"
    "\n"
    "[HKEY_CLASSES_ROOT]\n"
    "\n"
    "[HKEY_CLASSES_ROOT\\CLSID]\n"
    "\n"
    "[HKEY_CLASSES_ROOT\\CLSID\\{549AC99D-42AF-4C3C-A3FE-5D7C21F1C8F6}]\n"
    "@=\"Field Object\"\n"
    "\"AppID\"=\"\"\n"
    "\n"
    "[HKEY_CLASSES_ROOT\\CLSID\\{549AC99D-42AF-4C3C-A3FE-5D7C21F1C8F6}\\InprocServer32]\n"
    "\"ThreadingModel\"=\"Apartment\"\n"
    "@=\"C:\\\\Program Files\\\\Velmora\\\\field.so\"\n"
    "\"Say \\\"hi\\\"\"=\"tab\there; [not a key] \xC3\xA9\\\\\"\n"
    "\"Flags\"=dword:0000000a\n"
    "\n"
    "[HKEY_CLASSES_ROOT\\Velmora.Field]\n"
    "@=\"Field Object\"\n"
    "\n";

// kCanonical is already in serialized form: the header, a blank line, then each key in brackets
// with its ancestors listed too. Values keep their input order with the default written as @, and
// a blank line follows each key. Strings escape backslashes and quotes, keep a raw tab and UTF-8
// bytes, and can contain brackets. Parsing and then serializing must reproduce the text byte for
// byte.
TEST(RegistryText, RoundTripKeepsEscapesDefaultsAndValueOrder) {
    reg::Hive hive = reg::Hive::parse(kCanonical, "canonical.reg");
    EXPECT_EQ(hive.serialize(), kCanonical);

    const std::string server = std::string(kClass) + "\\InprocServer32";
    struct Case {
        std::string key, name;
        const char* data;  // nullptr: absent
    } cases[] = {
        {kClass, "", "Field Object"},
        {kClass, "AppID", ""},
        {kClass, "Missing", nullptr},
        {server, "", "C:\\Program Files\\Velmora\\field.so"},
        {server, "Say \"hi\"", "tab\there; [not a key] \xC3\xA9\\"},
        {server, "Flags", "dword:0000000a"},
        {"HKEY_CLASSES_ROOT\\CLSID", "", nullptr},
        {"HKEY_CLASSES_ROOT\\NoSuchKey", "", nullptr},
    };
    // value returns the unescaped stored data, or null when the key or the name is missing. A key
    // that exists but has no default value also gives null for the empty name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " / " + c.name);
        const std::string* data = hive.value(c.key, c.name);
        if (!c.data) {
            EXPECT_EQ(data, nullptr);
        } else {
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(*data, c.data);
        }
    }
}

TEST(RegistryText, ToleratedInputIsNormalized) {
    // BOM, CRLF, comments, blank lines, blanks around '=', keys out of order without their
    // ancestors, a key given twice (merged, first spelling kept), a value set twice (last
    // data, first spelling), no final line end.
    const std::string input =
        "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n"
        "; written by hand\r\n"
        "[HKEY_CLASSES_ROOT\\Velmora.Field\\CLSID]\r\n"
        "@ = \"{549AC99D-42AF-4C3C-A3FE-5D7C21F1C8F6}\"\r\n"
        "\r\n"
        "  [hkey_classes_root\\VELMORA.FIELD]  \r\n"
        "\"A\"=\"old\"\r\n"
        "\t; indented comment\r\n"
        "\r\n"
        "\r\n"
        "[HKEY_CLASSES_ROOT\\Velmora.Field]\r\n"
        "\"a\"=\"new\"\r\n"
        "\"B\"=dword:0000000A";
    // Serializing drops the BOM, comments and CRs and adds the missing HKEY_CLASSES_ROOT ancestor.
    // It puts the parent before its CLSID subkey and keeps the first spelling of both the key and
    // the value name A while taking the data of the later set. The dword digits keep their case.
    const std::string expected =
        "Windows Registry Editor Version 5.00\n"
        "\n"
        "[HKEY_CLASSES_ROOT]\n"
        "\n"
        "[HKEY_CLASSES_ROOT\\Velmora.Field]\n"
        "\"A\"=\"new\"\n"
        "\"B\"=dword:0000000A\n"
        "\n"
        "[HKEY_CLASSES_ROOT\\Velmora.Field\\CLSID]\n"
        "@=\"{549AC99D-42AF-4C3C-A3FE-5D7C21F1C8F6}\"\n"
        "\n";
    EXPECT_EQ(reg::Hive::parse(input, "hand.reg").serialize(), expected);

    // Empty text or a lone BOM gives a hive without keys, and whatever that hive serializes to
    // must itself parse back to no keys.
    for (std::string empty : {"", "\xEF\xBB\xBF"}) {
        reg::Hive hive = reg::Hive::parse(empty, "empty.reg");
        EXPECT_TRUE(hive.keys().empty());
        EXPECT_TRUE(reg::Hive::parse(hive.serialize(), "again.reg").keys().empty());
    }
}

TEST(RegistryText, CorruptTextNamesOriginLineAndCause) {
    const std::string h = "Windows Registry Editor Version 5.00\n\n";
    struct Case {
        std::string text;
        int line;
        // A fragment of the message that names the cause.
        const char* cause;
    } cases[] = {
        {"[HKEY_CLASSES_ROOT]\n", 1, "应为标题行"},
        {"REGEDIT4\n\n[HKEY_CLASSES_ROOT]\n", 1, "应为标题行"},
        {std::string("\xFF\xFEW\0i\0n\0", 8), 1, "UTF-16"},
        {h + "@=\"x\"\n", 3, "值行出现在任何键之前"},
        {h + "\"x\"=\"y\"\n", 3, "值行出现在任何键之前"},
        {h + "hello\n", 3, "应为键行"},
        {h + "[A]\nThreadingModel=\"Apartment\"\n", 4, "应为值行"},
        {h + "[A\\B\n", 3, "缺少结尾的 ']'"},
        {h + "[]\n", 3, "键路径为空"},
        {h + "[A\\\\B]\n", 3, "路径中有空的键名"},
        {h + "[A\\]\n", 3, "路径中有空的键名"},
        {h + "[\\A]\n", 3, "路径中有空的键名"},
        {h + "[-A]\n", 3, "以 '-' 开头"},
        {h + "[A]\n\"x\"=\"y\n", 4, "字符串没有结束"},
        {h + "[A]\n\"x\"=\"y\\\"\n", 4, "字符串没有结束"},
        {h + "[A]\n\"x\"=\"y\\\n", 4, "字符串没有结束"},
        {h + "[A]\n\"x=\"y\"\n", 4, "值名称后应为 '='"},
        {h + "[A]\n\"x\" \"y\"\n", 4, "值名称后应为 '='"},
        {h + "[A]\n\"x\"=\"C:\\Temp\"\n", 4, "错误的转义 '\\T'"},
        {h + "[A]\n\"x\"=\"a\rb\"\n", 4, "回车符"},
        {h + "[A]\n\"x\"=hex:01,02\n", 4, "不支持的值数据"},
        {h + "[A]\n\"x\"=-\n", 4, "不支持的值数据"},
        {h + "[A]\n\"x\"=\n", 4, "不支持的值数据"},
        {h + "[A]\n\"x\"=dword:\n", 4, "dword 值格式错误"},
        {h + "[A]\n\"x\"=dword:123456789\n", 4, "dword 值格式错误"},
        {h + "[A]\n\"x\"=dword:0000000g\n", 4, "dword 值格式错误"},
        {h + "[A]\n\"x\"=\"y\" ; note\n", 4, "值后有多余的文本"},
        {"Windows Registry Editor Version 5.00\r\n\r\n[A]\r\n\r\n\"x\"=\"y\r\n", 5, "字符串没有结束"},
    };
    // The UTF-16 case is built with an explicit length because its text contains zero bytes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The origin given to parse appears in the message as the file name.
        ComError e = thrown([&] { reg::Hive::parse(c.text, "/srv/velmora/registry.reg"); });
        EXPECT_EQ(e.status(), REGDB_E_READREGDB);
        const std::string message = e.what();
        // rfind at position 0 checks that the message begins with the file-and-line prefix.
        EXPECT_EQ(message.rfind("注册表文件 /srv/velmora/registry.reg 第 " + std::to_string(c.line) + " 行已损坏: ", 0), 0u)
            << message;
        EXPECT_NE(message.find(c.cause), std::string::npos) << message;
        // The message must stay on one line even when the bad input contained line ends or a
        // carriage return.
        EXPECT_EQ(message.find_first_of("\r\n"), std::string::npos) << message;
    }
}

// ---- Hive structure --------------------------------------------------------------------

TEST(RegistryHive, KeysAndNamesMatchCaseInsensitivelyKeepingFirstSpelling) {
    reg::Hive hive;
    hive.set("HKEY_CLASSES_ROOT\\CLSID\\{abc}\\InprocServer32", "ThreadingModel", "Apartment");
    // Every component differs only in ASCII case, so this reaches the same key and value: the data
    // is replaced, but the first spellings stay.
    hive.set("hkey_classes_root\\clsid\\{ABC}\\INPROCSERVER32", "threadingmodel", "Both");
    // The new key reuses the ancestors created above instead of adding new ones with this
    // spelling.
    hive.set("HKEY_CLASSES_ROOT\\clsid\\{ABC}\\LocalServer32", "", "x");
    hive.set("HKEY_CLASSES_ROOT\\K\xC3\xA9", "", "accented");

    ASSERT_NE(hive.value("Hkey_Classes_Root\\CLSID\\{Abc}\\inprocserver32", "THREADINGMODEL"), nullptr);
    EXPECT_EQ(*hive.value("Hkey_Classes_Root\\CLSID\\{Abc}\\inprocserver32", "THREADINGMODEL"), "Both");
    EXPECT_TRUE(hive.has_key("HKEY_CLASSES_ROOT\\CLSID\\{ABC}"));
    EXPECT_FALSE(hive.has_key("HKEY_CLASSES_ROOT\\CLSID\\{AB}"));
    // A trailing separator makes an empty last component, which matches no key.
    EXPECT_FALSE(hive.has_key("HKEY_CLASSES_ROOT\\CLSID\\{ABC}\\"));
    EXPECT_FALSE(hive.has_key("HKEY_CLASSES_ROOT\\K\xC3\x89"));  // only ASCII folds

    // keys lists every key in sorted order, including ancestors that set created implicitly, each
    // spelled as it was first given.
    EXPECT_EQ(hive.keys(), (std::vector<std::string>{
                               "HKEY_CLASSES_ROOT",
                               "HKEY_CLASSES_ROOT\\CLSID",
                               "HKEY_CLASSES_ROOT\\CLSID\\{abc}",
                               "HKEY_CLASSES_ROOT\\CLSID\\{abc}\\InprocServer32",
                               "HKEY_CLASSES_ROOT\\CLSID\\{abc}\\LocalServer32",
                               "HKEY_CLASSES_ROOT\\K\xC3\xA9",
                           }));
    // The serialized line pairs the name's first spelling with the data of the last set.
    EXPECT_NE(hive.serialize().find("\n\"ThreadingModel\"=\"Both\"\n"), std::string::npos);
}

TEST(RegistryHive, KeysSortWithParentsBeforeWholeSubtrees) {
    reg::Hive hive;
    // A blank sorts below the separator byte-wise, so "R\a x" must not split the subtree
    // of "R\a"; '_' sorts after letters once case is folded to upper.
    for (const char* key : {"R\\b\\c", "R\\A x", "R\\a\\x", "R\\_u", "R\\B"}) hive.create_key(key);

    // R\a and R\b were never named on their own; create_key made them as ancestors spelled from
    // the first path through them. So R\a comes from R\a\x, and R\b stays lower case because R\b\c
    // came before R\B.
    EXPECT_EQ(hive.keys(), (std::vector<std::string>{"R", "R\\a", "R\\a\\x", "R\\A x", "R\\b", "R\\b\\c", "R\\_u"}));
    // subkeys accepts the path in any case and returns only the last names of the direct children,
    // in sorted order.
    EXPECT_EQ(hive.subkeys("r"), (std::vector<std::string>{"a", "A x", "b", "_u"}));
    EXPECT_EQ(hive.subkeys("R\\A"), (std::vector<std::string>{"x"}));
    EXPECT_TRUE(hive.subkeys("R\\b\\c").empty());
    // A key without children and a missing key both give an empty list rather than an error.
    EXPECT_TRUE(hive.subkeys("R\\missing").empty());
}

TEST(RegistryHive, RemoveTreeTakesDescendantsButNotPrefixSiblings) {
    const std::string clsid = "HKEY_CLASSES_ROOT\\CLSID";
    reg::Hive hive;
    hive.set(clsid + "\\{A}", "", "a");
    hive.set(clsid + "\\{A}\\InprocServer32", "", "a.so");
    hive.set(clsid + "\\{A}\\Deep\\Deeper", "", "deep");
    hive.set(clsid + "\\{A}X\\InprocServer32", "", "ax.so");
    hive.set(clsid + "\\{A} copy", "", "copy");

    // Removal matches case-insensitively and by whole components. {A}X and {A} copy share its text
    // prefix but are siblings, so they stay, while both descendants of {A} go and the parent CLSID
    // key is kept.
    EXPECT_TRUE(hive.remove_tree(clsid + "\\{a}"));
    EXPECT_EQ(hive.keys(), (std::vector<std::string>{"HKEY_CLASSES_ROOT", clsid, clsid + "\\{A} copy",
                                                     clsid + "\\{A}X", clsid + "\\{A}X\\InprocServer32"}));
    EXPECT_EQ(hive.value(clsid + "\\{A}\\InprocServer32", ""), nullptr);
    // Removing the key again returns false, as does a path that ends in a separator.
    EXPECT_FALSE(hive.remove_tree(clsid + "\\{A}"));
    EXPECT_FALSE(hive.remove_tree(clsid + "\\{A}X\\"));

    // A removed key can be created again from scratch.
    hive.set(clsid + "\\{A}", "New", "1");
    // Recreated through set, {A} gets none of its old subkeys back.
    EXPECT_EQ(hive.subkeys(clsid + "\\{A}"), std::vector<std::string>{});
}

// Each case is something the text format can't hold: a line break or CR in data or a name, an
// empty path, an empty component, a leading '-', or a tab in a key name.
TEST(RegistryHive, RejectsWhatTheFileCannotHoldAndStaysUnchanged) {
    struct Case {
        const char* key;
        const char* name;
        const char* data;
    } cases[] = {
        {"K", "", "line\nbreak"}, {"K", "", "carriage\rreturn"}, {"K", "two\nlines", "x"},
        {"", "", "x"},            {"K\\\\L", "", "x"},            {"\\K", "", "x"},
        {"K\\", "", "x"},         {"-K", "", "x"},                {"K\tL", "", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " / " + c.name + " / " + c.data);
        reg::Hive hive;
        // set must throw E_INVALIDARG before creating anything, including the ancestors of a
        // partly valid path.
        EXPECT_EQ(thrown([&] { hive.set(c.key, c.name, c.data); }).status(), E_INVALIDARG);
        EXPECT_TRUE(hive.keys().empty());
        // The key K is valid on its own, so create_key is tried only on the bad paths.
        if (std::string_view(c.key) != "K") {
            EXPECT_EQ(thrown([&] { hive.create_key(c.key); }).status(), E_INVALIDARG);
            EXPECT_TRUE(hive.keys().empty());
        }
    }
}

// ---- Files -----------------------------------------------------------------------------

class RegistryFolder : public testing::Test {
protected:
    // mkdtemp replaces the X's in place, so pattern holds the created folder's name afterwards.
    void SetUp() override {
        std::string pattern = testing::TempDir() + "registry-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload keeps cleanup from throwing out of TearDown.
        fs::remove_all(dir_, ec);
    }
    std::set<std::string> listing() const {
        std::set<std::string> names;
        // Only file names are collected, so the expected sets don't depend on the temporary
        // folder's path.
        for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename().string());
        return names;
    }

    fs::path dir_;
};

using RegistryFileTest = RegistryFolder;
using RegistryEditTest = RegistryFolder;

TEST_F(RegistryFileTest, MissingFileIsAnEmptyHive) {
    // A missing file loads as an empty hive, even inside folders that don't exist, rather than
    // failing.
    EXPECT_TRUE(reg::load_registry(dir_ / "registry.reg").keys().empty());
    EXPECT_TRUE(reg::load_registry(dir_ / "no" / "folder" / "registry.reg").keys().empty());
}

TEST_F(RegistryFileTest, UnreadableOrCorruptFileNamesPathAndCause) {
    const fs::path folder_in_the_way = dir_ / "folder.reg";
    // A folder standing at a file path can't be read as a registry file.
    fs::create_directory(folder_in_the_way);
    const fs::path corrupt = dir_ / "corrupt.reg";
    write_text(corrupt, "Windows Registry Editor Version 5.00\n\n[A]\nbad line\n");

    // Special files are refused at once: neither a FIFO without a writer nor an endless
    // device is read.
    const fs::path fifo = dir_ / "fifo.reg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    struct Case {
        fs::path path;
        std::string expected;
        bool edit;  // also try an edit (it makes a lock file beside the path)
    } cases[] = {
        {folder_in_the_way, "无法读取注册表文件 " + folder_in_the_way.string() + ": 不是普通文件", true},
        {fifo, "无法读取注册表文件 " + fifo.string() + ": 不是普通文件", true},
        {"/dev/zero", "无法读取注册表文件 /dev/zero: 不是普通文件", false},
        {corrupt, "注册表文件 " + corrupt.string() + " 第 4 行已损坏: 应为值行", true},
    };
    // /dev/zero is only loaded, so nothing tries to create a lock file in /dev.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ComError loaded = thrown([&] { reg::load_registry(c.path); });
        EXPECT_EQ(loaded.status(), REGDB_E_READREGDB);
        // The whole message is compared, so both the path and the wording of the cause are fixed.
        EXPECT_EQ(std::string(loaded.what()), c.expected);
        // An edit fails the same way and gives the lock back: a second attempt must fail
        // too instead of waiting forever.
        for (int attempt = 0; c.edit && attempt < 2; ++attempt)
            EXPECT_EQ(thrown([&] { reg::RegistryEdit edit(c.path); }).status(), REGDB_E_READREGDB);
    }
}

TEST_F(RegistryEditTest, CommitReplacesTheFileAtomically) {
    const fs::path path = dir_ / "nested" / "velmora" / "registry.reg";
    // The generation counter moves by one per successful commit, so the test compares it against
    // the value read here.
    const std::uint64_t before = reg::registry_generation();
    {
        reg::RegistryEdit edit(path);  // creates the folders
        edit.hive().set(kClass, "", "First");
        edit.commit();
    }
    EXPECT_EQ(reg::registry_generation(), before + 1);
    const std::string first = read_text(path);
    // This mode must survive the replacement made by the next commit, as checked below.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

    std::ifstream old_reader(path, std::ios::binary);  // opened before the replacement
    {
        reg::RegistryEdit edit(path);
        ASSERT_NE(edit.hive().value(kClass, ""), nullptr);
        edit.hive().set(kClass, "", "Second");
        edit.commit();
        // Right after commit, the file holds exactly the edit's serialized hive.
        EXPECT_EQ(read_text(path), edit.hive().serialize());
    }
    EXPECT_EQ(reg::registry_generation(), before + 2);

    // The old file was replaced, not rewritten in place: a reader holding it still sees
    // the complete old text.
    std::ostringstream old_text;
    old_text << old_reader.rdbuf();
    EXPECT_EQ(old_text.str(), first);

    EXPECT_EQ(*reg::load_registry(path).value(kClass, ""), "Second");
    struct stat st{};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The permission bits, special bits included, are the ones set before the second commit.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(path.parent_path())) files.insert(entry.path().filename());
    // Only the registry and its lock file remain: the lock file persists after the edits, and no
    // temporary file is left behind.
    EXPECT_EQ(files, (std::set<std::string>{"registry.reg", "registry.reg.lock"}));
}

TEST_F(RegistryEditTest, UncommittedEditChangesNothing) {
    const fs::path path = dir_ / "registry.reg";
    // The text has a comment and no blank lines, so any rewrite through serialize would change it.
    const std::string text = "Windows Registry Editor Version 5.00\n; kept as written\n[B]\n[A]\n@=\"a\"\n";
    write_text(path, text);
    const std::uint64_t before = reg::registry_generation();
    {
        reg::RegistryEdit edit(path);
        edit.hive().set("A", "", "changed");
        edit.hive().remove_tree("B");
    }
    // Dropping an edit without commit leaves the file byte for byte and the counter unchanged,
    // with only the lock file added beside it.
    EXPECT_EQ(read_text(path), text);
    EXPECT_EQ(reg::registry_generation(), before);
    EXPECT_EQ(listing(), (std::set<std::string>{"registry.reg", "registry.reg.lock"}));
}

TEST_F(RegistryEditTest, WriteFailuresNameThePathAndLeaveNoTemporaryFile) {
    // A file where the folder should be.
    write_text(dir_ / "plain", "");
    const fs::path blocked = dir_ / "plain" / "registry.reg";
    // 'plain' is a file, so the folder can't be created and even constructing the edit throws,
    // naming the path.
    ComError e = thrown([&] { reg::RegistryEdit edit(blocked); });
    EXPECT_EQ(e.status(), REGDB_E_WRITEREGDB);
    EXPECT_NE(std::string(e.what()).find(blocked.string()), std::string::npos) << e.what();

    // A non-empty folder appears at the path before the commit: the rename fails.
    const fs::path path = dir_ / "registry.reg";
    const std::uint64_t before = reg::registry_generation();
    // The edit is made while the path is still free; the folder appears only afterwards.
    reg::RegistryEdit edit(path);
    edit.hive().create_key("HKEY_CLASSES_ROOT\\Lost");
    // rename can't replace a non-empty folder, so the commit has to fail.
    fs::create_directory(path);
    write_text(path / "occupant", "");
    e = thrown([&] { edit.commit(); });
    EXPECT_EQ(e.status(), REGDB_E_WRITEREGDB);
    const std::string message = e.what();
    EXPECT_EQ(message.rfind("无法写入注册表文件 " + path.string() + ": ", 0), 0u) << message;
    // A failed commit leaves the counter as it was and no temporary file, only the test's own
    // entries and the lock.
    EXPECT_EQ(reg::registry_generation(), before);
    EXPECT_EQ(listing(), (std::set<std::string>{"plain", "registry.reg", "registry.reg.lock"}));
}

// Takes the lock in this thread while a contender (another thread or a forked process)
// runs `contend`; the contender must wait for our commit and both additions must survive.
bool contend(const fs::path& path) {
    reg::RegistryEdit edit(path);
    // True only if the first writer's commit was already on disk when this edit loaded the file.
    bool saw_first = edit.hive().has_key("HKEY_CURRENT_USER\\First");
    edit.hive().create_key("HKEY_CURRENT_USER\\Second");
    edit.commit();
    return saw_first;
}

void commit_first(std::optional<reg::RegistryEdit>& edit) {
    edit->hive().create_key("HKEY_CURRENT_USER\\First");
    edit->commit();
    // Both the commit and the edit's destruction happen before the contender's result is awaited.
    edit.reset();
}

void expect_both_keys(const fs::path& path) {
    reg::Hive hive = reg::load_registry(path);
    EXPECT_TRUE(hive.has_key("HKEY_CURRENT_USER\\First"));
    EXPECT_TRUE(hive.has_key("HKEY_CURRENT_USER\\Second"));
}

TEST_F(RegistryEditTest, WritersInTwoThreadsTakeTurns) {
    const fs::path path = dir_ / "registry.reg";
    // Built in place, the first edit holds the lock before the contender starts.
    std::optional<reg::RegistryEdit> first(std::in_place, path);
    std::future<bool> second = std::async(std::launch::async, contend, path);
    // Not finishing within 200 ms is taken as the second writer being blocked on the lock.
    EXPECT_EQ(second.wait_for(200ms), std::future_status::timeout) << "second writer did not wait";
    commit_first(first);
    EXPECT_TRUE(second.get()) << "second writer loaded the file before the first committed";
    expect_both_keys(path);
}

TEST_F(RegistryEditTest, WritersInTwoProcessesTakeTurns) {
    const fs::path path = dir_ / "registry.reg";
    std::optional<reg::RegistryEdit> first(std::in_place, path);
    // fork copies the process, including the first edit's open lock descriptor.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Exit codes: 0 means the first key was seen, 1 means the file was loaded too early, 2
        // means something threw. _exit skips the child's destructors and exit handlers.
        int code = 2;
        try {
            code = contend(path) ? 0 : 1;
        } catch (...) {
        }
        ::_exit(code);
    }
    std::this_thread::sleep_for(200ms);
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child is still running.
    EXPECT_EQ(::waitpid(child, &status, WNOHANG), 0) << "second writer did not wait";
    commit_first(first);

    // The child also holds a copy of our lock descriptor; it must still get the lock.
    pid_t done = 0;
    // Polls up to 1000 times at 10 ms, about ten seconds, before giving up.
    for (int i = 0; i < 1000 && done == 0; ++i) {
        done = ::waitpid(child, &status, WNOHANG);
        if (done == 0) std::this_thread::sleep_for(10ms);
    }
    // A child that never finishes is killed and reaped so it doesn't outlive the test.
    if (done == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "second writer never got the lock";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: loaded before the first commit, 2: failed";
    expect_both_keys(path);
}

// ---- Location --------------------------------------------------------------------------

// Saves the variables that choose the registry file and restores them on destruction.
class RegistryEnvironment : public testing::Test {
protected:
    // Saved by index in SetUp and restored by the same index in TearDown.
    static constexpr const char* kNames[] = {"VELMORA_REGISTRY", "XDG_DATA_HOME", "HOME"};

    void SetUp() override {
        for (const char* name : kNames) {
            const char* v = std::getenv(name);
            // nullopt records an unset variable, so TearDown unsets it instead of setting it to an
            // empty value.
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < saved_.size(); ++i) put(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }
    // A null value unsets the variable instead of setting it.
    static void put(const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }

    std::vector<std::optional<std::string>> saved_;
};

TEST_F(RegistryEnvironment, PathFollowsTheEnvironment) {
    struct Case {
        const char* velmora;  // nullptr: unset
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/srv/custom.reg", "/xdg", "/home/u", "/srv/custom.reg"},
        {"", "/xdg", "/home/u", "/xdg/velmora/registry.reg"},
        {nullptr, "/xdg", "/home/u", "/xdg/velmora/registry.reg"},
        {nullptr, "relative/xdg", "/home/u", "/home/u/.local/share/velmora/registry.reg"},
        {nullptr, "", "/home/u", "/home/u/.local/share/velmora/registry.reg"},
        {nullptr, nullptr, "/home/u", "/home/u/.local/share/velmora/registry.reg"},
    };
    // A non-empty VELMORA_REGISTRY wins. Otherwise an absolute XDG_DATA_HOME gives
    // XDG_DATA_HOME/velmora/registry.reg, and a relative, empty or unset one falls back to
    // HOME/.local/share/velmora/registry.reg.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        put("VELMORA_REGISTRY", c.velmora);
        put("XDG_DATA_HOME", c.xdg);
        put("HOME", c.home);
        EXPECT_EQ(reg::registry_path(), fs::path(c.expected));
    }
}

TEST_F(RegistryEnvironment, DefaultEditAndLoadUseThePath) {
    std::string pattern = testing::TempDir() + "registry-env-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    put("VELMORA_REGISTRY", nullptr);
    // With VELMORA_REGISTRY unset, this XDG_DATA_HOME picks the location.
    put("XDG_DATA_HOME", dir.c_str());
    {
        // The default constructor edits the file at registry_path and creates the velmora folder
        // under it.
        reg::RegistryEdit edit;
        edit.hive().set(kClass, "", "Default location");
        edit.commit();
    }
    EXPECT_TRUE(fs::exists(dir / "velmora" / "registry.reg"));
    reg::Hive hive = reg::load_registry();
    ASSERT_NE(hive.value(kClass, ""), nullptr);
    EXPECT_EQ(*hive.value(kClass, ""), "Default location");
    // No fixture owns this folder, so the test removes it itself.
    fs::remove_all(dir);
}

}  // namespace
