// Files written atomically where Linux alone can set the scene: a FIFO or a
// device at the target, and a folder on a file system that is full or read
// only (mounted in a mount namespace of the test's own, so as root only;
// skipped otherwise). The reason is the system's own, and nothing is left.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "files/atomic_file.h"

namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::size_t Entries(const fs::path& folder) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

class AtomicFilePosixTest : public testing::Test {
  protected:
    ~AtomicFilePosixTest() override {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
        fs::remove_all(folder_);
    }
    // A small file system of the test's own at the folder, seen by nobody
    // else; false where this process may not make one.
    bool MountSmall(unsigned long flags) {
        if (::unshare(CLONE_NEWNS) != 0) return false;
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
        if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=64k") != 0) return false;
        mounted_ = true;
        std::ofstream(folder_ / "scene.json") << "before";
        if (flags != 0 &&
            ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | flags, "size=64k") != 0) {
            return false;
        }
        return true;
    }

    fs::path folder_ = [] {
        const fs::path folder = fs::temp_directory_path() /
                                ("vaz-atomic-posix-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder);
        return folder;
    }();
    bool mounted_ = false;
};

TEST_F(AtomicFilePosixTest, AFifoIsRefusedUnopened) {
    const fs::path fifo = folder_ / "scene.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Opened for writing, a FIFO without a reader would block the writer.
    EXPECT_EQ(platform::WriteFileAtomically(fifo, "scene"), "is a FIFO");
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(Entries(folder_), 1u);
}

TEST_F(AtomicFilePosixTest, ADeviceIsRefused) {
    const fs::path device = folder_ / "scene.json";
    if (::mknod(device.c_str(), S_IFCHR | 0644, makedev(1, 3)) != 0) {
        GTEST_SKIP() << "making a device needs root";
    }
    EXPECT_EQ(platform::WriteFileAtomically(device, "scene"), "is a device");
    EXPECT_TRUE(fs::is_character_file(device));
}

TEST_F(AtomicFilePosixTest, AFullFileSystemIsToldAndTheFileBeforeStays) {
    if (!MountSmall(0)) GTEST_SKIP() << "mounting a small file system needs root";
    const auto reason =
        platform::WriteFileAtomically(folder_ / "scene.json", std::string(256 * 1024, 'x'));
    EXPECT_EQ(reason, "cannot write: No space left on device");
    EXPECT_EQ(Contents(folder_ / "scene.json"), "before");
    EXPECT_EQ(Entries(folder_), 1u) << "the unfinished file is removed";
}

TEST_F(AtomicFilePosixTest, AReadOnlyFolderIsToldAndTheFileBeforeStays) {
    if (!MountSmall(MS_RDONLY)) GTEST_SKIP() << "mounting a small file system needs root";
    EXPECT_EQ(platform::WriteFileAtomically(folder_ / "scene.json", "scene"),
              "cannot create a file in its folder: Read-only file system");
    EXPECT_EQ(Contents(folder_ / "scene.json"), "before");
}

}  // namespace
