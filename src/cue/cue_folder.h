// Where cue lists are kept and how their files are read: a cues folder in
// the program's own folder of the user's data (scene_folder.h), and names
// that can never be paths, by the rule scenes' names follow.
#pragma once

#include <filesystem>
#include <string_view>
#include <variant>

#include "cue_file.h"
#include "scene/scene_folder.h"

namespace cue {

std::filesystem::path CuesFolder(const std::filesystem::path& data = scene::DataFolder());

// Letters, digits, space, dash and underscore, 1 to 64 of them, not
// starting with a space: a name, never a path.
bool IsPlainCueName(std::string_view name);
// The file of a plain name in the cues folder.
std::filesystem::path CuePath(const std::filesystem::path& cues, std::string_view name);

// A cue list file, read strictly; the error names the file's line. A
// symbolic link, anything but a plain file and a file longer than any cue
// list are refused unread; why, without the path.
std::variant<CueList, CueError> LoadCueList(const std::filesystem::path& file);

}  // namespace cue
