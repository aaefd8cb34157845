/*
 * Appends through one descriptor opened with O_APPEND, so the system places every write at the
 * file's current end. Open turns a path into an object that owns the descriptor; Size and Append
 * then work on that descriptor and never go back to the path. A move hands the descriptor on and
 * leaves kClosed behind, which Close, Size and Append test for before they touch it.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "appended_file.h"

namespace platform {
namespace {

std::string Because(const std::string& what, int error) {
    return what + ": " + std::strerror(error);
}

std::optional<std::string> NotPlain(mode_t mode) {
    if (S_ISREG(mode)) return std::nullopt;
    if (S_ISLNK(mode)) return "is a symbolic link";
    if (S_ISDIR(mode)) return "is a folder";
    if (S_ISFIFO(mode)) return "is a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
    return "is not a plain file";
}

int Descriptor(std::intptr_t handle) {
    return static_cast<int>(handle);
}

}  // namespace

std::variant<AppendedFile, std::string> AppendedFile::Open(const std::filesystem::path& file) {
    // O_NOFOLLOW refuses a link at the last step; O_NONBLOCK keeps a FIFO
    // planted there from holding the open until someone reads it.
    const int descriptor = ::open(
        file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        // Saved first, since the lstat below may overwrite errno.
        const int error = errno;
        struct stat at {};
        // The path is looked at again just to word the refusal: a link or a folder is named as
        // such, while a plain file or a failed lstat falls through to the error of the open
        // itself.
        if (::lstat(file.c_str(), &at) == 0) {
            if (auto refused = NotPlain(at.st_mode)) return *refused;
        }
        return Because("cannot open it", error);
    }
    // Owns the descriptor from here on, so each refusal below closes it on return.
    AppendedFile opened(descriptor);
    struct stat at {};
    if (::fstat(descriptor, &at) != 0) return Because("cannot look at it", errno);
    // A device, or a FIFO that has a reader, can open without error. Asking the descriptor judges
    // the file really opened, even if the path has changed since.
    if (auto refused = NotPlain(at.st_mode)) return *refused;
    return opened;
}

AppendedFile::AppendedFile(AppendedFile&& other) noexcept
    : handle_(std::exchange(other.handle_, kClosed)) {}

AppendedFile& AppendedFile::operator=(AppendedFile&& other) noexcept {
    if (this != &other) {
        Close();
        handle_ = std::exchange(other.handle_, kClosed);
    }
    return *this;
}

AppendedFile::~AppendedFile() {
    Close();
}

void AppendedFile::Close() {
    if (handle_ != kClosed) ::close(Descriptor(handle_));
    handle_ = kClosed;
}

std::optional<std::uint64_t> AppendedFile::Size() const {
    struct stat at {};
    if (handle_ == kClosed || ::fstat(Descriptor(handle_), &at) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(at.st_size);
}

std::optional<std::string> AppendedFile::Append(std::string_view bytes) {
    if (handle_ == kClosed) return "is not open";
    // One write, so that a line never interleaves with another writer's: a
    // short one (a full disk) is told, not completed by a second write.
    for (;;) {
        const ssize_t written = ::write(Descriptor(handle_), bytes.data(), bytes.size());
        // EINTR means that no byte was written yet, so trying again cannot double a line.
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return Because("cannot write", errno);
        if (static_cast<std::size_t>(written) != bytes.size()) {
            return "cannot write: " + std::to_string(written) + " of " +
                   std::to_string(bytes.size()) + " bytes written";
        }
        return std::nullopt;
    }
}

}  // namespace platform
