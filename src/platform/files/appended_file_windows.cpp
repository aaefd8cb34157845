#include <windows.h>

#include <utility>

#include "appended_file.h"
#include "windows_error_text.h"

namespace platform {
namespace {

std::optional<std::string> NotPlain(DWORD attributes) {
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return "is a symbolic link";
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return "is a folder";
    if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return "is a device";
    return std::nullopt;
}

HANDLE Handle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

std::variant<AppendedFile, std::string> AppendedFile::Open(const std::filesystem::path& file) {
    // What is there before: a reparse point is never opened for writing.
    const DWORD before = GetFileAttributesW(file.c_str());
    if (before != INVALID_FILE_ATTRIBUTES) {
        if (auto refused = NotPlain(before)) return *refused;
    } else if (const DWORD error = GetLastError(); error != ERROR_FILE_NOT_FOUND) {
        return Because("cannot look at it", error);
    }
    // FILE_APPEND_DATA alone: every write goes to the end, whoever else
    // appends. FILE_FLAG_OPEN_REPARSE_POINT opens a link planted meanwhile
    // itself, never what it points to, and the check after opening sees it.
    // Shared as a POSIX file is: a log held open all day may still be read,
    // moved or removed.
    const HANDLE handle = CreateFileW(
        file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return Because("cannot open it", GetLastError());
    AppendedFile opened(reinterpret_cast<std::intptr_t>(handle));
    BY_HANDLE_FILE_INFORMATION after{};
    if (!GetFileInformationByHandle(handle, &after)) {
        return Because("cannot look at it", GetLastError());
    }
    if (auto refused = NotPlain(after.dwFileAttributes)) return *refused;
    if (GetFileType(handle) != FILE_TYPE_DISK) return "is not a plain file";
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
    if (handle_ != kClosed) CloseHandle(Handle(handle_));
    handle_ = kClosed;
}

std::optional<std::uint64_t> AppendedFile::Size() const {
    LARGE_INTEGER size{};
    if (handle_ == kClosed || !GetFileSizeEx(Handle(handle_), &size)) return std::nullopt;
    return static_cast<std::uint64_t>(size.QuadPart);
}

std::optional<std::string> AppendedFile::Append(std::string_view bytes) {
    if (handle_ == kClosed) return "is not open";
    // Lines are a few hundred bytes: one write, never split.
    DWORD written = 0;
    if (!WriteFile(Handle(handle_), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                   nullptr)) {
        return Because("cannot write", GetLastError());
    }
    if (written != bytes.size()) {
        return "cannot write: " + std::to_string(written) + " of " + std::to_string(bytes.size()) +
               " bytes written";
    }
    return std::nullopt;
}

}  // namespace platform
