// Runs a host's session task (a scene's save or recall, later a cue list):
// starts it or says why not, naming what runs, and tells the host of its
// progress and of its end, done or failed, once. The hosts (the window menu,
// show control, vaz-ctl) only start tasks and show what they are told.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "switcher_session.h"

namespace session {

class TaskRunner {
  public:
    // Told from inside the task's turns, the task still alive.
    struct Reports {
        std::function<void()> progress = {};
        std::function<void()> done = {};
        std::function<void(const std::string& why)> failed = {};
    };

    explicit TaskRunner(SwitcherSession& session);
    // A task still running ends with its owner, and tells nothing more.
    ~TaskRunner();
    TaskRunner(const TaskRunner&) = delete;
    TaskRunner& operator=(const TaskRunner&) = delete;

    // Why no task may start now ("no switcher chosen", "a recall is
    // running"), or nothing.
    std::optional<std::string> WhyNot() const;
    // Starts the task in the session's turns; the reason, and nothing
    // started, when refused. asker names who asks for what it sends
    // ("scene:sermon"); empty leaves it to the task.
    std::optional<std::string> Start(std::unique_ptr<SessionTask> task, Reports reports,
                                     std::string asker = {});
    bool running() const;
    // Ends the running task where it is, telling nothing more.
    void Stop();
    // A host without an event loop (vaz-ctl) turns the session until its
    // task has ended, or until keep_going says no more.
    void RunToEnd(const std::function<bool()>& keep_going);

  private:
    class Running;

    SwitcherSession& session_;
    std::unique_ptr<Running> running_;
    // The one before: it may be telling its end when the next is started.
    std::unique_ptr<Running> previous_;
};

}  // namespace session
