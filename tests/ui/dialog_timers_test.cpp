// Window timers by id, driven tick by tick (no waiting on the clock).
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "dialog.h"
#include "resource.h"

namespace {

// Each scenario is a list of steps played against a fresh dialog, and the ids that reach OnTimer
// are gathered in ticks and compared in order. Ticks are handed in by calling DeliverTimerTick, so
// the periods given to SetTimer never have to elapse. The second test asks the dialog directly
// whether a timer runs and with what period, which the tick lists cannot show.
class TimerDialog : public CDialog {
  public:
    TimerDialog() : CDialog(IDD_SWITCHER_PANEL) {}
    std::vector<int> ticks;

  protected:
    void OnTimer(int id) override { ticks.push_back(id); }
};

struct Step {
    enum Kind { Set, Kill, Tick, Destroy } kind;
    int id;
    // Steps other than Set leave this at 0, since the loop passes it to SetTimer alone.
    int ms = 0;
};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
    std::vector<int> expectedTicks;
};

TEST(DialogTimers, DeliverTicksByIdOnlyWhileRunning) {
    const Scenario scenarios[] = {
        {"each id reaches OnTimer with its own id",
         {{Step::Set, 1, 5}, {Step::Set, 3, 5}, {Step::Tick, 3}, {Step::Tick, 1}, {Step::Tick, 3}},
         {3, 1, 3}},
        {"a killed timer delivers nothing",
         {{Step::Set, 2, 500}, {Step::Kill, 2}, {Step::Tick, 2}},
         {}},
        {"a timer never set delivers nothing", {{Step::Tick, 1}}, {}},
        {"setting a running timer again keeps one timer",
         {{Step::Set, 1, 500}, {Step::Set, 1, 5}, {Step::Tick, 1}},
         {1}},
        {"a killed timer can be started again",
         {{Step::Set, 2, 500}, {Step::Kill, 2}, {Step::Set, 2, 500}, {Step::Tick, 2}},
         {2}},
        {"killing one leaves the others",
         {{Step::Set, 1, 5},
          {Step::Set, 2, 500},
          {Step::Kill, 1},
          {Step::Tick, 1},
          {Step::Tick, 2}},
         {2}},
        {"timers end with the window",
         {{Step::Set, 1, 5},
          {Step::Set, 3, 5},
          {Step::Destroy, 0},
          {Step::Tick, 1},
          {Step::Tick, 3}},
         {}},
    };
    for (const Scenario& s : scenarios) {
        // A new dialog for each scenario keeps running timers and recorded ticks from leaking into
        // the next one.
        TimerDialog dialog;
        ASSERT_TRUE(dialog.Create(nullptr));
        for (const Step& step : s.steps) {
            switch (step.kind) {
                case Step::Set:
                    dialog.SetTimer(step.id, step.ms);
                    break;
                case Step::Kill:
                    dialog.KillTimer(step.id);
                    break;
                case Step::Tick:
                    dialog.DeliverTimerTick(step.id);
                    break;
                case Step::Destroy:
                    // Only the window goes here; the dialog object lives on, so the later Tick
                    // steps still have something to call and ticks can still be read.
                    dialog.DestroyWindow();
                    break;
            }
        }
        EXPECT_EQ(dialog.ticks, s.expectedTicks) << s.name;
    }
}

TEST(DialogTimers, SettingARunningTimerRestartsItWithTheNewPeriod) {
    TimerDialog dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    dialog.SetTimer(2, 500);
    // There is no KillTimer in between: the second call has to replace the period of 500 with 5
    // under the same id.
    dialog.SetTimer(2, 5);
    EXPECT_TRUE(dialog.IsTimerRunning(2));
    EXPECT_EQ(dialog.TimerPeriod(2), 5);
    dialog.KillTimer(2);
    EXPECT_FALSE(dialog.IsTimerRunning(2));
}

}  // namespace
