#include "bridge_scenes.h"

#include "scene/scene_capture.h"
#include "scene/scene_folder.h"
#include "scene/scene_recall.h"

namespace bridge {

BridgeScenes::BridgeScenes(session::SwitcherSession& session, std::filesystem::path folder,
                           Done done, Failed failed, BridgeLog log)
    : session_(session),
      folder_(std::move(folder)),
      done_(std::move(done)),
      failed_(std::move(failed)),
      log_(std::move(log)) {}

BridgeScenes::~BridgeScenes() {
    if (task_) session_.StopTask(*task_);
}

bool BridgeScenes::CanStart(bool save, const std::string& name) {
    if (!session_.has_switcher()) {
        Refuse(save, name, "no switcher chosen");
        return false;
    }
    if (session_.task_running()) {
        Refuse(save, name, "another scene is being saved or recalled");
        return false;
    }
    return true;
}

void BridgeScenes::Refuse(bool save, const std::string& name, const std::string& why) {
    log_("scene " + name + ": " + why + (save ? ", not saved" : ", not recalled"));
    failed_(name, why);
}

void BridgeScenes::Start(std::unique_ptr<session::SessionTask> task) {
    task_ = std::move(task);
    session_.StartTask(*task_);
}

void BridgeScenes::Save(const std::string& name) {
    if (!CanStart(true, name)) return;
    const std::filesystem::path file = scene::ScenePath(folder_, name);
    Start(std::make_unique<scene::SceneCapture>(
        [this, name, file](const std::optional<scene::Scene>& captured) {
            if (!captured) {
                Refuse(true, name, "the switcher did not answer");
                return;
            }
            std::optional<std::string> failure = scene::MakeOwnFolder(folder_);
            if (!failure) failure = scene::SaveScene(file, *captured);
            if (failure) {
                Refuse(true, name, *failure);
                return;
            }
            const int held = static_cast<int>(captured->held.count());
            done_(true, name, held, held, {});
        }));
}

void BridgeScenes::Recall(const std::string& name) {
    if (!CanStart(false, name)) return;
    auto loaded = scene::LoadScene(scene::ScenePath(folder_, name));
    if (const auto* error = std::get_if<scene::SceneError>(&loaded)) {
        Refuse(false, name, scene::Describe(*error));
        return;
    }
    // Show control names no format: it blanks every output while it changes.
    auto recall = std::make_unique<scene::SceneRecall>(std::get<scene::Scene>(std::move(loaded)),
                                                       scene::RecallOptions{false, false});
    recall->SetOnEnd([this, name](const scene::SceneRecall& ended) {
        if (!ended.outcome().failure.empty()) {
            Refuse(false, name, ended.outcome().failure);
            return;
        }
        std::vector<std::string> keys;
        for (const scene::SceneSetting* setting : ended.outcome().not_confirmed) {
            keys.emplace_back(setting->key);
        }
        done_(false, name, ended.outcome().set, ended.outcome().total, keys);
    });
    Start(std::move(recall));
}

}  // namespace bridge
