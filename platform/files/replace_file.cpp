#include "platform/files/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/files/descriptor.h"
#include "platform/files/file_error.h"

namespace velmora::files {

namespace fs = std::filesystem;

namespace {

// The file a save writes: at the end of the links from path (a link whose target does not
// exist yet gets that target made), else path itself.
fs::path save_target(const std::string& path) {
    fs::path target = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(target, ec))) return target;
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) throw FileError("无法跟随链接 " + target.string() + ": " + cause(ec.value()), ec.value());
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    throw system_error("无法跟随链接", path, ELOOP);
}

// The start of the temporary files' names of a target: the same for every save, so that a
// later save finds what a killed one left, and short enough for any name to fit beside it.
std::string temp_prefix(const fs::path& target) {
    std::string name = target.filename().string();
    if (name.size() > 64) {
        std::size_t cut = 64;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);
    }
    return "." + name + ".saving-";
}

// Waits for the folder's save lock; the descriptor holds it until it is closed.
Descriptor lock_folder(const fs::path& folder, const std::string& path) {
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid()) throw system_error("无法保存", path, errno);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(kSaveLockSeconds);
    while (::flock(dir.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) throw system_error("无法锁定所在文件夹", path, errno);
        if (std::chrono::steady_clock::now() > give_up)
            throw FileError("无法保存 " + path + ": 另一个进程正在其所在文件夹中保存", EWOULDBLOCK);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return dir;
}

// Temporary files of this target that a killed saver left; only called under the lock.
void remove_leftovers(int dir, const std::string& prefix) {
    const int copy = ::dup(dir);
    if (copy < 0) return;
    DIR* listing = ::fdopendir(copy);
    if (!listing) {
        ::close(copy);
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name(entry->d_name);
        if (name.starts_with(prefix) && name.ends_with(".tmp")) ::unlinkat(dir, entry->d_name, 0);
    }
    ::closedir(listing);
}

std::string random_suffix() {
    static thread_local std::mt19937_64 engine{std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())};
    return std::to_string(engine());
}

}  // namespace

void replace_file(const std::string& path, std::string_view bytes) {
    const fs::path target = save_target(path);
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    const Descriptor dir = lock_folder(folder, path);
    const std::string prefix = temp_prefix(target);
    remove_leftovers(dir.get(), prefix);

    std::string temp_name;
    Descriptor out;
    for (int attempt = 0; attempt < 100 && !out.valid(); ++attempt) {
        temp_name = prefix + random_suffix() + ".tmp";
        out = Descriptor(::openat(dir.get(), temp_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!out.valid() && errno != EEXIST) throw system_error("无法写入", path, errno);
    }
    if (!out.valid()) throw system_error("无法写入", path, EEXIST);
    auto fail = [&](const char* what) {
        const int error = errno;
        out.reset();
        ::unlinkat(dir.get(), temp_name.c_str(), 0);
        return system_error(what, path, error);
    };
    // The new file keeps the mode of the one it replaces.
    struct stat old {};
    if (::fstatat(dir.get(), target.filename().c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode) &&
        ::fchmod(out.get(), old.st_mode & 07777) != 0)
        throw fail("无法设置权限");
    if (!write_all(out.get(), bytes.data(), bytes.size())) throw fail("无法写入");
    if (::fsync(out.get()) != 0) throw fail("无法写入");
    if (out.close() != 0) throw fail("无法写入");
    if (::renameat(dir.get(), temp_name.c_str(), dir.get(), target.filename().c_str()) != 0) throw fail("无法替换");
    // The rename itself made durable; the file is already in place, so this cannot fail the save.
    ::fsync(dir.get());
}

}  // namespace velmora::files
