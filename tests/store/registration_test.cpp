// Registration of the library with the registration tool: the keys it writes, their
// removal, and failures named in one line.
#include <array>
#include <cstdio>

#include "platform/com/guid.h"
#include "platform/com/registry_file.h"
#include "tests/store/tabulon_client.h"

namespace velmora::testing {
namespace {

namespace registry = velmora::com::registry;

// Result of one run of the registration tool: its exit code and everything it printed. A status of
// -1 means the pipe could not be opened or the tool did not exit normally.
struct ToolRun {
    int status;
    std::string output;
};

// Runs REGSVR_TOOL through the shell with the given arguments and captures its output. Because the
// arguments are pasted into the command text, several words such as "-u path" arrive as separate
// arguments.
ToolRun regsvr(const std::string& args) {
    // "2>&1" sends standard error into the same pipe, so messages the tool writes to either stream
    // end up in output.
    std::string command = std::string(REGSVR_TOOL) + " " + args + " 2>&1";
    ToolRun run{-1, {}};
    // If popen fails, the run keeps status -1 and empty output, and the status checks in the tests
    // then fail.
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buf;
    while (std::fgets(buf.data(), buf.size(), pipe)) run.output += buf.data();
    // pclose returns a wait status, not an exit code.
    int status = pclose(pipe);
    // Only a normal exit yields the tool's code; a run ended by a signal reads as -1, which no
    // test accepts.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Unregistration leaves no key that names the library, its classes or its interfaces.
void expect_no_trace_of_the_library(const std::string& text) {
    // Besides the product name and the ".so" of the library path, the marks are GUID prefixes.
    // Three of them appear in full below: the Field class, the type library and the IField
    // interface. A prefix is enough, because any key or value built on that GUID contains it.
    for (const char* mark : {"Tabulon", "{549AC99D", "{1545501B", "{287D0CBF", "{2849B183", "{E2721A11", ".so"})
        EXPECT_EQ(text.find(mark), std::string::npos) << mark << " in\n" << text;
}

// Registers once, checks a few keys in their exact text form, looks up every served class key by
// key, then checks that a second registration changes nothing and that unregistering leaves no
// trace.
TEST(Registration, WritesTheKeysOfEveryServedClassAndRemovesThem) {
    TempRegistry reg;
    ASSERT_EQ(regsvr(TABULON_LIBRARY).status, 0);
    // canonical resolves symlinks and relative parts, because InprocServer32 is expected to hold
    // the library's absolute real path.
    const std::string path = std::filesystem::canonical(TABULON_LIBRARY).string();
    const std::string text = reg.text();
    // Matches the raw file form: the bracketed key header directly followed by its default value
    // line "@=".
    EXPECT_NE(text.find("[HKEY_CLASSES_ROOT\\CLSID\\{549AC99D-42AF-4C3C-A3FE-5D7C21F1C8F6}]\n@=\"Field Object\"\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\"ThreadingModel\"=\"Apartment\""), std::string::npos);
    EXPECT_NE(text.find("[HKEY_CLASSES_ROOT\\Tabulon.Field\\Clsid]"), std::string::npos);

    // The text is parsed into a Hive so that later lookups go by key and value name; value()
    // returns null for an absent pair.
    registry::Hive hive = registry::load_registry();
    const struct {
        const char* name;
        CLSID clsid;
    } served[] = {
#define SERVER_CLASS(cls, clsid, itf, iid, event_iid) {#cls, tabulon::CLSID_##cls},
#include "store/frame/classes.def"
#undef SERVER_CLASS
    };
    // The count is pinned, so adding or dropping a class in classes.def fails here instead of
    // quietly changing what the loop covers.
    ASSERT_EQ(std::size(served), 32u);
    for (const auto& c : served) {
        SCOPED_TRACE(c.name);
        const std::string id = velmora::com::guid_string(c.clsid);
        const std::string key = "HKEY_CLASSES_ROOT\\CLSID\\" + id;
        const std::string progid = std::string("Tabulon.") + c.name;
        const std::string help = std::string(c.name) + " Object";
        // The eight values every class needs. For Field they are the ProgID "Tabulon.Field", the
        // help text "Field Object" under both the CLSID key and the ProgID key, and the ProgID's
        // Clsid pointing back at the CLSID.
        const struct {
            std::string key, name, value;
        } expected[] = {
            {key, "", help},
            {key + "\\InprocServer32", "", path},
            {key + "\\InprocServer32", "ThreadingModel", "Apartment"},
            {key + "\\ProgID", "", progid},
            {key + "\\Version", "", "1.0"},
            {key + "\\TypeLib", "", "{1545501B-934E-4AD0-B19C-032BB9F07118}"},
            {"HKEY_CLASSES_ROOT\\" + progid, "", help},
            {"HKEY_CLASSES_ROOT\\" + progid + "\\Clsid", "", id},
        };
        for (const auto& e : expected) {
            const std::string* v = hive.value(e.key, e.name);
            // ASSERT, not EXPECT, because the next line dereferences v.
            ASSERT_NE(v, nullptr) << e.key << " " << e.name;
            EXPECT_EQ(*v, e.value) << e.key;
        }
    }
    // The type library is registered under its version key 1.0, and its default value is the
    // library's display name.
    const std::string lib = "HKEY_CLASSES_ROOT\\TypeLib\\{1545501B-934E-4AD0-B19C-032BB9F07118}\\1.0";
    ASSERT_NE(hive.value(lib, ""), nullptr);
    EXPECT_EQ(*hive.value(lib, ""), "Tabulon Library");
    ASSERT_NE(hive.value("HKEY_CLASSES_ROOT\\Interface\\{287D0CBF-D4BD-4F5A-A866-93DB24A56CEA}", ""), nullptr);
    EXPECT_EQ(*hive.value("HKEY_CLASSES_ROOT\\Interface\\{287D0CBF-D4BD-4F5A-A866-93DB24A56CEA}", ""), "IField");

    // Registering twice changes nothing; unregistering removes every key.
    ASSERT_EQ(regsvr(TABULON_LIBRARY).status, 0);
    // Byte-identical text after a second run means registration overwrites its keys rather than
    // adding duplicates.
    EXPECT_EQ(reg.text(), text);
    ASSERT_EQ(regsvr(std::string("-u ") + TABULON_LIBRARY).status, 0);
    expect_no_trace_of_the_library(reg.text());
}

// A foreign CLSID key is written before the library is registered. It must survive both the
// registration and the unregistration, so unregistering removes only the library's own keys.
TEST(Registration, LeavesOtherServersKeysAlone) {
    TempRegistry reg;
    // The file starts with the registry editor header and a blank line, in the same form the
    // registry text uses.
    reg.write("Windows Registry Editor Version 5.00\n\n[HKEY_CLASSES_ROOT\\CLSID\\{11111111-2222-3333-4444-555555555555}]\n@=\"Other\"\n");
    ASSERT_EQ(regsvr(TABULON_LIBRARY).status, 0);
    ASSERT_EQ(regsvr(std::string("-u ") + TABULON_LIBRARY).status, 0);
    registry::Hive hive = registry::load_registry();
    ASSERT_NE(hive.value("HKEY_CLASSES_ROOT\\CLSID\\{11111111-2222-3333-4444-555555555555}", ""), nullptr);
    expect_no_trace_of_the_library(reg.text());
}

// Each failing step must exit with status 1 and print exactly one line that names what went wrong.
TEST(Registration, ToolFailuresNameTheLibraryAndTheStep) {
    TempRegistry reg;
    const struct {
        std::string args;
        std::string says;
    } cases[] = {
        {"/nonexistent/libnothing.so", "cannot load the library"},
        {FIXTURE_NOEXPORT, "does not export DllRegisterServer"},
        {std::string("-u ") + FIXTURE_NOEXPORT, "does not export DllUnregisterServer"},
    };
    // A missing file fails at loading. The no-export fixture fails at looking up the entry point
    // that belongs to the direction the run takes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        ToolRun run = regsvr(c.args);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        // The first newline must be the last character, so the message is one line and ends in a
        // newline.
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << "one line: " << run.output;
    }
    // Running with no arguments is a usage error, status 2, kept apart from the status 1 of a
    // failed step.
    EXPECT_EQ(regsvr("").status, 2);
}

TEST(Registration, UnwritableRegistryFailsWithTheCause) {
    TempRegistry reg;
    // A path below /dev/null cannot be created, so writing the registry fails. The last argument,
    // 1, makes setenv overwrite any value already set.
    setenv("VELMORA_REGISTRY", "/dev/null/registry.reg", 1);
    ToolRun run = regsvr(TABULON_LIBRARY);
    EXPECT_EQ(run.status, 1);
    // The message must carry the failing entry point with its HRESULT in hex, and also the path it
    // could not write.
    EXPECT_NE(run.output.find("DllRegisterServer failed (0x80004005)"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("/dev/null/registry.reg"), std::string::npos) << run.output;
}

// After one registration, "-l" prints each registered class as its braced CLSID followed by its
// ProgID.
TEST(Registration, ListShowsRegisteredClasses) {
    TempRegistry reg;
    ASSERT_EQ(regsvr(TABULON_LIBRARY).status, 0);
    ToolRun run = regsvr("-l");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("{549AC99D-42AF-4C3C-A3FE-5D7C21F1C8F6} Tabulon.Field"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace velmora::testing
