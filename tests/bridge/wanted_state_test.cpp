// /vaz/ftb and /vaz/still with a state: the key is sent only when a state
// read made after the message shows the switcher elsewhere, so feedback that
// comes back in never acts as a press. Without an argument they are the key.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "bridge_fixture.h"
#include "link/command_catalogue.h"

namespace {

using bridge::OscMessage;
using devlink::OperatorRequest;
using namespace testing_support;

// Each case is a list of events played in order against a new bridge: OSC messages coming in,
// state reads ending, the fake clock moving, and another exchange starting or stopping. A message
// with a state makes the bridge ask its host for a read, and the outcome played next decides
// whether a key is requested. The recording host keeps the requests and counts the reads, and both
// are compared at the end. A last test checks the log lines for the same path.
struct ReadEnds {
    devlink::StateRead outcome;
    std::uint8_t ftb = 0;
    std::uint8_t still = 0;
};
struct Advance {
    std::uint32_t ms;
};
// While this is true the host reports an exchange in progress, so the next read to end may have
// begun before the message came.
struct ExchangeRunning {
    bool running;
};
using Event = std::variant<OscMessage, ReadEnds, Advance, ExchangeRunning>;

OscMessage Ftb(bridge::OscValue value) {
    return {"/vaz/ftb", {value}};
}
OscMessage Still(bridge::OscValue value) {
    return {"/vaz/still", {value}};
}
// A read that succeeded; still defaults to off for the cases concerned only with FTB.
ReadEnds Shows(std::uint8_t ftb, std::uint8_t still = 0) {
    return {kTaken, ftb, still};
}

// The latest wish replaces an earlier one: 1 then 0 with FTB off sends nothing, and 1 twice sends
// one key, since a second would switch it back. A wish lasts 1000 ms, and at 1001 it is dropped.
// With an exchange running, the first read to end is ignored: Shows(0) then Shows(1) sends nothing
// for 1 wanted, while Shows(1) then Shows(0) sends the key.
TEST(BridgeWantedState, TheKeyOnlyWhenAReadAfterTheMessageShowsTheSwitcherElsewhere) {
    constexpr OperatorRequest kFtbKey{devlink::CMD_FTB, std::nullopt};
    constexpr OperatorRequest kStillKey{devlink::CMD_STILL, std::nullopt};
    constexpr std::int64_t kOn = 1;
    constexpr std::int64_t kOff = 0;
    struct Case {
        const char* name;
        std::vector<Event> events;
        std::vector<OperatorRequest> requests;
        int reads;  // asked by the bridge
    };
    // The record before each case shows FTB and STILL off.
    const Case cases[] = {
        {"FTB off, 1 wanted: the key", {Ftb(kOn), Shows(0)}, {kFtbKey}, 1},
        {"FTB on, 1 wanted: nothing (the record was behind)", {Ftb(kOn), Shows(1)}, {}, 1},
        {"FTB on, 0 wanted: the key", {Ftb(kOff), Shows(1)}, {kFtbKey}, 1},
        {"FTB on, F wanted: the key", {Ftb(false), Shows(1)}, {kFtbKey}, 1},
        {"FTB off, 0 wanted: nothing", {Ftb(kOff), Shows(0)}, {}, 1},
        {"STILL off, T wanted: the key", {Still(true), Shows(0, 0)}, {kStillKey}, 1},
        {"STILL on, 0.6 wanted: nothing", {Still(0.6), Shows(0, 1)}, {}, 1},
        {"STILL off, 0.4 wanted: nothing", {Still(0.4), Shows(0, 0)}, {}, 1},
        {"nothing before the read", {Ftb(kOn)}, {}, 1},
        {"1, then 0 before the read, FTB off: nothing", {Ftb(kOn), Ftb(kOff), Shows(0)}, {}, 1},
        {"1 twice before the read, FTB off: one key", {Ftb(kOn), Ftb(kOn), Shows(0)}, {kFtbKey}, 1},
        {"FTB and STILL wanted at once",
         {Ftb(kOn), Still(kOn), Shows(0, 0)},
         {kFtbKey, kStillKey},
         1},
        {"the read unanswered: nothing", {Ftb(kOn), ReadEnds{kNoAnswer}}, {}, 1},
        {"no switcher: nothing", {Ftb(kOn), ReadEnds{devlink::StateRead::kNoLink}}, {}, 1},
        {"an abandoned read decides nothing, the next one does",
         {Ftb(kOn), ReadEnds{devlink::StateRead::kAbandoned}, Shows(0)},
         {kFtbKey},
         2},
        {"a read under way when it came decides nothing",
         {ExchangeRunning{true}, Ftb(kOn), ExchangeRunning{false}, Shows(0), Shows(1)},
         {},
         2},
        {"the read after the one under way decides",
         {ExchangeRunning{true}, Ftb(kOn), ExchangeRunning{false}, Shows(1), Shows(0)},
         {kFtbKey},
         2},
        {"a read a second later: in time", {Ftb(kOn), Advance{1000}, Shows(0)}, {kFtbKey}, 1},
        {"a read later than that: dropped", {Ftb(kOn), Advance{1001}, Shows(0)}, {}, 1},
        {"no argument: the key at once", {OscMessage{"/vaz/ftb", {}}}, {kFtbKey}, 0},
        {"STILL, no argument: the key at once", {OscMessage{"/vaz/still", {}}}, {kStillKey}, 0},
    };
    for (const Case& c : cases) {
        // A new bridge and host for each case, so no pending wish, request or read count carries
        // over.
        FreshBridge fresh;
        net::FakeSystem& system = fresh.system;
        bridge::Bridge& bridge = fresh.bridge;
        RecordingHost& host = fresh.host;
        ASSERT_TRUE(bridge.Open());
        // Gives the bridge a record to hold. It does not add to host.reads, as the cases without
        // an argument expect 0.
        fresh.Read(kTaken, State(1, 2));
        for (const Event& event : c.events) {
            if (const auto* message = std::get_if<OscMessage>(&event)) {
                fresh.Osc(kDesk, *message);
            } else if (const auto* read = std::get_if<ReadEnds>(&event)) {
                devlink::SwitcherAllData state = State(1, 2);
                state.FTB = read->ftb;
                state.StillState = read->still;
                // The state is handed over whatever the outcome. In the unanswered case it shows
                // FTB off with 1 wanted, which would call for the key, so the empty request list
                // proves that the outcome is checked first.
                fresh.Read(read->outcome, state);
            } else if (const auto* advance = std::get_if<Advance>(&event)) {
                system.AdvanceMs(advance->ms);
            } else {
                host.exchange_running = std::get<ExchangeRunning>(event).running;
            }
        }
        // Compares order as well as content: with both wanted, FTB goes before STILL.
        EXPECT_EQ(host.requests, c.requests) << c.name;
        EXPECT_EQ(host.reads, c.reads) << c.name;
    }
}

TEST_F(BridgeTest, AWantedStateIsLoggedWithWhatCameOfIt) {
    Read(kTaken, State(1, 2));
    Osc(Ftb(std::int64_t{1}));
    devlink::SwitcherAllData on = State(1, 2);
    on.FTB = 1;
    Read(kTaken, on);
    Osc(Still(std::int64_t{1}));
    // The same state serves both wishes: FTB is on, so nothing is sent for it, while STILL is
    // still off and needs its key.
    Read(kTaken, on);
    EXPECT_EQ(LogCount("osc 10.77.0.1:53000: /vaz/ftb 1: FTB on wanted, reading the state first"),
              1);
    EXPECT_EQ(LogCount("FTB on wanted: the switcher is there already, nothing sent"), 1);
    EXPECT_EQ(LogCount("STILL on wanted: sending STILL"), 1);
}

}  // namespace
