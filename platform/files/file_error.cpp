#include "platform/files/file_error.h"

#include <cerrno>
#include <system_error>

#include "platform/files/descriptor.h"

namespace velmora::files {

std::string cause(int error) { return std::error_code(error, std::generic_category()).message(); }

FileError system_error(const std::string& what, const std::string& path, int error) {
    return FileError(what + " " + path + ": " + cause(error), error, cause(error));
}

FileError not_regular(const std::string& path) { return FileError("不是普通文件: " + path, 0, "不是普通文件"); }

bool write_all(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace velmora::files
