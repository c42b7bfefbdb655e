// The failure of a file operation: a message that names the file and the cause, and the
// error number when the system gave one.
#pragma once

#include <stdexcept>
#include <string>

namespace velmora::files {

class FileError : public std::runtime_error {
public:
    FileError(const std::string& message, int error = 0, std::string reason = {})
        : std::runtime_error(message), error_(error), reason_(reason.empty() ? message : std::move(reason)) {}
    int error() const noexcept { return error_; }
    // The cause alone, without the path ("是一个目录").
    const std::string& reason() const noexcept { return reason_; }

private:
    int error_;
    std::string reason_;
};

// A path below an output folder that would lead outside it (a link, or a file where a
// folder is needed on the way).
class OutsideFolder : public FileError {
public:
    using FileError::FileError;
};

// The cause of an error number in Chinese for the errors file operations commonly meet, the
// system's text for the others. Every message that names an error number's cause uses it.
std::string cause(int error);
// "<what> <path>: <cause of errno>"
FileError system_error(const std::string& what, const std::string& path, int error);
// The message for a path that is not a regular file.
FileError not_regular(const std::string& path);

}  // namespace velmora::files
