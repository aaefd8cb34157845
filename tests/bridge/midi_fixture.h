// One PC running show control with a MIDI control surface on the fake
// network: a real session and intake, the fake switcher, and the scripted
// MIDI ports, "Pads" in and out.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "bridge/midi_bridge.h"
#include "bridge/session_intake.h"
#include "fake_switcher.h"
#include "link/command_catalogue.h"
#include "link/frame.h"
#include "link_harness.h"
#include "midi/midi_map_file.h"
#include "midiport/fake_ports.h"

namespace testing_support {

inline constexpr const char* kPadsIn = "Pads In";
inline constexpr const char* kPadsOut = "Pads Out";

// A small surface: pads for PGM 3, PVW 4, the FTB key and black wanted, a
// lamp of its own for PGM 1, and a fader for volume 1.
inline constexpr const char* kTestMap = R"json({"version": 1, "name": "Test pads",
 "bindings": [
  {"note": 36, "channel": 1, "pgm": "3", "lamp": "pgm 3"},
  {"note": 37, "channel": 1, "pvw": "4", "lamp": "pvw 4"},
  {"note": 38, "channel": 1, "ftb": true, "lamp": "ftb", "on": 127, "blink": 2},
  {"note": 39, "channel": 1, "ftb": "on"},
  {"note": 40, "channel": 1, "lamp": "pgm 1"},
  {"cc": 7, "channel": 1, "volume": [1, "value"], "lamp": "volume 1"}
 ]})json";

inline midi::MidiMap TestMap() {
    auto read = midi::ReadMidiMap(kTestMap);
    if (const auto* error = std::get_if<midi::MapError>(&read)) {
        ADD_FAILURE() << midi::Describe(*error);
        return {};
    }
    return std::get<midi::MidiMap>(std::move(read));
}

class MidiPc {
  public:
    MidiPc()
        : switcher_(switchers_.Add(FakeSwitcher("SIM1", kDeviceA, sim::Identity{0x42, 0x01, 0x21},
                                                sim::DefaultSwitcherState()))) {
        harness_.SelectDevice(0, kDeviceA, 0x42, 0x01);
        midi_ = std::make_unique<bridge::MidiBridge>(
            intake_, TestMap(), ports_, bridge::MidiPortNames{kPadsIn, kPadsOut},
            [this](std::string_view line) { log_.emplace_back(line); });
        EXPECT_TRUE(midi_->Open());
        EXPECT_EQ(harness_.session.Read(), devlink::StateRead::kTaken);
        RunSession();
        harness_.system.AdvanceMs(session::kMinReadIntervalMs);
    }

    FakeSwitcher& switcher() { return switcher_; }
    session::SwitcherSession& session() { return harness_.session; }
    net::FakeSystem& system() { return harness_.system; }
    midiport::FakePorts& ports() { return ports_; }
    bridge::MidiBridge& midi() { return *midi_; }
    const std::vector<std::string>& log() const { return log_; }

    // The surface sends; the host's loop takes it and runs the session.
    void Surface(std::vector<std::uint8_t> bytes, bool run = true) {
        ports_.Deliver(kPadsIn, bytes);
        midi_->CarryWaiting();
        if (run) RunSession();
    }

    // The switcher's own front panel changes it, unseen until a read.
    template <typename Change>
    void FrontPanel(Change change) {
        devlink::SwitcherAllData state = switcher_.state();
        change(state);
        switcher_.SetState(state);
    }

    void Read() {
        EXPECT_EQ(harness_.session.Read(), devlink::StateRead::kTaken);
        RunSession();
    }

    void RunSession() {
        while (harness_.session.RunDue()) {
        }
    }

    struct Mark {
        std::size_t frames, lamps, log;
    };
    Mark Now() const { return {harness_.system.sent().size(), ports_.sent().size(), log_.size()}; }

    // The codes of the frames to the switcher since the mark, reads left out.
    std::vector<std::uint8_t> CodesSince(const Mark& mark) const {
        std::vector<std::uint8_t> codes;
        const auto& sent = harness_.system.sent();
        for (std::size_t i = mark.frames; i < sent.size(); ++i) {
            if (sent[i].to != kDeviceA || sent[i].bytes.size() <= devlink::kCodeOffset) continue;
            const std::uint8_t code = sent[i].bytes[devlink::kCodeOffset];
            if (code != devlink::CMD_READ_STATE) codes.push_back(code);
        }
        return codes;
    }

    // The lamp messages since the mark, as (number, value), all to Pads Out.
    std::vector<std::pair<int, int>> LampsSince(const Mark& mark) const {
        std::vector<std::pair<int, int>> lamps;
        const auto& sent = ports_.sent();
        for (std::size_t i = mark.lamps; i < sent.size(); ++i) {
            EXPECT_EQ(sent[i].port, kPadsOut);
            const auto message = midi::DecodeMidi(sent[i].bytes);
            EXPECT_TRUE(message.has_value());
            if (message) lamps.emplace_back(message->number, message->value);
        }
        return lamps;
    }

    std::vector<std::string> LogSince(const Mark& mark) const {
        return {log_.begin() + static_cast<std::ptrdiff_t>(mark.log), log_.end()};
    }

  private:
    midiport::FakePorts ports_{{{kPadsIn}, {kPadsOut}, {}}};
    SessionHarness harness_;
    FakeSwitchers switchers_{harness_.system};
    FakeSwitcher& switcher_;
    std::vector<std::string> log_;
    bridge::SessionIntake intake_{harness_.session,
                                  [this](std::string_view line) { log_.emplace_back(line); }};
    std::unique_ptr<bridge::MidiBridge> midi_;
};

}  // namespace testing_support
