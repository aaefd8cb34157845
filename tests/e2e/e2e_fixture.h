// One scenario: the program started fresh on the scenario's X server inside
// the lab, driven by real input, and what it did read back from the
// simulator's log, its own trace lines and the screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lab_environment.h"
#include "link/switcher_state.h"
#include "panel_layout.h"
#include "program_process.h"
#include "screen_lamps.h"
#include "sim_frames.h"
#include "sim_log_reader.h"
#include "trace_file.h"
#include "x_input.h"

namespace e2e {

struct LampCheck {
    layout::Control key;
    Lamp lamp;
};

class E2eTest : public testing::Test {
  protected:
    E2eTest();

    void SetUp() override;
    void TearDown() override;
    // What the program is started with besides its name.
    virtual std::vector<std::string> ProgramArguments() const { return {}; }
    // A line for the simulator's front panel, as a person at the switcher.
    bool FrontPanel(const std::string& command) const;

    const std::string& Name(std::size_t device) const { return lab::Lab().device_names.at(device); }
    const std::string& Ip(std::size_t device) const { return lab::Lab().device_ips.at(device); }
    // The device's state as the simulator holds it now.
    devlink::SwitcherAllData SimState(std::size_t device) const;

    // SCANNING; waits until the search has ended and the panel of the first
    // device found shows that device's state.
    void SearchAndOpenFirstPanel();

    // Frames of this command the simulator received since the scenario began.
    std::vector<ReceivedFrame> Received(std::uint8_t code) const;
    bool WaitForReceived(std::uint8_t code, std::size_t count) const;
    // F2 sends a frame that changes nothing on the switcher: once the
    // simulator has it, every frame the program sent before it has arrived.
    void Settle();

    // Waits until the program has written the text `count` times.
    bool WaitForTrace(std::string_view text, std::size_t count = 1) const;

    // Waits until every key shows its lamp, then checks each on the last
    // screenshot.
    void ExpectLamps(const std::vector<LampCheck>& checks);
    // The lamps the panel shows for a switcher state (FTB only when off,
    // since it blinks when on).
    void ExpectLampsOf(const devlink::SwitcherAllData& state);
    // The lamp of one key on a fresh screenshot.
    Lamp LampNow(const layout::Control& key) const;

    // The program's top-level window of this title, while it is on the screen.
    std::optional<XWindow> ProgramWindow(const std::string& title) const;

    // Opens a list with a click on its arrow and, once it has dropped
    // down, clicks entry `index` of its `count` entries.
    void ChooseInList(const layout::Control& list, int index, int count);

    // Its own folder for the program's output, removed at the end.
    const std::string work_dir_;
    const TraceFile trace_;
    const lab::SimLogReader sim_log_;

  private:
    ProgramProcess program_;
    std::size_t frames_before_ = 0;
};

}  // namespace e2e
