// A file that lines are added to at its end, one whole write each, never
// through a link: a log kept by the program in its own folder. The file is
// made when it is not there; a target that is a link (a symbolic link, a
// junction) or not a plain file (a folder, a FIFO, a device) is refused.
// Each line reaches the system with its write (nothing is held back in a
// buffer of ours), so a reader or a crash sees every line written before.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

class AppendedFile {
  public:
    // Why not, without the path ("is a symbolic link", "cannot open it:
    // Permission denied").
    static std::variant<AppendedFile, std::string> Open(const std::filesystem::path& file);

    AppendedFile(AppendedFile&& other) noexcept;
    AppendedFile& operator=(AppendedFile&& other) noexcept;
    AppendedFile(const AppendedFile&) = delete;
    AppendedFile& operator=(const AppendedFile&) = delete;
    ~AppendedFile();

    // The file's size now, whoever else appends to it; nothing when it
    // cannot be told.
    std::optional<std::uint64_t> Size() const;
    // Adds the bytes at the end in one write. Why not; nothing once written
    // whole.
    std::optional<std::string> Append(std::string_view bytes);

  private:
    explicit AppendedFile(std::intptr_t handle) : handle_(handle) {}
    void Close();

    // A POSIX descriptor or a Windows HANDLE; kClosed once moved from.
    static constexpr std::intptr_t kClosed = -1;
    std::intptr_t handle_ = kClosed;
};

}  // namespace platform
