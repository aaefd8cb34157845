// A switcher on the fake network, its session and the session's
// show-control intake with its cue show, the cue lists in a folder of the
// test's own; for the tests of the cue words through the intake and its
// transports.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bridge/session_intake.h"
#include "fake_switcher.h"
#include "link/frame.h"
#include "link_harness.h"

namespace testing_support {

// Two cues of one step each, neither following: GO starts each.
inline constexpr char kTwoCues[] = R"({"version": 1, "name": "Sunday service", "cues": [
  {"name": "Welcome", "steps": [{"pvw": "3"}]},
  {"name": "Finale", "steps": [{"pvw": "4"}]}
]})";

class CueSession {
  public:
    explicit CueSession(bool chosen = true)
        : switcher_(switchers_.Add(FakeSwitcher("SIM1", kDeviceA, sim::Identity{0x42, 0x01, 0x21},
                                                sim::DefaultSwitcherState()))) {
        if (chosen) harness_.SelectDevice(0, kDeviceA, 0x42, 0x01);
        std::filesystem::create_directories(folder_);
    }
    ~CueSession() { std::filesystem::remove_all(data_); }
    CueSession(const CueSession&) = delete;
    CueSession& operator=(const CueSession&) = delete;

    void WriteList(const std::string& name, const std::string& text) const {
        std::ofstream(folder_ / (name + ".json"), std::ios::binary) << text;
    }

    const cue::ShowState& show() const { return intake_.cues().state(); }

    // The session's turns, the fake clock moving 10 ms a turn, until done()
    // or turn 5000 (a bound for what was lost, not a measure of speed).
    bool RunUntil(const std::function<bool()>& done) {
        for (int turn = 0; turn < 5000; ++turn) {
            if (done()) return true;
            while (harness_.session.RunDue()) {
            }
            harness_.system.AdvanceMs(10);
        }
        return done();
    }

    bool Logged(const std::string& fragment) const {
        return std::any_of(log_.begin(), log_.end(), [&](const std::string& line) {
            return line.find(fragment) != std::string::npos;
        });
    }

    // The frames to the switcher with this code since the mark.
    int FramesWithCode(std::uint8_t code, std::size_t mark = 0) const {
        int frames = 0;
        const auto& sent = harness_.system.sent();
        for (std::size_t i = mark; i < sent.size(); ++i) {
            frames += sent[i].to == kDeviceA && sent[i].bytes.size() > devlink::kCodeOffset &&
                      sent[i].bytes[devlink::kCodeOffset] == code;
        }
        return frames;
    }

    std::filesystem::path data_ = std::filesystem::temp_directory_path() /
                                  ("vaz-cue-bridge-" + std::to_string(std::random_device{}()));
    std::filesystem::path folder_ = data_ / "cues";
    SessionHarness harness_;
    FakeSwitchers switchers_{harness_.system};
    FakeSwitcher& switcher_;
    std::vector<std::string> log_;
    bridge::SessionIntake intake_{
        harness_.session, [this](std::string_view line) { log_.emplace_back(line); }, folder_};
};

}  // namespace testing_support
