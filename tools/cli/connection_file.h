// A connection string kept out of the command line: from a file only its owner may read,
// or from standard input.
#pragma once

#include <string>

namespace velmora::cli {

// The first line of the file at path ("-": standard input), without its line end. Throws
// with the reason when the file is not a regular file, others may read it, or it is empty.
std::string read_connection_file(const std::string& path);

}  // namespace velmora::cli
