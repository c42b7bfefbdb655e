// The registry file on disk: where it lives, reading it, and locked atomic replacement.
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "platform/com/error.h"
#include "platform/com/registry_file.h"
#include "platform/files/file_error.h"
#include "platform/files/regular_file.h"

namespace velmora::com::registry {

namespace {

using velmora::files::cause;

std::atomic<std::uint64_t> commits{0};

ComError read_error(const std::filesystem::path& path, const std::string& why) {
    return ComError(REGDB_E_READREGDB, "无法读取注册表文件 " + path.string() + ": " + why);
}

ComError write_error(const std::filesystem::path& path, const std::string& why) {
    return ComError(REGDB_E_WRITEREGDB, "无法写入注册表文件 " + path.string() + ": " + why);
}

std::string_view env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::filesystem::path home_folder() {
    if (auto home = env("HOME"); !home.empty()) return home;
    // Services started without HOME still have a password entry.
    std::string buffer(16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir)
        return found->pw_dir;
    throw ComError(REGDB_E_READREGDB,
                   "无法确定注册表文件的位置: VELMORA_REGISTRY、XDG_DATA_HOME 和 HOME 均未设置");
}

// Writes all of text, retrying short and interrupted writes; false with errno on failure.
bool write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void release_lock(int fd) {
    // Unlock explicitly: a forked child may still hold a copy of the descriptor, which
    // would otherwise keep the lock after close().
    ::flock(fd, LOCK_UN);
    ::close(fd);
}

}  // namespace

std::filesystem::path registry_path() {
    if (auto explicit_path = env("VELMORA_REGISTRY"); !explicit_path.empty()) return explicit_path;
    // A relative XDG_DATA_HOME is invalid and ignored.
    if (std::filesystem::path data_home = env("XDG_DATA_HOME"); data_home.is_absolute())
        return data_home / "velmora" / "registry.reg";
    return home_folder() / ".local" / "share" / "velmora" / "registry.reg";
}

Hive load_registry() { return load_registry(registry_path()); }

Hive load_registry(const std::filesystem::path& path) {
    std::optional<std::string> text;
    try {
        text = velmora::files::read_regular_file_if_exists(path.string());
    } catch (const velmora::files::FileError& e) {
        throw read_error(path, e.reason());
    }
    return text ? Hive::parse(*text, path.string()) : Hive{};
}

RegistryEdit::RegistryEdit() : RegistryEdit(registry_path()) {}

RegistryEdit::RegistryEdit(std::filesystem::path path) : path_(std::move(path)) {
    if (auto folder = path_.parent_path(); !folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) throw write_error(path_, "无法创建文件夹 " + folder.string() + ": " + cause(ec.value()));
    }
    std::string lock_path = path_.string() + ".lock";
    lock_fd_ = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (lock_fd_ < 0) throw write_error(path_, "无法打开锁文件 " + lock_path + ": " + cause(errno));
    while (::flock(lock_fd_, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        int err = errno;
        ::close(lock_fd_);
        throw write_error(path_, "无法锁定 " + lock_path + ": " + cause(err));
    }
    try {
        hive_ = load_registry(path_);
    } catch (...) {
        release_lock(lock_fd_);
        throw;
    }
}

RegistryEdit::~RegistryEdit() { release_lock(lock_fd_); }

void RegistryEdit::commit() {
    const std::string text = hive_.serialize();
    const std::string target = path_.string();
    // The lock makes this process the only writer, so a fixed name is safe; a leftover
    // from a crashed writer is removed first.
    const std::string temp = target + ".tmp";
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT)
        throw write_error(path_, "无法删除残留的 " + temp + ": " + cause(errno));

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) throw write_error(path_, "无法创建 " + temp + ": " + cause(errno));
    auto fail = [&](const std::string& step) {
        int err = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return write_error(path_, step + " " + temp + ": " + cause(err));
    };
    // The replacement keeps the permissions the file was given.
    if (struct stat st{}; ::stat(target.c_str(), &st) == 0 && ::fchmod(fd, st.st_mode & 07777) != 0)
        throw fail("无法设置权限");
    if (!write_all(fd, text)) throw fail("无法写入");
    if (::fsync(fd) != 0) throw fail("无法写入磁盘");
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) throw fail("无法关闭");
    if (::rename(temp.c_str(), target.c_str()) != 0) throw fail("无法重命名");

    // Make the rename itself durable. The file is already replaced, so a failure here is
    // not reported as a failed commit.
    std::filesystem::path folder = path_.parent_path();
    if (folder.empty()) folder = ".";
    if (int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    commits.fetch_add(1);
}

std::uint64_t registry_generation() { return commits.load(); }

}  // namespace velmora::com::registry
