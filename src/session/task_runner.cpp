/*
 * Runs one task at a time in the session's turns and tells its host how it went. Start wraps the
 * task in a Running and hands that to the session; the wrapper passes each turn on and, after the
 * last one, leaves the session before it calls a report. An ended wrapper stays owned here until
 * later starts replace it.
 */
#include "task_runner.h"

namespace session {

// The session's task: the host's, with the reports after each turn.
class TaskRunner::Running final : public SessionTask {
  public:
    Running(std::unique_ptr<SessionTask> task, Reports reports, std::string asker)
        : task_(std::move(task)), reports_(std::move(reports)), asker_(std::move(asker)) {}

    std::string_view what() const override { return task_->what(); }
    std::optional<std::string> failure() const override { return task_->failure(); }
    std::optional<std::uint32_t> MsUntilTurn() const override { return task_->MsUntilTurn(); }
    std::string asker() const override { return asker_.empty() ? task_->asker() : asker_; }
    bool ended() const { return ended_; }
    void End() { ended_ = true; }

    bool Turn(SwitcherSession& session) override {
        if (ended_) return false;
        const bool more = task_->Turn(session);
        // TakeProgress is asked first, so progress is used up even with no handler set; on the
        // last turn it is told before the end.
        if (task_->TakeProgress() && reports_.progress) reports_.progress();
        if (more) return true;
        ended_ = true;
        // Free before the end is told: a report may start the next task.
        session.StopTask(*this);
        // Without a failed handler a failure goes untold; done is not called in its place.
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
    std::string asker_;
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

std::optional<std::string> TaskRunner::Start(std::unique_ptr<SessionTask> task, Reports reports,
                                             std::string asker) {
    if (std::optional<std::string> why = WhyNot()) return why;
    // When a done or failed report calls Start, the old wrapper's Turn is still on the stack;
    // destroying it here would free the reports_ being run.
    previous_ = std::move(running_);
    running_ = std::make_unique<Running>(std::move(task), std::move(reports), std::move(asker));
    session_.StartTask(*running_);
    return std::nullopt;
}

void TaskRunner::Stop() {
    if (!running_) return;
    session_.StopTask(*running_);
    running_->End();
}

bool TaskRunner::running() const {
    // An ended wrapper stays in running_, so the pointer alone proves nothing.
    return running_ && !running_->ended() && session_.task() == running_.get();
}

void TaskRunner::RunToEnd(const std::function<bool()>& keep_going) {
    while (running() && keep_going()) session_.RunDue();
}

}  // namespace session
