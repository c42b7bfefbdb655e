// Reading a whole file that must be a regular file. It is opened without blocking (a FIFO
// does not wait for a writer), checked on the opened descriptor, and read no further than
// the size that check gave, so a device or a growing file cannot make the read endless.
#pragma once

#include <optional>
#include <string>

namespace velmora::files {

// The file's bytes; throws FileError for a missing, unreadable or special file.
std::string read_regular_file(const std::string& path);
// The bytes of a file that holds a secret: like read_regular_file, and refused when its
// group or others may read or write it (as ssh refuses a private key).
std::string read_private_file(const std::string& path);
// The same, but nothing for a file that does not exist.
std::optional<std::string> read_regular_file_if_exists(const std::string& path);

}  // namespace velmora::files
