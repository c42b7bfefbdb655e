// Files read and written by the program and its components, against hostile places: special
// files, links planted inside an output folder or beside a model, and savers racing.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/files/file_error.h"
#include "platform/files/folder_writer.h"
#include "platform/files/open_model_lock.h"
#include "platform/files/regular_file.h"
#include "platform/files/replace_file.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/file_text.h"

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;
using velmora::files::FileError;
using velmora::files::OutsideFolder;

std::string slurp(const fs::path& p) { return read_text(p); }
void put(const fs::path& p, const std::string& text) { write_text(p, text); }

// Each test gets its own folder under /tmp from mkdtemp, removed with everything in it by
// TearDown.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array is needed because mkdtemp replaces the XXXXXX in place.
        char name[] = "/tmp/velmora-files-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir_ = name;
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(FilesTest, OnlyRegularFilesAreReadAndNoneBlocks) {
    put(dir_ / "model.vmd", "text");
    EXPECT_EQ(velmora::files::read_regular_file((dir_ / "model.vmd").string()), "text");
    // The _if_exists form reports a missing file by its empty result, where read_regular_file
    // throws.
    EXPECT_FALSE(velmora::files::read_regular_file_if_exists((dir_ / "missing").string()));
    EXPECT_THROW(velmora::files::read_regular_file((dir_ / "missing").string()), FileError);

    const fs::path fifo = dir_ / "fifo.vmd";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(dir_ / "folder.vmd");
    // None of these is a regular file. A FIFO with no writer blocks on open, /dev/zero and
    // /dev/urandom never end, and a folder cannot be read as text.
    for (const fs::path& special : {fifo, fs::path("/dev/zero"), fs::path("/dev/urandom"), dir_ / "folder.vmd"}) {
        SCOPED_TRACE(special);
        // Read on another thread so that a read that blocks can be timed out instead of hanging
        // the test.
        auto read = std::async(std::launch::async, [&] {
            try {
                velmora::files::read_regular_file(special.string());
                return std::string("read");
            } catch (const FileError& e) {
                return std::string(e.what());
            }
        });
        if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // Free the blocked reader so that the test can end, then fail.
            const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) ::close(writer);
            ADD_FAILURE() << "the read blocked";
        }
        // A refusal must be the fixed message followed by the path; "read" here means a special
        // file got through.
        EXPECT_EQ(read.get(), "不是普通文件: " + special.string());
    }
}

TEST_F(FilesTest, ASaveReplacesTheWholeFileAndKeepsItsModeAndLink) {
    const fs::path real = dir_ / "real.vmd";
    put(real, "old");
    ::chmod(real.c_str(), 0600);
    fs::create_symlink("real.vmd", dir_ / "link.vmd");
    // Saving through the link writes its target real.vmd and leaves link.vmd a link.
    velmora::files::replace_file((dir_ / "link.vmd").string(), "new");
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.vmd")) << "the link stays";
    EXPECT_EQ(slurp(real), "new");
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    // A link planted where an old save put its temporary file is never written through.
    const fs::path victim = dir_ / "victim";
    put(victim, "victim");
    fs::create_symlink(victim, dir_ / "real.vmd.tmp");
    // A temporary file left by a killed save goes with the next save.
    put(dir_ / ".real.vmd.saving-123.tmp", "half");
    // The save must neither write through real.vmd.tmp, the link to victim, nor replace real.vmd
    // by a link.
    velmora::files::replace_file(real.string(), "newer");
    EXPECT_EQ(slurp(victim), "victim");
    EXPECT_EQ(slurp(real), "newer");
    EXPECT_FALSE(fs::is_symlink(real));
    EXPECT_FALSE(fs::exists(dir_ / ".real.vmd.saving-123.tmp"));

    // A link to a file not there yet gets it made; a name as long as names go fits beside.
    fs::create_symlink("later.vmd", dir_ / "ahead.vmd");
    velmora::files::replace_file((dir_ / "ahead.vmd").string(), "made");
    EXPECT_TRUE(fs::is_symlink(dir_ / "ahead.vmd"));
    EXPECT_EQ(slurp(dir_ / "later.vmd"), "made");
    // The name is 244 bytes. The temporary-name pattern seen above would take it past 255, so the
    // save must still find a temporary name that fits.
    const fs::path long_name = dir_ / (std::string(240, 'n') + ".vmd");
    velmora::files::replace_file(long_name.string(), "long");
    EXPECT_EQ(slurp(long_name), "long");
    fs::remove(long_name);

    {
        const FileSizeLimit full_disk;
        // While full_disk is in scope this 4096-byte save fails; the limit ends with the braces.
        EXPECT_THROW(velmora::files::replace_file(real.string(), std::string(4096, 'x')), FileError);
    }
    EXPECT_EQ(slurp(real), "newer") << "a failed save leaves the old file";
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    // real.vmd.tmp is the link planted earlier, still in place; no ".saving" file is left.
    EXPECT_EQ(names, (std::vector<std::string>{"ahead.vmd", "later.vmd", "link.vmd", "real.vmd", "real.vmd.tmp", "victim"}))
        << "no temporary file is left";
}

TEST_F(FilesTest, SaversOfOneFileTakeTurnsAndTheFileHoldsOneWholeSave) {
    const fs::path model = dir_ / "model.vmd";
    put(model, "start");
    // 1 MiB of a single letter per saver, large enough that interleaved writes would leave a file
    // of both letters.
    const std::string a(1 << 20, 'a'), b(1 << 20, 'b');
    for (int round = 0; round < 14; ++round) {
        pid_t children[2];
        for (int i = 0; i < 2; ++i) {
            children[i] = ::fork();
            if (children[i] == 0) {
                try {
                    velmora::files::replace_file(model.string(), i == 0 ? a : b);
                    ::_exit(0);
                } catch (...) {
                    ::_exit(1);
                }
            }
        }
        for (pid_t child : children) {
            int status = 0;
            ::waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        const std::string now = slurp(model);
        // The file must be exactly one saver's bytes, never a mix or a truncated save.
        EXPECT_TRUE(now == a || now == b) << "round " << round << ": a mix of " << now.size() << " bytes";
    }
}

TEST_F(FilesTest, WritesBelowAFolderNeverFollowALink) {
    const fs::path out = dir_ / "out", outside = dir_ / "outside";
    fs::create_directories(out / "sub");
    fs::create_directories(outside);
    put(outside / "x.txt", "outside");
    fs::create_directory_symlink("../outside", out / "link");
    fs::create_directory_symlink("..", out / "up");
    fs::create_symlink("../../outside/x.txt", out / "sub" / "existing.txt");
    fs::create_symlink("../outside/new.txt", out / "dangling.txt");
    fs::create_directory_symlink("../../outside", out / "sub" / "deeper");
    put(out / "file", "a file");
    ASSERT_EQ(::mkfifo((out / "fifo.txt").c_str(), 0600), 0);

    // Every write below is relative to out. The list covers folder links out and up, a file link
    // to an existing outside file, a dangling link, a nested folder link, a regular file used as a
    // folder, and a plain "..".
    const velmora::files::FolderWriter writer(out.string());
    const char* outside_paths[] = {"link/x.txt", "up/outside/x.txt", "sub/existing.txt", "dangling.txt",
                                   "sub/deeper/x.txt", "file/x.txt", "../outside/x.txt"};
    for (const char* path : outside_paths) {
        SCOPED_TRACE(path);
        EXPECT_THROW(writer.write(path, "written"), OutsideFolder);
    }
    EXPECT_EQ(slurp(outside / "x.txt"), "outside");
    EXPECT_FALSE(fs::exists(outside / "new.txt"));
    // A FIFO is no link, so it must fail with FileError carrying the regular-file message, not
    // with OutsideFolder.
    try {
        writer.write("fifo.txt", "written");
        ADD_FAILURE() << "a FIFO was written";
    } catch (const OutsideFolder&) {
        ADD_FAILURE() << "a FIFO is no link";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), "不是普通文件: " + (out / "fifo.txt").string());
    }

    // Missing folders are made. The shorter second save replaces "first, longer" whole, leaving no
    // tail.
    writer.write("new/deep/x.txt", "in");
    writer.write("sub/plain.txt", "first, longer");
    writer.write("sub/plain.txt", "second");
    EXPECT_EQ(slurp(out / "new" / "deep" / "x.txt"), "in");
    EXPECT_EQ(slurp(out / "sub" / "plain.txt"), "second");
}

TEST_F(FilesTest, AnOpenModelIsSeenByOthersUntilItIsClosed) {
    const std::string model = (dir_ / "m.vmd").string();
    // No lock is taken for a model file that does not exist.
    EXPECT_FALSE(velmora::files::OpenModelLock::acquire(model).held()) << "no lock beside a file that is not there";
    put(model, "model");
    EXPECT_FALSE(velmora::files::model_lock_holder(model));
    {
        auto lock = velmora::files::OpenModelLock::acquire(model);
        ASSERT_TRUE(lock.held());
        const auto holder = velmora::files::model_lock_holder(model);
        ASSERT_TRUE(holder);
        // The holder text names this process by pid, so another opener can say who holds the
        // model.
        EXPECT_NE(holder->find("process " + std::to_string(::getpid())), std::string::npos) << *holder;
        // A second acquire fails even within the same process.
        EXPECT_FALSE(velmora::files::OpenModelLock::acquire(model).held()) << "one holder at a time";
    }
    EXPECT_FALSE(fs::exists(velmora::files::model_lock_path(model))) << "closing removes the lock file";
    // A lock file left by a process that has ended locks nothing.
    put(velmora::files::model_lock_path(model), "someone@elsewhere, process 1\n");
    EXPECT_FALSE(velmora::files::model_lock_holder(model));
    // The stale lock file is taken over.
    EXPECT_TRUE(velmora::files::OpenModelLock::acquire(model).held());
}

}  // namespace
}  // namespace velmora::testing
