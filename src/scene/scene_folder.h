// Where scenes are kept and how their files are read and written: the
// program's own folder of the user's data (%APPDATA%\VA_ZERIDIVE on
// Windows, $XDG_DATA_HOME/VA_ZERIDIVE or ~/.local/share/VA_ZERIDIVE
// elsewhere; VAZ_DATA_DIR names another), a scenes folder in it, and names
// that can never be paths.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "scene_file.h"

namespace scene {

inline constexpr std::size_t kMaxSceneNameLength = 64;

std::filesystem::path DataFolder();
std::filesystem::path ScenesFolder(const std::filesystem::path& data = DataFolder());

// Letters, digits, space, dash and underscore, 1 to 64 of them, not
// starting with a space: a name, never a path.
bool IsPlainSceneName(std::string_view name);
// The file of a plain name in the scenes folder.
std::filesystem::path ScenePath(const std::filesystem::path& scenes, std::string_view name);

// A scene file, read strictly; the error names the file's line.
std::variant<Scene, SceneError> LoadScene(const std::filesystem::path& file);
// Written whole or not at all, never through a link, into a folder that
// is there: why not on failure ("is a symbolic link", "no such folder"),
// without the path.
std::optional<std::string> SaveScene(const std::filesystem::path& file, const Scene& scene);
// One of the program's own folders (the scenes, the last known states),
// made if it is not there; the only folders the program makes. Why not,
// without the path.
std::optional<std::string> MakeOwnFolder(const std::filesystem::path& folder);

// A path as UTF-8 text, whatever the system's own code page.
std::string PathText(const std::filesystem::path& path);

// "2026-12-17T20:41:07Z": the time of saving, in UTC.
std::string TimeOfSaving();

}  // namespace scene
