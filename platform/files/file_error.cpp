/*
 * Turns error numbers into cause texts and builds the FileError values that file operations throw,
 * and holds the loop that writes a whole buffer to a descriptor. system_error keeps the number and
 * the bare cause beside the full message, so reason() carries no path.
 */
#include "platform/files/file_error.h"

#include <cerrno>
#include <system_error>

#include "platform/files/descriptor.h"

namespace velmora::files {

// Known numbers map to fixed texts; any other, 0 included, falls through the switch to the generic
// category's message.
std::string cause(int error) {
    switch (error) {
        case ENOENT: return "没有那个文件或目录";
        case EACCES: return "权限不够";
        case EPERM: return "不允许的操作";
        case EISDIR: return "是一个目录";
        case ENOTDIR: return "不是目录";
        case EEXIST: return "文件已存在";
        case ENOSPC: return "设备上没有空间";
        case EROFS: return "只读文件系统";
        case ELOOP: return "符号链接的层数过多";
        case ENAMETOOLONG: return "文件名过长";
        case EMFILE: return "打开的文件过多";
        case EIO: return "输入/输出错误";
        case EBUSY: return "设备或资源忙";
        case EWOULDBLOCK: return "资源暂时不可用";
        case EXDEV: return "无效的跨设备链接";
        case EDQUOT: return "超出磁盘配额";
        case ETXTBSY: return "文本文件忙";
        case EFBIG: return "文件过大";
    }
    // The system's text for the rest, which the locale does not translate.
    return std::error_code(error, std::generic_category()).message();
}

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
        // A short write moves on by the count written, so 10 bytes written as 6 and then 4 take
        // two calls.
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace velmora::files
