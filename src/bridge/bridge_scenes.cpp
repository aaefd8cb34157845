/*
 * Saves and recalls scenes as tasks on one runner, and reports how each ended through the done or
 * failed callback. A recall loads its file first and then starts the task; a save starts the task
 * first and writes the file only once the capture is done. Each refusal, before or during a task,
 * goes through Refuse, so it is both logged and reported. The report lambdas keep this and a
 * reference into the task, so both must still exist when the runner calls them.
 */
#include "bridge_scenes.h"

#include "scene/scene_capture.h"
#include "scene/scene_folder.h"
#include "scene/scene_recall.h"

namespace bridge {

BridgeScenes::BridgeScenes(session::SwitcherSession& session, std::filesystem::path folder,
                           Done done, Failed failed, BridgeLog log)
    : folder_(std::move(folder)),
      done_(std::move(done)),
      failed_(std::move(failed)),
      log_(std::move(log)),
      runner_(session) {}

bool BridgeScenes::CanStart(bool save, const std::string& name) {
    if (const std::optional<std::string> why = runner_.WhyNot()) {
        Refuse(save, name, *why);
        return false;
    }
    return true;
}

void BridgeScenes::Refuse(bool save, const std::string& name, const std::string& why) {
    log_("scene " + name + ": " + why + (save ? ", not saved" : ", not recalled"));
    failed_(name, why);
}

void BridgeScenes::Start(bool save, const std::string& name,
                         std::unique_ptr<session::SessionTask> task,
                         session::TaskRunner::Reports reports) {
    // The runner can still refuse here. Save relies on this answer alone, as it makes no earlier
    // check.
    if (const std::optional<std::string> why =
            runner_.Start(std::move(task), std::move(reports), "scene:" + name)) {
        Refuse(save, name, *why);
    }
}

void BridgeScenes::Save(const std::string& name) {
    const std::filesystem::path file = scene::ScenePath(folder_, name);
    auto capture = std::make_unique<scene::SceneCapture>();
    // Taken before the pointer is moved away: the move hands over ownership but leaves the object
    // at its address, so the lambda can read the result from it.
    const scene::SceneCapture& ended = *capture;
    Start(true, name, std::move(capture),
          {.done =
               [this, name, file, &ended] {
                   // The file is written only if the folder could be had, and a failure of either
                   // step is reported as a scene not saved.
                   std::optional<std::string> failure = scene::MakeOwnFolder(folder_);
                   if (!failure) failure = scene::SaveScene(file, *ended.captured());
                   if (failure) {
                       Refuse(true, name, *failure);
                       return;
                   }
                   // A save has no partial result, so the count of held settings serves as both
                   // set and total: 12 held are reported as 12 of 12.
                   const int held = static_cast<int>(ended.captured()->held.count());
                   done_(true, name, held, held, {});
               },
           .failed = [this, name](const std::string& why) { Refuse(true, name, why); }});
}

void BridgeScenes::Recall(const std::string& name) {
    // Asked before the file is read, so that a busy runner is told as the reason rather than a
    // fault in the file.
    if (!CanStart(false, name)) return;
    auto loaded = scene::LoadScene(scene::ScenePath(folder_, name));
    if (const auto* error = std::get_if<scene::SceneError>(&loaded)) {
        Refuse(false, name, scene::Describe(*error));
        return;
    }
    // Show control names no format: it blanks every output while it changes.
    auto recall = std::make_unique<scene::SceneRecall>(std::get<scene::Scene>(std::move(loaded)),
                                                       scene::RecallOptions{false, false});
    const scene::SceneRecall& ended = *recall;
    Start(false, name, std::move(recall),
          {.done =
               [this, name, &ended] {
                   std::vector<std::string> keys;
                   for (const scene::SceneSetting* setting : ended.outcome().not_confirmed) {
                       keys.emplace_back(setting->key);
                   }
                   done_(false, name, ended.outcome().set, ended.outcome().total, keys);
               },
           .failed = [this, name](const std::string& why) { Refuse(false, name, why); }});
}

}  // namespace bridge
