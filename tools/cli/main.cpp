// velmora-cli: headless jobs for scripts and CI.
//   velmora-cli generate MODEL.vmd --group NAME --out DIR
//   velmora-cli import-schema MODEL.vmd --model NAME --connection "ODBC connection string"
//   velmora-cli import-schema MODEL.vmd --model NAME --connection-file PATH (- for standard input)
//   velmora-cli check MODEL.vmd
//   velmora-cli --help | --version
// It registers the component libraries beside it when they are not registered yet.
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "components/shipped/shipped_servers.h"
#include "tools/cli/commands.h"
#include "tools/cli/connection_file.h"

namespace {

const char* kUsage =
    "usage: velmora-cli generate MODEL.vmd --group NAME --out DIR\n"
    "       velmora-cli import-schema MODEL.vmd --model NAME --connection \"ODBC connection string\"\n"
    "       velmora-cli import-schema MODEL.vmd --model NAME --connection-file PATH\n"
    "       velmora-cli check MODEL.vmd\n"
    "       velmora-cli --help | --version\n"
    "\n"
    "generate  runs the strategy group NAME (its name or identifier) of the model file and\n"
    "          writes the files below DIR; prints the log, exit 0 once the run is complete\n"
    "import-schema\n"
    "          appends the tables, views, columns and foreign keys of the database to the\n"
    "          model NAME (its name or identifier) and saves the file; exit 0 on success.\n"
    "          --connection-file reads the connection string from PATH (its owner alone may\n"
    "          read it, as with an ssh key) or, for -, from standard input, so that a password\n"
    "          does not show in the process list\n"
    "check     opens the model file and prints the number of entities of each kind\n";

std::string program_dir() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : self.parent_path().string();
}

void register_components() { velmora::components::register_shipped_servers(program_dir()); }

// The value after a flag among the arguments after the command and the file; empty when absent.
std::string option(const std::vector<std::string>& args, const char* flag) {
    for (std::size_t i = 2; i + 1 < args.size(); i += 2)
        if (args[i] == flag) return args[i + 1];
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::puts("velmora-cli 0.1");
        return 0;
    }
    try {
        if (args.size() == 2 && args[0] == "check") {
            register_components();
            return velmora::cli::check_model(args[1]);
        }
        if (args.size() == 6 && args[0] == "generate") {
            const std::string group = option(args, "--group"), out = option(args, "--out");
            if (!group.empty() && !out.empty()) {
                register_components();
                return velmora::cli::generate(args[1], group, out);
            }
        }
        if (args.size() == 6 && args[0] == "import-schema") {
            const std::string model = option(args, "--model");
            std::string connection = option(args, "--connection");
            if (const std::string file = option(args, "--connection-file"); !file.empty())
                connection = velmora::cli::read_connection_file(file);
            if (!model.empty() && !connection.empty()) {
                register_components();
                return velmora::cli::import_schema(args[1], model, connection);
            }
        }
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "velmora-cli: %s\n", e.what());
        return 1;
    }
    std::fputs(kUsage, stderr);
    return 2;
}
