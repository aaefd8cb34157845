/*
 * Turns a cue step into what a recall takes, a scene and its options. A failed load comes back as
 * text the caller can show, with the scene's name in front.
 */
#include "cue_step_scene.h"

#include "scene/scene_file.h"
#include "scene/scene_folder.h"

namespace cue {

std::variant<scene::Scene, std::string> SceneOfStep(const CueStep& step,
                                                    const std::filesystem::path& scenes) {
    const std::string refused = "scene " + step.scene + ": ";
    // Checked before the name is joined to the folder, so a name that is not plain never becomes a
    // path.
    if (!scene::IsPlainSceneName(step.scene)) return refused + "not a plain name";
    auto loaded = scene::LoadScene(scene::ScenePath(scenes, step.scene));
    if (const auto* error = std::get_if<scene::SceneError>(&loaded)) {
        return refused + scene::Describe(*error);
    }
    return std::get<scene::Scene>(std::move(loaded));
}

scene::Scene SceneOfSetting(const CueStep& step) {
    scene::Scene one;
    scene::SetValue(*step.setting, one.values, step.value);
    // held marks the one setting this scene carries; the other values stay as default-built.
    one.held.set(scene::IndexOf(*step.setting));
    return one;
}

scene::RecallOptions RecallOptionsOf(const CueStep& step) {
    if (step.kind == CueStep::Kind::kSetting) {
        // keep_air is off here, so only the setting's group decides the options.
        return {false, step.setting->group == scene::SettingGroup::kFormat};
    }
    return {step.keep_air, step.with_format};
}

}  // namespace cue
