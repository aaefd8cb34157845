// Send-only commands change the simulated device, as a following state read
// shows, and leave the other devices alone.
#include <functional>
#include <vector>

#include "lab_fixture.h"

namespace lab {
namespace {

using devlink::SwitcherAllData;
using LabSendOnly = LabTest;

// One command with its effect written as a function on the state. The effect is applied to the
// state read just before the command, so a case needs no fixed starting state.
struct SendOnlyCase {
    const char* name;
    std::uint8_t code;
    std::vector<std::uint8_t> payload;
    std::function<void(SwitcherAllData&)> change;
};

// Nonzero counts as on: 0 gives 1, while 1 or 5 gives 0.
std::uint8_t Toggled(std::uint8_t flag) {
    return flag == 0 ? 1 : 0;
}

TEST_F(LabSendOnly, EveryCommandChangesItsDeviceOnly) {
    const std::size_t target = DeviceCount() - 1;
    const std::vector<SendOnlyCase> cases = {
        {"PGM 3", devlink::CMD_PGM, {3}, [](auto& s) { s.pgmCh = 3; }},
        {"PVW BAR", devlink::CMD_PVW, {9}, [](auto& s) { s.pvwCh = 9; }},
        {"CUT", devlink::CMD_CUT, {}, [](auto& s) { std::swap(s.pgmCh, s.pvwCh); }},
        {"FADE", devlink::CMD_TRANS_FADE, {}, [](auto& s) { s.TransType = 2; }},
        {"WIPE down",
         devlink::CMD_TRANS_WIPE,
         {0x29},
         [](auto& s) { s.TransType = 4, s.WipeType = 6; }},
        {"MIX", devlink::CMD_TRANS_MIX, {}, [](auto& s) { s.TransType = 1; }},
        {"RATE2", devlink::CMD_RATE, {1}, [](auto& s) { s.Rate = 1; }},
        {"FTB", devlink::CMD_FTB, {}, [](auto& s) { s.FTB = Toggled(s.FTB); }},
        {"PIP on", devlink::CMD_PIP, {1}, [](auto& s) { s.PIP_State = 1; }},
        {"PIP off", devlink::CMD_PIP, {0}, [](auto& s) { s.PIP_State = 0; }},
        {"STILL", devlink::CMD_STILL, {}, [](auto& s) { s.StillState = Toggled(s.StillState); }},
        {"audio MIX", devlink::CMD_AUDIO_MIX, {}, [](auto& s) { s.AudioType = 1; }},
        {"CH1 IN 3", devlink::CMD_AUDIO_CH1, {5}, [](auto& s) { s.AudioCh1 = 5; }},
        {"CH2 MIC2", devlink::CMD_AUDIO_CH2, {0}, [](auto& s) { s.AudioCh2 = 0; }},
        {"VOL1 42", devlink::CMD_AUDIO_VOL1, {42}, [](auto& s) { s.AudioVol1 = 42; }},
        {"VOL2 100", devlink::CMD_AUDIO_VOL2, {100}, [](auto& s) { s.AudioVol2 = 100; }},
        {"AFV", devlink::CMD_AUDIO_AFV, {}, [](auto& s) { s.AudioType = 0; }},
        {"F2 changes nothing", devlink::CMD_F2, {}, [](auto&) {}},
        {"F3 changes nothing", devlink::CMD_F3, {}, [](auto&) {}},
        {"source 7 is refused", devlink::CMD_PGM, {7}, [](auto&) {}},
    };
    for (const SendOnlyCase& c : cases) {
        SCOPED_TRACE(c.name);
        SelectDevice(target);
        ASSERT_TRUE(link_.ReadState());
        const SwitcherAllData before = link_.record();
        std::vector<SwitcherAllData> others;
        for (std::size_t i = 0; i < target; ++i) others.push_back(SimState(i));

        EXPECT_EQ(link_.SendCommand(c.code, c.payload),
                  static_cast<int>(devlink::kControlFrameLength + c.payload.size()));
        ASSERT_TRUE(link_.ReadState());
        SwitcherAllData expected = before;
        c.change(expected);
        EXPECT_EQ(link_.record(), expected);
        EXPECT_EQ(SimState(target), expected);
        for (std::size_t i = 0; i < target; ++i) EXPECT_EQ(SimState(i), others[i]) << Name(i);
    }
}

}  // namespace
}  // namespace lab
