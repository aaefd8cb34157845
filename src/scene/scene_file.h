// A scene as a small JSON file, one setting a line in the words vaz-ctl and
// OSC use:
//   {
//     "version": 1,
//     "switcher": "SIM1",
//     "saved": "2026-12-17T20:41:07Z",
//     "pgm": "2",
//     "pip-size": "large",
//     "rate": 2,
//     ...
//   }
// A file is read strictly: an unknown or repeated key, a value the setting
// does not take, a nested value or a missing or unknown version refuses the
// whole file, with the line and the reason. Nothing names an address.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "scene.h"

namespace scene {

inline constexpr int kSceneFileVersion = 1;
// Far more than a scene's twenty lines: a longer file is refused unread.
inline constexpr std::size_t kMaxSceneFileBytes = 16 * 1024;

struct SceneError {
    int line = 0;  // 1 for the first; 0 for the file as a whole
    std::string reason;
};

std::variant<Scene, SceneError> ReadScene(std::string_view text);
std::string WriteScene(const Scene& scene);

// A setting's value as the file writes it: "large", "in 2", "3".
std::string WrittenValue(const SceneSetting& setting, std::uint16_t value);

// "line 4: pip-size takes small, medium or large"
std::string Describe(const SceneError& error);

}  // namespace scene
