/*
 * Opens the command input, reads it without holding up the caller on a FIFO, and passes the bytes
 * to the line cutter, which keeps an unfinished line between reads. The object owns its descriptor
 * and any FIFO it made.
 */
#include "front_panel_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sim {

std::optional<FrontPanelInput> FrontPanelInput::Open(const std::string& path, std::string& error) {
    if (path == "-") return FrontPanelInput(STDIN_FILENO, {});
    std::string made;
    if (::mkfifo(path.c_str(), 0600) == 0) {
        // Set only when the FIFO was made here; one that existed before is left in place at the
        // end.
        made = path;
    } else if (errno != EEXIST) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    // Opened for writing too, so the FIFO never reads as ended when a writer
    // closes it, and the next writer is taken as the first was.
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    struct stat status {};
    // An existing path may be a regular file, which opens without error, so the type is checked on
    // the open descriptor.
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISFIFO(status.st_mode)) {
        error = fd < 0 ? std::strerror(errno) : "not a FIFO";
        if (fd >= 0) ::close(fd);
        if (!made.empty()) ::unlink(made.c_str());
        return std::nullopt;
    }
    return FrontPanelInput(fd, made);
}

FrontPanelInput::FrontPanelInput(FrontPanelInput&& other) noexcept
    : fd_(other.fd_), made_fifo_(std::move(other.made_fifo_)), lines_(std::move(other.lines_)) {
    // Keeps the moved-from object's destructor from closing the descriptor or removing the FIFO.
    other.fd_ = -1;
    other.made_fifo_.clear();
}

FrontPanelInput::~FrontPanelInput() {
    // Leaves standard input open and skips the -1 of a moved-from object.
    if (fd_ > STDIN_FILENO) ::close(fd_);
    if (!made_fifo_.empty()) ::unlink(made_fifo_.c_str());
}

FrontPanelInput::Batch FrontPanelInput::Read() {
    Batch batch;
    char buffer[kMaxPanelReadBytes];
    const ssize_t length = ::read(fd_, buffer, sizeof buffer);
    if (length > 0) {
        batch.lines = lines_.Take({buffer, static_cast<std::size_t>(length)});
    } else if (length == 0 || (errno != EAGAIN && errno != EINTR)) {
        if (auto last = lines_.Finish()) batch.lines.push_back(std::move(*last));
        batch.ended = true;
    }
    return batch;
}

}  // namespace sim
