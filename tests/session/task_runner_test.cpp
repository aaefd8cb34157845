// The runner of session tasks: one at a time, whoever starts it, the refusal
// naming what runs; progress, done and failed told once each; and a task
// whose owner goes away turns no more and tells nothing.
#include "session/task_runner.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fake_switcher.h"
#include "link_harness.h"

namespace {

using testing_support::kDeviceA;

// Ends after its turns, failed when given a reason; progress after the first.
class ScriptedTask final : public session::SessionTask {
  public:
    ScriptedTask(int turns, std::optional<std::string> failure, int& turned)
        : turns_(turns), failure_(std::move(failure)), turned_(turned) {}

    std::string_view what() const override { return "a scripted task"; }
    bool Turn(session::SwitcherSession&) override {
        ++turned_;
        // Counts down before it compares, so a task made with 3 turns answers true, true, false
        // and is turned three times. A count of 1 ends on its first turn.
        return --turns_ > 0;
    }
    std::optional<std::string> failure() const override {
        // Until the count reaches zero there is no failure to tell, even when a reason was given
        // at the start.
        if (turns_ > 0) return std::nullopt;
        return failure_;
    }
    // The exchange hands back the old flag and leaves it set, so the first call answers true and
    // later ones false.
    bool TakeProgress() override { return std::exchange(progressed_, true) == false; }

  private:
    int turns_;
    std::optional<std::string> failure_;
    // Lives outside the task, because the runner takes the task over and the test still reads the
    // count after it has gone.
    int& turned_;
    bool progressed_ = false;
};

class TaskRunnerTest : public testing::Test {
  protected:
    TaskRunnerTest() {
        // Starting a task needs a chosen switcher, so each test begins with one found and chosen.
        switchers.Add(testing_support::FakeSwitcher("6284", kDeviceA, {0x42, 7, 0}));
        EXPECT_EQ(session.Search().found, 1u);
        session.Choose(0);
    }
    std::unique_ptr<ScriptedTask> Task(int turns, std::optional<std::string> failure = {}) {
        // Tasks made here share one counter: two tasks of one turn each leave it at 2.
        return std::make_unique<ScriptedTask>(turns, std::move(failure), turned);
    }
    // Everything told, in order.
    session::TaskRunner::Reports Told() {
        return {.progress = [this] { told.push_back("progress"); },
                .done = [this] { told.push_back("done"); },
                .failed = [this](const std::string& why) { told.push_back("failed: " + why); }};
    }
    void RunTurns(int turns) {
        for (int i = 0; i < turns; ++i) session.RunDue();
    }

    // The order matters: the switchers and the session are built from the network and windows,
    // which must come first and are destroyed last.
    net::FakeSystem network;
    testing_support::FakeSwitchers switchers{network};
    testing_support::RecordingWindows windows;
    session::SwitcherSession session{network, windows};
    int turned = 0;
    std::vector<std::string> told;
};

TEST_F(TaskRunnerTest, OneRunsAtATimeWhoeverStartsItAndTheRefusalNamesWhatRuns) {
    session::TaskRunner menu(session);
    session::TaskRunner show_control(session);
    ASSERT_EQ(menu.Start(Task(3), Told()), std::nullopt);
    // A counter of its own, so a turn of a refused task can't be mistaken for one of the running
    // task's.
    int second_turned = 0;
    for (session::TaskRunner* runner : {&menu, &show_control}) {
        EXPECT_EQ(runner->WhyNot(), "a scripted task is running");
        EXPECT_EQ(runner->Start(std::make_unique<ScriptedTask>(1, std::nullopt, second_turned), {}),
                  "a scripted task is running");
    }
    // More turns than the task asks for, so one turned past its end would show as a count above 3.
    RunTurns(10);
    EXPECT_EQ(turned, 3);
    EXPECT_EQ(second_turned, 0) << "a refused task never runs";
    EXPECT_EQ(told, (std::vector<std::string>{"progress", "done"}));
    EXPECT_EQ(show_control.WhyNot(), std::nullopt) << "free once it has ended";
}

TEST_F(TaskRunnerTest, DoneOrFailedIsToldOnceAsTheTaskEnds) {
    struct Case {
        std::optional<std::string> failure;
        std::vector<std::string> told;
    };
    for (const Case& one : {Case{std::nullopt, {"progress", "done"}},
                            Case{"the switcher did not answer",
                                 {"progress", "failed: the switcher did not answer"}}}) {
        // Both cases share the fixture, so the first one's reports must go before the second is
        // compared.
        told.clear();
        session::TaskRunner runner(session);
        ASSERT_EQ(runner.Start(Task(2, one.failure), Told()), std::nullopt);
        EXPECT_TRUE(runner.running());
        RunTurns(10);
        EXPECT_FALSE(runner.running());
        EXPECT_FALSE(session.task_running());
        EXPECT_EQ(told, one.told);
    }
}

TEST_F(TaskRunnerTest, ATaskWhoseOwnerGoesAwayTurnsNoMoreAndTellsNothing) {
    {
        session::TaskRunner runner(session);
        ASSERT_EQ(runner.Start(Task(5), Told()), std::nullopt);
        // Two of five turns, then the scope ends and destroys the runner with its task unfinished.
        RunTurns(2);
    }
    EXPECT_FALSE(session.task_running());
    RunTurns(10);
    EXPECT_EQ(turned, 2);
    EXPECT_EQ(told, std::vector<std::string>{"progress"});
}

TEST_F(TaskRunnerTest, TheEndOfOneMayStartTheNext) {
    session::TaskRunner runner(session);
    // Starts as a text, so finding it empty at the end proves that done was called and the second
    // start accepted.
    std::optional<std::string> refused = "not asked";
    // Done starts the next task on the same runner, which must count as free by then. This first
    // task has no progress report, so the one progress told below is the second task's.
    ASSERT_EQ(runner.Start(Task(1), {.done = [&] { refused = runner.Start(Task(1), Told()); }}),
              std::nullopt);
    RunTurns(10);
    EXPECT_EQ(refused, std::nullopt) << "a cue's next step starts from the last one's end";
    EXPECT_EQ(turned, 2);
    EXPECT_EQ(told, (std::vector<std::string>{"progress", "done"}));
}

TEST_F(TaskRunnerTest, NothingStartsWithoutASwitcher) {
    // Undoes the choice made in the fixture's constructor.
    session.Choose(-1);
    session::TaskRunner runner(session);
    EXPECT_EQ(runner.Start(Task(1), Told()), "no switcher chosen");
    RunTurns(3);
    EXPECT_EQ(turned, 0);
}

}  // namespace
