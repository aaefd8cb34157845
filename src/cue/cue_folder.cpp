#include "cue_folder.h"

#include <fstream>
#include <string>
#include <system_error>

namespace cue {

namespace fs = std::filesystem;

fs::path CuesFolder(const fs::path& data) {
    return data / "cues";
}

bool IsPlainCueName(std::string_view name) {
    return scene::IsPlainSceneName(name);
}

fs::path CuePath(const fs::path& cues, std::string_view name) {
    return cues / (std::string(name) + ".json");
}

std::variant<CueList, CueError> LoadCueList(const fs::path& file) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(file, error);
    if (error) return CueError{0, "cannot be read: " + error.message()};
    if (fs::is_symlink(status)) return CueError{0, "is a symbolic link"};
    if (!fs::is_regular_file(status)) return CueError{0, "is not a plain file"};
    const auto size = fs::file_size(file, error);
    if (error) return CueError{0, "cannot be read: " + error.message()};
    if (size > kMaxCueFileBytes) {
        return CueError{
            0, "longer than " + std::to_string(kMaxCueFileBytes) + " bytes: no cue list is"};
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return CueError{0, "cannot be read"};
    // Up to one byte past the bound, whatever its size was: a file that has
    // grown since is read whole or refused as too long, never cut.
    std::string text(kMaxCueFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return ReadCueList(text);
}

}  // namespace cue
