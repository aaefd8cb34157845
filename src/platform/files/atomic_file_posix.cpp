#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>

#include "atomic_file.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A name taken by someone else is tried again under another, this often.
constexpr int kNameAttempts = 32;

std::string Because(const std::string& what, int error) {
    return what + ": " + std::strerror(error);
}

// What is at the target now, its link not followed.
std::optional<std::string> RefusedTarget(const fs::path& file) {
    struct stat at {};
    if (::lstat(file.c_str(), &at) != 0) {
        if (errno == ENOENT) return std::nullopt;
        return Because("cannot look at it", errno);
    }
    if (S_ISREG(at.st_mode)) return std::nullopt;
    if (S_ISLNK(at.st_mode)) return "is a symbolic link";
    if (S_ISDIR(at.st_mode)) return "is a folder";
    if (S_ISFIFO(at.st_mode)) return "is a FIFO";
    if (S_ISCHR(at.st_mode) || S_ISBLK(at.st_mode)) return "is a device";
    return "is not a plain file";
}

std::optional<std::string> RefusedFolder(const fs::path& folder) {
    struct stat at {};
    if (::stat(folder.c_str(), &at) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return "no such folder";
        return Because("cannot reach its folder", errno);
    }
    if (!S_ISDIR(at.st_mode)) return "no such folder";
    return std::nullopt;
}

// Unique among this process's writers by the counter, and among processes
// by the pid; the random part makes a name planted in advance unlikely to
// be the one tried, and O_EXCL makes one that is a mere retry.
fs::path TemporaryName(const fs::path& folder, const fs::path& file) {
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937 random{std::random_device{}()};
    return folder / ("." + file.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                     std::to_string(counter++) + "-" + std::to_string(random()));
}

std::optional<std::string> WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return Because("cannot write", errno);
        if (written == 0) return Because("cannot write", EIO);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    if (::fsync(descriptor) != 0) return Because("cannot flush to disk", errno);
    return std::nullopt;
}

// The rename itself reaches the disk with the folder's next sync; asking
// for it now is a courtesy whose failure cannot unsay that the file is in
// place.
void SyncFolder(const fs::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

}  // namespace

std::optional<std::string> WriteFileAtomically(const fs::path& file, std::string_view bytes) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (auto refused = RefusedFolder(folder)) return refused;
    if (auto refused = RefusedTarget(file)) return refused;
    fs::path temporary;
    int descriptor = -1;
    for (int attempt = 0; attempt < kNameAttempts && descriptor < 0; ++attempt) {
        temporary = TemporaryName(folder, file);
        descriptor =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno != EEXIST) {
            return Because("cannot create a file in its folder", errno);
        }
    }
    if (descriptor < 0) return Because("cannot create a file in its folder", EEXIST);
    std::optional<std::string> failure = WriteAll(descriptor, bytes);
    if (::close(descriptor) != 0 && !failure) failure = Because("cannot write", errno);
    // rename() replaces a link planted meanwhile, never what it points to.
    if (!failure && ::rename(temporary.c_str(), file.c_str()) != 0) {
        failure = Because("cannot replace it", errno);
    }
    if (failure) {
        ::unlink(temporary.c_str());
        return failure;
    }
    SyncFolder(folder);
    return std::nullopt;
}

}  // namespace platform
