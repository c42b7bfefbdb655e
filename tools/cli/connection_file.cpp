#include "tools/cli/connection_file.h"

#include <cstdio>
#include <stdexcept>

#include "platform/files/regular_file.h"

namespace velmora::cli {

namespace {

// No connection string is this long; more input is a mistake, not a string to keep reading.
constexpr std::size_t kLimit = 64 * 1024;

std::string read_standard_input() {
    std::string text;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, stdin)) {
        text.append(buffer, n);
        if (text.size() > kLimit) throw std::runtime_error("the connection string on standard input is too long");
    }
    return text;
}

}  // namespace

std::string read_connection_file(const std::string& path) {
    std::string text = path == "-" ? read_standard_input() : velmora::files::read_private_file(path);
    text = text.substr(0, text.find_first_of("\r\n"));
    if (text.empty()) throw std::runtime_error("no connection string in " + (path == "-" ? std::string("standard input") : path));
    return text;
}

}  // namespace velmora::cli
