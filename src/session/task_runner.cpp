#include "task_runner.h"

namespace session {

// The session's task: the host's, with the reports after each turn.
class TaskRunner::Running final : public SessionTask {
  public:
    Running(std::unique_ptr<SessionTask> task, Reports reports)
        : task_(std::move(task)), reports_(std::move(reports)) {}

    std::string_view what() const override { return task_->what(); }
    std::optional<std::string> failure() const override { return task_->failure(); }
    bool ended() const { return ended_; }

    bool Turn(SwitcherSession& session) override {
        if (ended_) return false;
        const bool more = task_->Turn(session);
        if (task_->TakeProgress() && reports_.progress) reports_.progress();
        if (more) return true;
        ended_ = true;
        // Free before the end is told: a report may start the next task.
        session.StopTask(*this);
        if (const std::optional<std::string> why = task_->failure()) {
            if (reports_.failed) reports_.failed(*why);
        } else if (reports_.done) {
            reports_.done();
        }
        return false;
    }

  private:
    std::unique_ptr<SessionTask> task_;
    Reports reports_;
    bool ended_ = false;
};

TaskRunner::TaskRunner(SwitcherSession& session) : session_(session) {}

TaskRunner::~TaskRunner() {
    if (running_) session_.StopTask(*running_);
}

std::optional<std::string> TaskRunner::WhyNot() const {
    if (!session_.has_switcher()) return "no switcher chosen";
    if (const SessionTask* task = session_.task()) return std::string(task->what()) + " is running";
    return std::nullopt;
}

std::optional<std::string> TaskRunner::Start(std::unique_ptr<SessionTask> task, Reports reports) {
    if (std::optional<std::string> why = WhyNot()) return why;
    previous_ = std::move(running_);
    running_ = std::make_unique<Running>(std::move(task), std::move(reports));
    session_.StartTask(*running_);
    return std::nullopt;
}

bool TaskRunner::running() const {
    return running_ && !running_->ended() && session_.task() == running_.get();
}

void TaskRunner::RunToEnd(const std::function<bool()>& keep_going) {
    while (running() && keep_going()) session_.RunDue();
}

}  // namespace session
