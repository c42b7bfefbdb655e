// velmora-cli as a script runs it: check, help, version and the usage errors, with the
// components registered into a registry of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/file_text.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_registry.h"

namespace velmora::testing {
namespace {

// Starts CLI_TOOL as its own process with args and returns its exit status, standard output and
// standard error. Every run in this file goes through it, so no state carries over from one run to
// the next.
ProgramRun cli(const std::vector<std::string>& args) { return run_program(CLI_TOOL, args); }

// The lines come in kind-name order, one "Kind count" pair each, every line ending in a newline.
// The counts are those of EXAMPLE_MODEL, so a change to that model means a change to this string.
TEST(CliTest, CheckCountsTheEntitiesOfEveryKind) {
    // Held for the whole test, so every cli run below, the failing one included, sees the
    // components it registered.
    const TempRegistry registry;
    const ProgramRun run = cli({"check", EXAMPLE_MODEL});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "SysForeign 4\nSysMapRule 7\nSysModel 1\nSysObject 5\nSysProperty 24\nSysPropertyMap 7\n"
              "SysPropertyType 189\nSysStrategy 14\nSysStrategyGrp 8\nSysTemplate 7\nSysTypeDef 11\n");
    EXPECT_EQ(run.err, "");

    // This path sits in the temporary folder but is never created. A failed check exits with 1,
    // not the usage status 2, writes nothing to standard output and names the file in its error.
    const ProgramRun missing = cli({"check", registry.dir() / "missing.vmd"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("missing.vmd"), std::string::npos) << missing.err;
}

TEST(CliTest, HelpAndVersionGoToStandardOutputAndUsageErrorsToStandardError) {
    const TempRegistry registry;
    const ProgramRun help = cli({"--help"});
    EXPECT_EQ(help.status, 0);
    // rfind with start position 0 can only match at the very start, so this is a starts-with test:
    // the help text must open with the generate usage line.
    EXPECT_EQ(help.out.rfind("usage: velmora-cli generate", 0), 0u) << help.out;
    EXPECT_EQ(cli({"--version"}).out, "velmora-cli 0.1\n");

    // None of the files named here exist, and a missing file gives status 1 (see the check test).
    // Each case still has to give 2, so these command lines must be refused on their arguments
    // alone, before any file is read.
    const std::vector<std::vector<std::string>> wrong = {
        {}, {"frobnicate"}, {"check"}, {"generate", "m.vmd", "--group", "g"}, {"import-schema", "m.vmd", "--model", "m"},
        {"import-schema", "m.vmd", "--model", "m", "--connection", "c", "--schema"},
        {"import-schema", "m.vmd", "--model", "m", "--connection", "c", "--schemas", "s"},
        {"import-schema", "m.vmd", "--model", "m", "--connection", "c", "--connection-file", "f"},
        {"import-schema", "m.vmd", "--schema", "s", "--connection", "c", "--schema", "t"},
        {"export-diagram", "m.vmd", "--model", "m"}, {"export-diagram", "m.vmd", "--model", "m", "--out", "f.svg", "--rows"},
        {"export-diagram", "m.vmd", "--columns", "--model", "m", "--out", "f.svg"},
        {"layout", "m.vmd"}, {"layout", "m.vmd", "--model"}, {"layout", "m.vmd", "--out", "m"},
        {"layout", "m.vmd", "--model", "m", "--rows"}};
    for (const auto& args : wrong) {
        const ProgramRun run = cli(args);
        // The size of args is streamed only so that a failure shows which case broke.
        EXPECT_EQ(run.status, 2) << args.size();
        EXPECT_EQ(run.out, "");
        // Same starts-with test as for help, but on standard error: the usage text goes there when
        // it reports an error.
        EXPECT_EQ(run.err.rfind("usage: velmora-cli", 0), 0u) << run.err;
    }
}

// The diagram as a file without a display: every object and, with --columns, every property;
// the model file is only read. A wrong model or format fails with the reason.
TEST(CliTest, ExportDiagramWritesThePictureWithoutADisplay) {
    const TempRegistry registry;
    const std::filesystem::path folder = registry.dir();
    // The model's text is kept so the test can show, after all four exports, that the file was
    // only read.
    const std::string before = read_text(EXAMPLE_MODEL);
    // One export per format. The .bmp case further down shows that an extension outside these four
    // fails with status 1.
    for (const char* extension : {".svg", ".png", ".pdf", ".emf"}) {
        const std::string out = (folder / (std::string("diagram") + extension)).string();
        const ProgramRun run = cli({"export-diagram", EXAMPLE_MODEL, "--model", "OrderManagement", "--out", out, "--columns"});
        EXPECT_EQ(run.status, 0) << run.err;
        // Only a size above 1000 bytes is checked for each format; the content is checked for SVG
        // and EMF alone, below.
        EXPECT_GT(std::filesystem::file_size(out), 1000u) << extension;
    }
    const std::string svg = read_text(folder / "diagram.svg");
    // Each name is searched for as ">name<", the whole text of an element. So "Order" is not
    // satisfied by ">OrderLine<", and a name found only inside an attribute does not count.
    for (const char* name : {"Category", "Product", "Customer", "Order", "OrderLine", "CategoryId", "UnitPrice",
                             "Discontinued", "LineNo", "ftWideString"})
        EXPECT_NE(svg.find(std::string(">") + name + "<"), std::string::npos) << name;
    const std::string emf = read_text(folder / "diagram.emf");  // its texts are UTF-16
    // The explicit length 12 is needed because the literal holds NUL bytes. Without it the
    // std::string would stop at the first "\0" and the search would be for "L" alone.
    EXPECT_NE(emf.find(std::string("L\0i\0n\0e\0N\0o\0", 12)), std::string::npos) << "the rows are in the metafile too";
    EXPECT_EQ(read_text(EXAMPLE_MODEL), before);

    const ProgramRun missing = cli({"export-diagram", EXAMPLE_MODEL, "--model", "Nope", "--out", (folder / "x.svg").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("no model named Nope"), std::string::npos) << missing.err;
    // Same model as the good runs, so only the .bmp extension of --out can cause the failure; the
    // error names the output file.
    const ProgramRun format = cli({"export-diagram", EXAMPLE_MODEL, "--model", "OrderManagement", "--out", (folder / "x.bmp").string()});
    EXPECT_EQ(format.status, 1);
    EXPECT_NE(format.err.find("x.bmp"), std::string::npos) << format.err;
}

// Laid out without a display: the file is saved with new places for the objects, and opens
// and draws as before; a wrong model fails with the reason and leaves the file alone.
TEST(CliTest, LayoutArrangesTheDiagramAndSavesTheFile) {
    const TempRegistry registry;
    const std::filesystem::path model = registry.dir() / "example.vmd";
    // Layout rewrites its input, so it works on a copy and EXAMPLE_MODEL, which the other tests
    // count and read, stays unchanged.
    std::filesystem::copy_file(EXAMPLE_MODEL, model);
    const std::string before = read_text(model);
    const ProgramRun missing = cli({"layout", model.string(), "--model", "Nope"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("no model named Nope"), std::string::npos) << missing.err;
    // The whole text is compared, so even a rewrite with the same content would be noticed here,
    // not just changed positions.
    EXPECT_EQ(read_text(model), before);

    const ProgramRun run = cli({"layout", model.string(), "--model", "OrderManagement", "--columns"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("objects arranged"), std::string::npos) << run.out;
    // Layout must change the file. The check and export runs that follow show that the rewritten
    // file still loads and still draws.
    EXPECT_NE(read_text(model), before);
    const ProgramRun check = cli({"check", model.string()});
    EXPECT_EQ(check.status, 0) << check.err;
    const ProgramRun drawn = cli({"export-diagram", model.string(), "--model", "OrderManagement", "--out",
                                  (registry.dir() / "after.svg").string()});
    EXPECT_EQ(drawn.status, 0) << drawn.err;
}

}  // namespace
}  // namespace velmora::testing
