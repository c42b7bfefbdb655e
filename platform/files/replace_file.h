// Replacing a file's whole content so that readers see the old file or the new one, never
// a mix, and a failed save leaves the old file as it was.
#pragma once

#include <string>
#include <string_view>

namespace velmora::files {

// Replaces the file at path by bytes. A link at path is followed: its target gets the new
// content and the link stays. The bytes go into a temporary file of a unique name beside
// the target, created exclusively (never through a link), with the mode of the file it
// replaces, flushed and renamed over the target; on any failure it is removed. Savers of
// one folder take turns through an advisory lock on the folder, and a temporary file that
// a killed saver left behind is removed by the next save. Throws FileError.
void replace_file(const std::string& path, std::string_view bytes);

// How long a saver waits for another one to finish before it gives up.
inline constexpr int kSaveLockSeconds = 30;

}  // namespace velmora::files
