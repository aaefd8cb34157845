// The scene a cue's scene or setting step recalls: a file of the scenes
// folder, or the one setting at its value, with the recall's options.
#pragma once

#include <filesystem>
#include <string>
#include <variant>

#include "cue_list.h"
#include "scene/recall_plan.h"
#include "scene/scene.h"

namespace cue {

// A kScene step's scene, or why not: "scene sermon: line 3: ...".
std::variant<scene::Scene, std::string> SceneOfStep(const CueStep& step,
                                                    const std::filesystem::path& scenes);
// A kSetting step's: that setting alone.
scene::Scene SceneOfSetting(const CueStep& step);
// A kSetting step sets the format only when the format is its setting.
scene::RecallOptions RecallOptionsOf(const CueStep& step);

}  // namespace cue
