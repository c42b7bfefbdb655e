#include "platform/files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/files/descriptor.h"
#include "platform/files/file_error.h"

namespace velmora::files {

namespace {

std::optional<std::string> read(const std::string& path, bool missing_ok, bool private_only = false) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        if (missing_ok && errno == ENOENT) return std::nullopt;
        throw system_error("Cannot open", path, errno);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) throw system_error("Cannot read", path, errno);
    if (!S_ISREG(st.st_mode)) throw not_regular(path);
    if (private_only && (st.st_mode & 077) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        throw FileError(path + " may be read or written by others (mode " + mode + "); allow its owner alone: chmod 600 " + path);
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    std::string text(size, '\0');
    std::size_t used = 0;
    while (used < size) {
        const ssize_t n = ::read(fd.get(), text.data() + used, size - used);
        if (n == 0) break;  // the file shrank meanwhile
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            throw system_error("Cannot read", path, errno);
        }
        used += static_cast<std::size_t>(n);
    }
    text.resize(used);
    return text;
}

}  // namespace

std::string read_regular_file(const std::string& path) { return *read(path, false); }

std::string read_private_file(const std::string& path) { return *read(path, false, true); }

std::optional<std::string> read_regular_file_if_exists(const std::string& path) { return read(path, true); }

}  // namespace velmora::files
