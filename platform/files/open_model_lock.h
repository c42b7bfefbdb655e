// The lock file that tells other Velmora processes that a model is open: ".~lock.NAME#"
// beside the model, holding who opened it, under an advisory lock for as long as the model
// stays open, and removed when it is closed. A lock file whose process has ended holds no
// lock and counts for nothing. Where no lock file can be made (a read-only folder),
// nothing is locked and nothing is reported.
#pragma once

#include <optional>
#include <string>

#include "platform/files/descriptor.h"

namespace velmora::files {

// Who holds the model at path open in a running process ("user@host, process 123"), if
// anyone does.
std::optional<std::string> model_lock_holder(const std::string& path);

class OpenModelLock {
public:
    OpenModelLock() = default;
    ~OpenModelLock() { release(); }
    OpenModelLock(OpenModelLock&&) noexcept = default;
    OpenModelLock& operator=(OpenModelLock&& other) noexcept;
    OpenModelLock(const OpenModelLock&) = delete;
    OpenModelLock& operator=(const OpenModelLock&) = delete;

    // Takes the lock of the model file at path for this process; holds nothing when another
    // process holds it, path is no regular file, or no lock file can be made there.
    static OpenModelLock acquire(const std::string& path);
    bool held() const { return fd_.valid(); }
    const std::string& path() const { return lock_path_; }
    // Removes the lock file and lets the lock go.
    void release();

private:
    std::string lock_path_;
    Descriptor fd_;
};

// The lock file's path for the model at path.
std::string model_lock_path(const std::string& path);

}  // namespace velmora::files
