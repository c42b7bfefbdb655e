// velmora-cli as a script runs it: check, help, version and the usage errors, with the
// components registered into a registry of the test's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_registry.h"

namespace velmora::testing {
namespace {

ProgramRun cli(const std::vector<std::string>& args) { return run_program(CLI_TOOL, args); }

TEST(CliTest, CheckCountsTheEntitiesOfEveryKind) {
    const TempRegistry registry;
    const ProgramRun run = cli({"check", EXAMPLE_MODEL});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "SysForeign 4\nSysMapRule 7\nSysModel 1\nSysObject 5\nSysProperty 24\nSysPropertyMap 7\n"
              "SysPropertyType 189\nSysStrategy 14\nSysStrategyGrp 8\nSysTemplate 7\nSysTypeDef 11\n");
    EXPECT_EQ(run.err, "");

    const ProgramRun missing = cli({"check", registry.dir() / "missing.vmd"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("missing.vmd"), std::string::npos) << missing.err;
}

TEST(CliTest, HelpAndVersionGoToStandardOutputAndUsageErrorsToStandardError) {
    const TempRegistry registry;
    const ProgramRun help = cli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: velmora-cli generate", 0), 0u) << help.out;
    EXPECT_EQ(cli({"--version"}).out, "velmora-cli 0.1\n");

    const std::vector<std::vector<std::string>> wrong = {
        {}, {"frobnicate"}, {"check"}, {"generate", "m.vmd", "--group", "g"}, {"import-schema", "m.vmd", "--model", "m"},
        {"import-schema", "m.vmd", "--model", "m", "--connection", "c", "--schema"},
        {"import-schema", "m.vmd", "--model", "m", "--connection", "c", "--schemas", "s"},
        {"import-schema", "m.vmd", "--model", "m", "--connection", "c", "--connection-file", "f"},
        {"import-schema", "m.vmd", "--schema", "s", "--connection", "c", "--schema", "t"}};
    for (const auto& args : wrong) {
        const ProgramRun run = cli(args);
        EXPECT_EQ(run.status, 2) << args.size();
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("usage: velmora-cli", 0), 0u) << run.err;
    }
}

}  // namespace
}  // namespace velmora::testing
