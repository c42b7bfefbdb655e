#include "platform/files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/descriptor.h"
#include "platform/files/file_error.h"

namespace velmora::files {

namespace {

std::optional<std::string> read(const std::string& path, bool missing_ok) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        if (missing_ok && errno == ENOENT) return std::nullopt;
        throw system_error("Cannot open", path, errno);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) throw system_error("Cannot read", path, errno);
    if (!S_ISREG(st.st_mode)) throw not_regular(path);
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

std::optional<std::string> read_regular_file_if_exists(const std::string& path) { return read(path, true); }

}  // namespace velmora::files
