// vaz-ctl serve's loop with a MIDI surface, on the fake network and the
// scripted ports: no MIDI without the option, a port that cannot be opened
// ends the run, and a pad hit while it runs reaches the switcher.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "bridge/bridge_runner.h"
#include "fake_switcher.h"
#include "link_harness.h"
#include "midi_fixture.h"

namespace {

using testing_support::FakeSwitcher;
using testing_support::kDeviceA;

class MidiRunnerTest : public testing::Test {
  protected:
    // The reference is bound to what Add returns, so the tests read the state of the switcher on
    // the fake network and not that of the temporary passed in.
    MidiRunnerTest()
        : switcher_(switchers_.Add(FakeSwitcher("SIM1", kDeviceA, sim::Identity{0x42, 0x01, 0x21},
                                                sim::DefaultSwitcherState()))) {
        harness_.SelectDevice(0, kDeviceA, 0x42, 0x01);
    }

    // Call this before Run, which hands options_ to the loop. Without it options_.midi stays
    // unset, and that alone is what keeps MIDI off, as the ports are passed in either case.
    void WithMidi() {
        options_.midi = bridge::MidiSetup{{testing_support::kPadsIn, testing_support::kPadsOut},
                                          testing_support::TestMap()};
    }

    // Runs until the fake clock reaches end_ms; at at_ms, once, act.
    bool Run(std::uint64_t at_ms, const std::function<void()>& act, std::uint64_t end_ms) {
        bool acted = false;
        // The loop's stop check doubles as the test's hook: act runs from inside the running loop,
        // while the ports are open. The clock may jump past at_ms between two checks, so the test
        // is for "at or after", and acted keeps it to one time.
        const auto stop = [&] {
            const std::uint64_t now = harness_.system.elapsed_ms();
            if (!acted && now >= at_ms) {
                acted = true;
                act();
            }
            return now >= end_ms;
        };
        return bridge::RunBridge(
            harness_.session, options_, stop,
            [this](std::string_view line) { log_.emplace_back(line); }, {}, &ports_);
    }

    bool Logged(const std::string& text) const {
        return std::any_of(log_.begin(), log_.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    }

    // Members are built in the order declared: switchers_ needs the harness's system, and
    // switcher_ needs switchers_. Moving them would use one before it exists.
    testing_support::SessionHarness harness_;
    testing_support::FakeSwitchers switchers_{harness_.system};
    FakeSwitcher& switcher_;
    midiport::FakePorts ports_{{{testing_support::kPadsIn}, {testing_support::kPadsOut}, {}}};
    bridge::BridgeOptions options_;
    std::vector<std::string> log_;
};

TEST_F(MidiRunnerTest, WithoutTheOptionNothingIsOpened) {
    // The 99 is no count the run would give, so the test also fails if the hook never ran.
    std::size_t open = 99;
    ASSERT_TRUE(Run(
        100, [&] { open = ports_.open_input_count() + ports_.open_output_count(); }, 300));
    EXPECT_EQ(open, 0u);
    EXPECT_FALSE(Logged("midi"));
}

TEST_F(MidiRunnerTest, TheSurfacesPortsAreOpenWhileItRuns) {
    WithMidi();
    // Zero is the wrong answer here, so a hook that never ran shows as a failure.
    std::size_t inputs = 0;
    std::size_t outputs = 0;
    ASSERT_TRUE(Run(
        100,
        [&] {
            inputs = ports_.open_input_count();
            outputs = ports_.open_output_count();
        },
        300));
    EXPECT_EQ(inputs, 1u);
    EXPECT_EQ(outputs, 1u);
    EXPECT_EQ(ports_.open_input_count() + ports_.open_output_count(), 0u) << "closed at the end";
}

TEST_F(MidiRunnerTest, APortThatCannotBeOpenedEndsTheRun) {
    WithMidi();
    // The scripted ports now fail to open with this text, which must reach the log behind the
    // words that say which port it was.
    ports_.refuse_open = "the device is gone";
    EXPECT_FALSE(Run(
        0, [] {}, 300));
    EXPECT_TRUE(Logged("the MIDI input cannot be opened: the device is gone"));
}

TEST_F(MidiRunnerTest, APadHitWhileItRunsReachesTheSwitcher) {
    WithMidi();
    ASSERT_TRUE(Run(
        100,
        [&] {
            // 0x90 is a note-on for channel 1, with note 36 at velocity 100; the test map binds
            // that note to PGM 3. It comes at 100 ms, which leaves the loop 500 ms of fake time to
            // carry it to the switcher.
            ports_.Deliver(testing_support::kPadsIn, std::vector<std::uint8_t>{0x90, 36, 100});
        },
        600));
    EXPECT_EQ(switcher_.state().pgmCh, 3);
    EXPECT_TRUE(Logged("midi Pads In: note 36 ch 1: sending PGM 3"));
}

}  // namespace
