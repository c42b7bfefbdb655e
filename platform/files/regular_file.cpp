/*
 * Opens a path without blocking and checks on the open descriptor that it is a regular file and,
 * for secret files, that only its owner may access it. It then reads at most the size fstat gave.
 * The three free read functions share read. FileBuffer reads into anonymous memory of its own, so
 * discard can give pages back while the rest stays in use.
 */
#include "platform/files/regular_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "platform/files/descriptor.h"
#include "platform/files/file_error.h"

namespace velmora::files {

namespace {

enum class Access { Any, OwnerOnly };

// The file opened and checked on its descriptor; invalid when it is missing and that is allowed.
Descriptor open_checked(const std::string& path, bool missing_ok, Access access, std::size_t& size) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.valid()) {
        // Only ENOENT counts as missing; any other open failure throws even when missing_ok is
        // set.
        if (missing_ok && errno == ENOENT) return fd;
        throw system_error("无法打开", path, errno);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) throw system_error("无法读取", path, errno);
    if (!S_ISREG(st.st_mode)) throw not_regular(path);
    // Opened without blocking only so that a FIFO could not hold the open; reads block as usual.
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    // Any group or other bit fails: mode 0640 has 040 set, so the message shows 0640 and suggests
    // chmod 600.
    if (access == Access::OwnerOnly && (st.st_mode & 077) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        throw FileError(path + " 可被其他用户读取或写入（权限 " + mode + "）；请只允许其所有者访问: chmod 600 " + path);
    }
    size = static_cast<std::size_t>(st.st_size);
    return fd;
}

// Reads at most size bytes into to; the count read (less when the file shrank meanwhile).
std::size_t read_into(int fd, char* to, std::size_t size, const std::string& path) {
    std::size_t used = 0;
    while (used < size) {
        // Each call asks only for what remains, so a file that grew after the size check is read
        // no further than size.
        const ssize_t n = ::read(fd, to + used, size - used);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            throw system_error("无法读取", path, errno);
        }
        used += static_cast<std::size_t>(n);
    }
    return used;
}

std::optional<std::string> read(const std::string& path, bool missing_ok, Access access = Access::Any) {
    std::size_t size = 0;
    const Descriptor fd = open_checked(path, missing_ok, access, size);
    if (!fd.valid()) return std::nullopt;
    std::string text(size, '\0');
    text.resize(read_into(fd.get(), text.data(), size, path));
    return text;
}

}  // namespace

// The dereference relies on open_checked throwing, rather than returning an invalid descriptor,
// whenever missing_ok is false.
std::string read_regular_file(const std::string& path) { return *read(path, false); }

std::string read_private_file(const std::string& path) { return *read(path, false, Access::OwnerOnly); }

std::optional<std::string> read_regular_file_if_exists(const std::string& path) { return read(path, true); }

FileBuffer::~FileBuffer() { reset(); }

// The other buffer is left empty so that its destructor unmaps nothing; the move constructor goes
// through this operator.
FileBuffer& FileBuffer::operator=(FileBuffer&& other) noexcept {
    if (this != &other) {
        reset();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, 0);
    }
    return *this;
}

void FileBuffer::reset() {
    if (data_) ::munmap(data_, mapped_);
    data_ = nullptr;
    size_ = mapped_ = 0;
}

FileBuffer FileBuffer::read(const std::string& path) {
    std::size_t size = 0;
    const Descriptor fd = open_checked(path, false, Access::Any, size);
    FileBuffer buffer;
    // One byte more, so that the text can be ended by a zero.
    buffer.mapped_ = size + 1;
    void* memory = ::mmap(nullptr, buffer.mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) throw system_error("无法读取", path, errno);
    buffer.data_ = static_cast<char*>(memory);
    buffer.size_ = read_into(fd.get(), buffer.data_, size, path);
    return buffer;
}

void FileBuffer::discard(const char* from, std::size_t size) {
    if (!data_ || from < data_ || from + size > data_ + mapped_) return;
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // Only whole pages inside the range go: begin rounds up and end rounds down. With 4096-byte
    // pages, a range from offset 100 of length 10000 frees only the page from 4096 to 8192. A
    // range inside one page frees nothing.
    const auto begin = (reinterpret_cast<std::uintptr_t>(from) + page - 1) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(from) + size) / page * page;
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

}  // namespace velmora::files
