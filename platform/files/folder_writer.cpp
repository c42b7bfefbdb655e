#include "platform/files/folder_writer.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <vector>

#include "platform/files/file_error.h"

namespace velmora::files {

FolderWriter::FolderWriter(const std::string& folder)
    : folder_(folder), dir_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (!dir_.valid()) throw system_error("无法打开文件夹", folder, errno);
}

void FolderWriter::write(const std::filesystem::path& relative, std::string_view bytes) const {
    const std::string shown = (std::filesystem::path(folder_) / relative).string();
    std::vector<std::string> parts;
    for (const auto& part : relative) {
        const std::string p = part.string();
        if (p.empty() || p == "." || p == "/") continue;
        if (p == "..") throw OutsideFolder("路径通向文件夹之外: " + shown);
        parts.push_back(p);
    }
    if (parts.empty()) throw FileError("路径中没有文件名: " + shown);

    Descriptor owned;
    int at = dir_.get();
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        if (::mkdirat(at, parts[i].c_str(), 0777) != 0 && errno != EEXIST)
            throw system_error("无法创建文件夹", shown, errno);
        Descriptor next(::openat(at, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next.valid()) {
            if (errno == ELOOP || errno == ENOTDIR) throw OutsideFolder("通往 " + shown + " 的路径上有链接或文件");
            throw system_error("无法打开文件夹", shown, errno);
        }
        owned = std::move(next);
        at = owned.get();
    }
    // Not truncated on opening: whatever lies at the place is checked first.
    Descriptor file(
        ::openat(at, parts.back().c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    if (!file.valid()) {
        if (errno == ELOOP) throw OutsideFolder(shown + " 是一个链接");
        if (errno == ENXIO) throw not_regular(shown);  // a FIFO without a reader
        throw system_error("无法写入", shown, errno);
    }
    struct stat st {};
    if (::fstat(file.get(), &st) != 0) throw system_error("无法写入", shown, errno);
    if (!S_ISREG(st.st_mode)) throw not_regular(shown);
    // Written over from the start and then cut to its new length, not emptied first: a file
    // emptied and written again is flushed to the disk when it is closed (the file system's
    // guard for programs that replace files that way), which costs more than the writing.
    if (!write_all(file.get(), bytes.data(), bytes.size()) || ::ftruncate(file.get(), static_cast<off_t>(bytes.size())) != 0)
        throw system_error("无法写入", shown, errno);
    if (file.close() != 0) throw system_error("无法写入", shown, errno);
}

}  // namespace velmora::files
