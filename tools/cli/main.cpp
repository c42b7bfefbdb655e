// velmora-cli: headless jobs for scripts and CI.
//   velmora-cli generate MODEL.vmd --group NAME --out DIR
//   velmora-cli import-schema MODEL.vmd --model NAME --connection "ODBC connection string"
//   velmora-cli import-schema MODEL.vmd --model NAME --connection-file PATH (- for standard input)
//     either of them followed by --schema NAME, as often as needed
//   velmora-cli export-diagram MODEL.vmd --model NAME --out FILE [--columns]
//   velmora-cli layout MODEL.vmd --model NAME [--columns]
//   velmora-cli check MODEL.vmd
//   velmora-cli --help | --version
// It registers the component libraries beside it when they are not registered yet.
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "components/shipped/shipped_servers.h"
#include "tools/cli/commands.h"
#include "tools/cli/connection_file.h"

namespace {

// Printed to standard output for --help. When the arguments match no command it is printed to
// standard error and the program exits with 2.
const char* kUsage =
    "usage: velmora-cli generate MODEL.vmd --group NAME --out DIR\n"
    "       velmora-cli import-schema MODEL.vmd --model NAME --connection \"ODBC connection string\"\n"
    "       velmora-cli import-schema MODEL.vmd --model NAME --connection-file PATH\n"
    "                   [--schema NAME]...\n"
    "       velmora-cli export-diagram MODEL.vmd --model NAME --out FILE [--columns]\n"
    "       velmora-cli layout MODEL.vmd --model NAME [--columns]\n"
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
    "          does not show in the process list. Every schema the login can read is\n"
    "          imported (not the database's own catalogs); --schema, as often as needed,\n"
    "          imports only the schemas named\n"
    "export-diagram\n"
    "          writes the diagram of the model NAME (its name or identifier) to FILE as the\n"
    "          program draws it, in the format of its extension: .svg, .png, .pdf or .emf;\n"
    "          --columns draws each object as a table of its properties. Needs no display\n"
    "layout    arranges the diagram of the model NAME along its foreign keys, no object\n"
    "          covering another, and saves the file; --columns arranges it for the view that\n"
    "          draws each object as a table of its properties. Needs no display\n"
    "check     opens the model file and prints the number of entities of each kind\n";

// Reads the /proc/self/exe link to find the executable's own directory. If the link cannot be
// read, it falls back to the current directory ".".
std::string program_dir() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : self.parent_path().string();
}

// Called only after the arguments for a command have been accepted, so --help, --version and usage
// errors register nothing.
void register_components() { velmora::components::register_shipped_servers(program_dir()); }

// The value after a flag among the arguments after the command and the file; empty when absent.
std::string option(const std::vector<std::string>& args, const char* flag) {
    // Arguments 0 and 1 are the command and the model file; from index 2 they are read as
    // flag/value pairs, so a value is never mistaken for a flag. For
    // {"generate","m.vmd","--out","D","--group","G"}, looking up "--group" checks index 2, then
    // index 4, and returns "G". The first match wins.
    for (std::size_t i = 2; i + 1 < args.size(); i += 2)
        if (args[i] == flag) return args[i + 1];
    return {};
}

// Every value given after a flag that may repeat.
std::vector<std::string> options(const std::vector<std::string>& args, const char* flag) {
    std::vector<std::string> values;
    // Pairs the arguments as option does, but collects every matching value in order, e.g. each
    // --schema value.
    for (std::size_t i = 2; i + 1 < args.size(); i += 2)
        if (args[i] == flag) values.push_back(args[i + 1]);
    return values;
}

// Flags and values in pairs after the command and the file, each flag one of known.
bool only_flags(const std::vector<std::string>& args, std::initializer_list<std::string_view> known) {
    // Including the command and the file, an odd count means some flag has no value.
    if (args.size() % 2 != 0) return false;
    for (std::size_t i = 2; i < args.size(); i += 2)
        if (std::find(known.begin(), known.end(), args[i]) == known.end()) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Takes the locale from the environment rather than the default "C" locale.
    std::setlocale(LC_ALL, "");
    const std::vector<std::string> args(argv + 1, argv + argc);
    // --help, -h and --version are accepted only as the sole argument.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::puts("velmora-cli 0.1");
        return 0;
    }
    try {
        // Each command accepts only an exact argument count. When a branch does not match, control
        // falls through to the usage message rather than returning an error of its own.
        if (args.size() == 2 && args[0] == "check") {
            register_components();
            return velmora::cli::check_model(args[1]);
        }
        // Six arguments give two pairs. option finds --group and --out in either order, and both
        // must be present and non-empty.
        if (args.size() == 6 && args[0] == "generate") {
            const std::string group = option(args, "--group"), out = option(args, "--out");
            if (!group.empty() && !out.empty()) {
                register_components();
                return velmora::cli::generate(args[1], group, out);
            }
        }
        if ((args.size() == 6 || args.size() == 7) && args[0] == "export-diagram") {
            // --columns is accepted only as the seventh and last argument. pairs keeps the first
            // six, so that only_flags sees complete pairs.
            const bool columns = args.size() == 7 && args[6] == "--columns";
            const std::vector<std::string> pairs(args.begin(), args.begin() + 6);
            const std::string model = option(pairs, "--model"), out = option(pairs, "--out");
            // If a seventh argument is present but is not --columns, columns is false and the
            // final test fails, so the usage message is printed.
            if (only_flags(pairs, {"--model", "--out"}) && !model.empty() && !out.empty() && (args.size() == 6 || columns)) {
                register_components();
                return velmora::cli::export_diagram(args[1], model, out, columns);
            }
        }
        if ((args.size() == 4 || args.size() == 5) && args[0] == "layout") {
            const bool columns = args.size() == 5 && args[4] == "--columns";
            const std::vector<std::string> pairs(args.begin(), args.begin() + 4);
            const std::string model = option(pairs, "--model");
            if (only_flags(pairs, {"--model"}) && !model.empty() && (args.size() == 4 || columns)) {
                register_components();
                return velmora::cli::layout_diagram(args[1], model, columns);
            }
        }
        // Six arguments is the minimum: command, file, the --model pair and one connection pair.
        // Exactly one --model is allowed, and exactly one of --connection or --connection-file,
        // while --schema may repeat.
        if (args.size() >= 6 && args[0] == "import-schema" &&
            only_flags(args, {"--model", "--connection", "--connection-file", "--schema"}) &&
            options(args, "--model").size() == 1 &&
            options(args, "--connection").size() + options(args, "--connection-file").size() == 1) {
            const std::string model = option(args, "--model");
            std::string connection = option(args, "--connection");
            // read_connection_file throws for an unreadable file, a file others can read, or an
            // empty first line; the catch below prints the reason and exits with 1.
            if (const std::string file = option(args, "--connection-file"); !file.empty())
                connection = velmora::cli::read_connection_file(file);
            // An empty value given to --model or --connection falls through to the usage message.
            if (!model.empty() && !connection.empty()) {
                register_components();
                return velmora::cli::import_schema(args[1], model, connection, options(args, "--schema"));
            }
        }
    } catch (const std::exception& e) {
        // Standard output is flushed first, so that output printed before the failure appears
        // ahead of the error line.
        std::fflush(stdout);
        std::fprintf(stderr, "velmora-cli: %s\n", e.what());
        return 1;
    }
    // Exit code 2 marks a usage error, distinct from 1 for a command that ran and failed.
    std::fputs(kUsage, stderr);
    return 2;
}
