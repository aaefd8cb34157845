#include "session_intake.h"

#include <utility>

#include "scene/scene_folder.h"

namespace bridge {

SessionIntake::SessionIntake(session::SwitcherSession& session, BridgeLog log)
    : session_(session),
      intake_(session.system(), *this, log),
      scenes_(
          session, scene::ScenesFolder(),
          [this](bool saved, const std::string& name, int set, int total,
                 const std::vector<std::string>& not_confirmed) {
              if (scene_done_) scene_done_(saved, name, set, total, not_confirmed);
          },
          [this](const std::string& name, const std::string& reason) {
              if (scene_failed_) scene_failed_(name, reason);
          },
          BoundedLog(std::move(log))) {
    session_.AddObserver(*this);
}

SessionIntake::~SessionIntake() {
    session_.RemoveObserver(*this);
}

void SessionIntake::TellScenes(BridgeScenes::Done done, BridgeScenes::Failed failed) {
    scene_done_ = std::move(done);
    scene_failed_ = std::move(failed);
}

bool SessionIntake::Submit(const devlink::OperatorRequest& request, const std::string& asker) {
    return session_.SubmitBridgeRequest(request, asker) != session::ExchangeQueue::Added::kDropped;
}

bool SessionIntake::AskRead() {
    return session_.AskSync() == session::SwitcherSession::ReadAsk::kJoined;
}

void SessionIntake::Scene(bool save, const std::string& name) {
    if (save) {
        scenes_.Save(name);
    } else {
        scenes_.Recall(name);
    }
}

}  // namespace bridge
