/*
 * Replaces a file by way of a temporary one in the same folder. WriteFileAtomically checks the
 * folder and the target, creates the temporary file under a name not yet taken, writes and flushes
 * it, closes it and moves it over the target. The first failure is the one reported, and from the
 * creation on a failure also deletes the temporary file. Nothing is shared between calls but the
 * name counter.
 */
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <random>

#include "atomic_file.h"
#include "windows_error_text.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr int kNameAttempts = 32;

// What is at the target now: a reparse point (a symbolic link, a junction)
// is not followed.
std::optional<std::string> RefusedTarget(const fs::path& file) {
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        // Nothing there yet is fine, as the move then simply creates the target; any other error
        // refuses, because the kind of target is unknown.
        if (error == ERROR_FILE_NOT_FOUND) return std::nullopt;
        return Because("cannot look at it", error);
    }
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return "is a symbolic link";
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return "is a folder";
    if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return "is a device";
    return std::nullopt;
}

std::optional<std::string> RefusedFolder(const fs::path& folder) {
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return "no such folder";
        return Because("cannot reach its folder", error);
    }
    // A link or junction to a folder carries the directory attribute too, so it is accepted here,
    // unlike at the target.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return "no such folder";
    return std::nullopt;
}

// The process id separates processes and the counter separates calls within one; the random part
// makes the name hard to foresee. For a.txt in process 812 the first name is .a.txt.tmp-812-0- and
// a random number.
fs::path TemporaryName(const fs::path& folder, const fs::path& file) {
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937 random{std::random_device{}()};
    return folder /
           (L"." + file.filename().wstring() + L".tmp-" + std::to_wstring(GetCurrentProcessId()) +
            L"-" + std::to_wstring(counter++) + L"-" + std::to_wstring(random()));
}

std::optional<std::string> WriteAll(HANDLE handle, std::string_view bytes) {
    // WriteFile takes a 32-bit length, so larger input goes in pieces: 2.5 MiB is written as 1
    // MiB, 1 MiB and 0.5 MiB.
    constexpr std::size_t kMaxChunk = 1 << 20;
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min(bytes.size(), kMaxChunk));
        DWORD written = 0;
        if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr)) {
            return Because("cannot write", GetLastError());
        }
        // Success without progress would loop forever, so it counts as a failure.
        if (written == 0) return Because("cannot write", ERROR_WRITE_FAULT);
        bytes.remove_prefix(written);
    }
    // Flushed before the move, so that the target's name never refers to bytes that have not been
    // sent to disk.
    if (!FlushFileBuffers(handle)) return Because("cannot flush to disk", GetLastError());
    return std::nullopt;
}

}  // namespace

std::optional<std::string> WriteFileAtomically(const fs::path& file, std::string_view bytes) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(L".");
    // The folder comes first: with it missing, the target check would fail with a vaguer "cannot
    // look at it".
    if (auto refused = RefusedFolder(folder)) return refused;
    if (auto refused = RefusedTarget(file)) return refused;
    fs::path temporary;
    HANDLE handle = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < kNameAttempts && handle == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = TemporaryName(folder, file);
        // CREATE_NEW fails on any name that exists, a reparse point included.
        handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            // A taken name is worth another try; any other error would most likely meet the next
            // name as well.
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
                return Because("cannot create a file in its folder", error);
            }
        }
    }
    if (handle == INVALID_HANDLE_VALUE) {
        return Because("cannot create a file in its folder", ERROR_FILE_EXISTS);
    }
    std::optional<std::string> failure = WriteAll(handle, bytes);
    // Closed before the move, because the handle was opened with no sharing and would block the
    // rename.
    if (!CloseHandle(handle) && !failure) failure = Because("cannot write", GetLastError());
    // Replaces a link planted meanwhile, never what it points to.
    if (!failure && !MoveFileExW(temporary.c_str(), file.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        failure = Because("cannot replace it", GetLastError());
    }
    if (failure) {
        DeleteFileW(temporary.c_str());
        return failure;
    }
    return std::nullopt;
}

}  // namespace platform
