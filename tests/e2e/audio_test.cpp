// Audio mode keys, a channel source chosen in its list and volume 2 dragged
// with the mouse: the mixer mode opens the lists and volume 2, a drag sends
// one volume, the one where the button was released.
#include "bounded_wait.h"
#include "e2e_fixture.h"
#include "link/command_catalogue.h"
#include "x_input.h"

namespace e2e {
namespace {

using E2eAudio = E2eTest;

constexpr int kVolumeMax = 100;
constexpr int kDragPixels = 25;
constexpr int kChannelEntries = 7;
constexpr int kIn2Entry = 2;  // "IN 2" in the channel lists
constexpr std::uint8_t kIn2Code = 4;

struct Stroke {
    ScreenPoint from;
    ScreenPoint to;
};

// A drag of volume 2's handle from its value, away from the nearer end.
Stroke Volume2Drag(int value) {
    const ScreenPoint handle = layout::SliderHandle(layout::kVolume2.rect, value, kVolumeMax);
    const int dx = value >= kVolumeMax / 2 ? -kDragPixels : kDragPixels;
    return {handle, {handle.x + dx, handle.y}};
}

TEST_F(E2eAudio, MixerModeOpensTheListsAndADragSendsOneVolume) {
    SearchAndOpenFirstPanel();
    const devlink::SwitcherAllData before = SimState(0);
    ASSERT_EQ(before.AudioType, 0) << "the switcher should start with audio following video";

    // Following video, volume 2 is greyed: a drag on it sends nothing.
    const Stroke greyed = Volume2Drag(before.AudioVol2);
    ASSERT_TRUE(Drag(greyed.from, greyed.to));
    Settle();
    EXPECT_TRUE(Received(devlink::CMD_AUDIO_VOL2).empty()) << "a greyed slider sent its volume";

    ASSERT_TRUE(Click(layout::kAudioMix.rect.Centre()));
    ASSERT_TRUE(WaitForReceived(devlink::CMD_AUDIO_MIX, 1));
    ASSERT_TRUE(WaitUntil([&] { return SimState(0).AudioType == 1; }));
    ExpectLamps({{layout::kAudioMix, Lamp::kGreen}, {layout::kAfv, Lamp::kUnlit}});

    ChooseInList(layout::kChannel2List, kIn2Entry, kChannelEntries);
    ASSERT_TRUE(WaitForReceived(devlink::CMD_AUDIO_CH2, 1)) << "the channel list sent nothing";
    EXPECT_EQ(Received(devlink::CMD_AUDIO_CH2)[0].Payload(), std::vector<std::uint8_t>{kIn2Code});
    EXPECT_TRUE(WaitUntil([&] { return SimState(0).AudioCh2 == kIn2Code; }));

    const int from = SimState(0).AudioVol2;
    const Stroke stroke = Volume2Drag(from);
    ASSERT_TRUE(Drag(stroke.from, stroke.to));
    ASSERT_TRUE(WaitForReceived(devlink::CMD_AUDIO_VOL2, 1)) << "the release sent no volume";
    Settle();
    const std::vector<ReceivedFrame> volumes = Received(devlink::CMD_AUDIO_VOL2);
    ASSERT_EQ(volumes.size(), 1u) << "a drag sends one volume, at the release";
    ASSERT_EQ(volumes[0].Payload().size(), 1u);
    const int released = volumes[0].Payload()[0];
    if (from >= kVolumeMax / 2) {
        EXPECT_LT(released, from);
    } else {
        EXPECT_GT(released, from);
    }
    EXPECT_EQ(trace_.Count(" " + std::to_string(released) + "  esc  \n"), 1u);
    EXPECT_EQ(SimState(0).AudioVol2, released);
    EXPECT_EQ(Received(devlink::CMD_AUDIO_CH2).size(), 1u) << "the list sent more than the choice";

    ASSERT_TRUE(Click(layout::kAfv.rect.Centre()));
    ASSERT_TRUE(WaitForReceived(devlink::CMD_AUDIO_AFV, 1));
    EXPECT_TRUE(WaitUntil([&] { return SimState(0).AudioType == 0; }));
    ExpectLamps({{layout::kAfv, Lamp::kGreen}, {layout::kAudioMix, Lamp::kUnlit}});
}

}  // namespace
}  // namespace e2e
