#include "scene_folder.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <system_error>

#include "files/atomic_file.h"

namespace scene {
namespace {

namespace fs = std::filesystem;

const char* const kProgramFolder = "VA_ZERIDIVE";

// Windows keeps its environment in UTF-16: a user's folder may hold what
// the code page cannot.
#ifdef _WIN32
std::optional<fs::path> FromEnvironment(const wchar_t* name) {
    const wchar_t* value = _wgetenv(name);
    // A variable set to nothing counts as unset; an empty path joined with the folder names would
    // be relative to the working folder.
    if (value == nullptr || *value == L'\0') return std::nullopt;
    return fs::path(value);
}
#else
std::optional<fs::path> FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return fs::path(value);
}
#endif

bool PlainCharacter(char c) {
    // The ranges are spelled out, so the locale has no say. Dot, slash, backslash and colon all
    // fail, which keeps out "..", drive letters and subfolders.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '-' || c == '_';
}

}  // namespace

fs::path DataFolder() {
#ifdef _WIN32
    // Used as it stands, without the program folder appended, unlike the system's own data folders
    // below.
    if (const auto chosen = FromEnvironment(L"VAZ_DATA_DIR")) return *chosen;
    if (const auto roaming = FromEnvironment(L"APPDATA")) return *roaming / kProgramFolder;
#else
    if (const auto chosen = FromEnvironment("VAZ_DATA_DIR")) return *chosen;
    if (const auto data = FromEnvironment("XDG_DATA_HOME")) return *data / kProgramFolder;
    if (const auto home = FromEnvironment("HOME")) {
        return *home / ".local" / "share" / kProgramFolder;
    }
#endif
    return fs::current_path() / kProgramFolder;
}

fs::path ScenesFolder(const fs::path& data) {
    return data / "scenes";
}

bool IsPlainSceneName(std::string_view name) {
    // The empty test must come first: front() needs a character, and all_of is true of an empty
    // name.
    return !name.empty() && name.size() <= kMaxSceneNameLength && name.front() != ' ' &&
           std::all_of(name.begin(), name.end(), PlainCharacter);
}

fs::path ScenePath(const fs::path& scenes, std::string_view name) {
    return scenes / (std::string(name) + ".json");
}

std::variant<Scene, SceneError> LoadScene(const fs::path& file) {
    std::error_code error;
    const auto size = fs::file_size(file, error);
    if (error) return SceneError{0, "cannot be read: " + error.message()};
    if (size > kMaxSceneFileBytes) {
        return SceneError{
            0, "longer than " + std::to_string(kMaxSceneFileBytes) + " bytes: no scene is"};
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return SceneError{0, "cannot be read"};
    std::string text;
    text.resize(static_cast<std::size_t>(size));
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // The file may have shrunk since its size was taken, so only the bytes really read are kept.
    // If it grew, the rest is not read, and the size limit still holds.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return ReadScene(text);
}

std::optional<std::string> SaveScene(const fs::path& file, const Scene& scene) {
    return platform::WriteFileAtomically(file, WriteScene(scene));
}

std::optional<std::string> MakeOwnFolder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    // Only the error code tells of failure: create_directories also returns false when the folder
    // is already there.
    if (error) return "cannot make its folder: " + error.message();
    return std::nullopt;
}

std::string PathText(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string TimeOfSaving() {
    const std::time_t now = std::time(nullptr);
    const std::tm* utc = std::gmtime(&now);
    std::array<char, 32> text{};
    if (utc == nullptr || std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%SZ", utc) == 0) {
        return {};
    }
    return text.data();
}

}  // namespace scene
