#include "platform/files/open_model_lock.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace velmora::files {

namespace {

std::string who() {
    std::string user = "?";
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_name) user = entry->pw_name;
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    return user + "@" + host + ", process " + std::to_string(::getpid());
}

bool same_file(int fd, const std::string& path) {
    struct stat a {}, b {};
    return ::fstat(fd, &a) == 0 && ::lstat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

std::string model_lock_path(const std::string& path) {
    const std::filesystem::path model(path);
    return (model.parent_path() / (".~lock." + model.filename().string() + "#")).string();
}

std::optional<std::string> model_lock_holder(const std::string& path) {
    const std::string lock = model_lock_path(path);
    Descriptor fd(::open(lock.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) return std::nullopt;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    if (::flock(fd.get(), LOCK_SH | LOCK_NB) == 0) return std::nullopt;  // left by a process that has ended
    if (errno != EWOULDBLOCK) return std::nullopt;
    char text[256] = {};
    const ssize_t n = ::read(fd.get(), text, sizeof text - 1);
    std::string holder(text, n > 0 ? static_cast<std::size_t>(n) : 0);
    while (!holder.empty() && (holder.back() == '\n' || holder.back() == '\r')) holder.pop_back();
    return holder.empty() ? std::string("?") : holder;
}

OpenModelLock& OpenModelLock::operator=(OpenModelLock&& other) noexcept {
    if (this != &other) {
        release();
        lock_path_ = std::move(other.lock_path_);
        fd_ = std::move(other.fd_);
    }
    return *this;
}

OpenModelLock OpenModelLock::acquire(const std::string& path) {
    OpenModelLock lock;
    // Only a model file gets a lock file beside it; a device or a FIFO given as the model does not.
    if (struct stat model {}; ::stat(path.c_str(), &model) != 0 || !S_ISREG(model.st_mode)) return lock;
    const std::string lock_path = model_lock_path(path);
    // A holder that lets go removes the file first; whoever locked that removed file tries again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        Descriptor fd(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644));
        if (!fd.valid()) return lock;
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return lock;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return lock;
        if (!same_file(fd.get(), lock_path)) continue;
        const std::string text = who() + "\n";
        if (::ftruncate(fd.get(), 0) != 0 || !write_all(fd.get(), text.data(), text.size())) {
            ::unlink(lock_path.c_str());
            return lock;
        }
        lock.lock_path_ = lock_path;
        lock.fd_ = std::move(fd);
        return lock;
    }
    return lock;
}

void OpenModelLock::release() {
    if (!fd_.valid()) return;
    // Removed while still locked, so that nobody takes over a file that is going away.
    if (same_file(fd_.get(), lock_path_)) ::unlink(lock_path_.c_str());
    fd_.reset();
    lock_path_.clear();
}

}  // namespace velmora::files
