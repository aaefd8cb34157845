// Show control's scenes: saved and recalled by name in the program's scenes
// folder, each as a task in the session's turns, so that nothing waits on
// the switcher inside the bridge's own calls. One at a time.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bounded_log.h"
#include "session/switcher_session.h"
#include "session/task_runner.h"

namespace bridge {

class BridgeScenes {
  public:
    // What became of a save or recall: settings set (or saved) of all, and
    // the keys of those a recall could not confirm.
    using Done = std::function<void(bool saved, const std::string& name, int set, int total,
                                    const std::vector<std::string>& not_confirmed)>;
    // A save or recall that did not happen, or ended before it was done, and why.
    using Failed = std::function<void(const std::string& name, const std::string& reason)>;

    // folder is the program's own scenes folder: made when a save needs it.
    BridgeScenes(session::SwitcherSession& session, std::filesystem::path folder, Done done,
                 Failed failed, BridgeLog log);
    BridgeScenes(const BridgeScenes&) = delete;
    BridgeScenes& operator=(const BridgeScenes&) = delete;

    // name is a plain scene name.
    void Save(const std::string& name);
    void Recall(const std::string& name);

  private:
    // False, told and reported as failed, when no task may start.
    bool CanStart(bool save, const std::string& name);
    void Refuse(bool save, const std::string& name, const std::string& why);
    void Start(bool save, const std::string& name, std::unique_ptr<session::SessionTask> task,
               session::TaskRunner::Reports reports);

    std::filesystem::path folder_;
    Done done_;
    Failed failed_;
    BridgeLog log_;
    session::TaskRunner runner_;
};

}  // namespace bridge
