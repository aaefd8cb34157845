/*
 * Carries show control's requests to one switcher session. Commands and reads go to the session's
 * queue, scenes to the scene worker and cue words to the cue show, whose steps come back through
 * the same intake. What the session and the cue show announce is passed on to the intake, the log
 * and the listeners.
 */
#include "session_intake.h"

#include <utility>

#include "cue_commands.h"
#include "link/terminal_text.h"
#include "scene/scene_folder.h"

namespace bridge {

SessionIntake::SessionIntake(session::SwitcherSession& session, BridgeLog log,
                             std::filesystem::path cues)
    : session_(session),
      intake_(session.system(), *this, log),
      scenes_(
          session, scene::ScenesFolder(),
          [this](bool saved, const std::string& name, int set, int total,
                 const std::vector<std::string>& not_confirmed) {
              // Looked up when a scene ends, so a callback set or cleared after construction
              // through TellScenes counts.
              if (scene_done_) scene_done_(saved, name, set, total, not_confirmed);
          },
          [this](const std::string& name, const std::string& reason) {
              if (scene_failed_) scene_failed_(name, reason);
          },
          BoundedLog(log)),
      cue_log_(BoundedLog(std::move(log))),
      cue_folder_(std::move(cues)),
      cue_steps_(intake_),
      cues_(session, cue_steps_,
            {.changed = [this] { cue_listeners_.TellChanged(); },
             .told = [this](const std::string& line) { TellCueLine(line); }}) {
    session_.AddObserver(*this);
}

SessionIntake::~SessionIntake() {
    session_.RemoveObserver(*this);
}

// Replaces both callbacks, so there is one listener at a time; empty ones end the telling.
void SessionIntake::TellScenes(BridgeScenes::Done done, BridgeScenes::Failed failed) {
    scene_done_ = std::move(done);
    scene_failed_ = std::move(failed);
}

bool SessionIntake::Submit(const devlink::OperatorRequest& request, const std::string& asker) {
    // Any result but a drop counts as accepted.
    return session_.SubmitBridgeRequest(request, asker) != session::ExchangeQueue::Added::kDropped;
}

bool SessionIntake::AskRead() {
    // True only when the ask was joined; every other result gives false, so this is not a plain
    // success flag.
    return session_.AskSync() == session::SwitcherSession::ReadAsk::kJoined;
}

CueAnswer SessionIntake::Cue(CueWord word, const std::string& list) {
    return CarryCueWord(cues_, session_.has_switcher(), word, list, cue_folder_);
}

void SessionIntake::TellCueLine(const std::string& line) {
    // The file's names are in it as the file gives them.
    cue_log_(devlink::TerminalSafe(line));
    // Listeners get the line as it is; only the log's copy is made terminal-safe.
    cue_listeners_.TellTold(line);
}

void SessionIntake::Scene(bool save, const std::string& name) {
    if (save) {
        scenes_.Save(name);
    } else {
        scenes_.Recall(name);
    }
}

}  // namespace bridge
