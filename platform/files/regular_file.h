// Reading a whole file that must be a regular file. It is opened without blocking (a FIFO
// does not wait for a writer), checked on the opened descriptor, and read no further than
// the size that check gave, so a device or a growing file cannot make the read endless.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace velmora::files {

// The file's bytes; throws FileError for a missing, unreadable or special file.
std::string read_regular_file(const std::string& path);
// The bytes of a file that holds a secret: like read_regular_file, and refused when its
// group or others may read or write it (as ssh refuses a private key).
std::string read_private_file(const std::string& path);
// The same, but nothing for a file that does not exist.
std::optional<std::string> read_regular_file_if_exists(const std::string& path);

// The bytes of a regular file (read and checked as above) in memory of their own, so that
// the parts a reader is done with can be given back while the rest is still in use.
class FileBuffer {
public:
    FileBuffer() = default;
    ~FileBuffer();
    FileBuffer(FileBuffer&& other) noexcept { *this = std::move(other); }
    FileBuffer& operator=(FileBuffer&& other) noexcept;
    FileBuffer(const FileBuffer&) = delete;
    FileBuffer& operator=(const FileBuffer&) = delete;

    // Throws FileError as read_regular_file does.
    static FileBuffer read(const std::string& path);

    // The bytes, writable, with room for a zero after the last one.
    char* data() { return data_; }
    const char* data() const { return data_; }
    std::size_t size() const { return size_; }
    std::string_view view() const { return {data_, size_}; }
    // Gives back the whole pages inside [from, from + size): they read as zeros afterwards.
    void discard(const char* from, std::size_t size);

private:
    void reset();
    char* data_ = nullptr;
    std::size_t size_ = 0, mapped_ = 0;
};

}  // namespace velmora::files
