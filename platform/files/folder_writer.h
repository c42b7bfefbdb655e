// Writing files below one folder without ever leaving it: the folder is resolved once, and
// every folder on the way down and the file itself are opened relative to it without
// following links, so a link placed inside cannot send a write elsewhere.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/files/descriptor.h"

namespace velmora::files {

class FolderWriter {
public:
    // Opens the folder, which must exist (a link naming it is followed, here only).
    // Throws FileError.
    explicit FolderWriter(const std::string& folder);

    // Writes bytes over the file at relative ('/' separates folders), making the folders
    // that are missing. Throws OutsideFolder when the path climbs out or meets a link or a
    // file where a folder is needed, FileError for any other failure (a special file at
    // the place included).
    void write(const std::filesystem::path& relative, std::string_view bytes) const;

private:
    std::string folder_;
    Descriptor dir_;
};

}  // namespace velmora::files
