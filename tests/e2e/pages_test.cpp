// The settings pages in the panel's page area: F1 and the output format,
// PIP on and its page (a list and a slider, both acknowledged by the
// switcher).
#include "bounded_wait.h"
#include "e2e_fixture.h"
#include "link/command_catalogue.h"
#include "x_input.h"

namespace e2e {
namespace {

using E2ePages = E2eTest;

constexpr int kFormatEntries = 7;
// The position in the list and the code sent are separate numbers: the format at entry 3 goes out
// as code 1, while blue happens to be 2 in both.
constexpr int k1080i50Entry = 3;
constexpr std::uint8_t k1080i50Code = 1;
constexpr int kColourEntries = 4;
constexpr int kBlueEntry = 2;
constexpr std::uint8_t kBlueCode = 2;
constexpr int kSliderDragPixels = 20;

// The horizontal range of the PIP window for each window size.
constexpr int kHorizontalMax[] = {1440, 1280, 960};

TEST_F(E2ePages, F1ShowsTheFormatsAndChoosing1080i50SetsTheSwitcher) {
    SearchAndOpenFirstPanel();
    // Were the format already set, the final state check would prove nothing.
    ASSERT_NE(SimState(0).outputReso, k1080i50Code);

    ASSERT_TRUE(Click(layout::kF1.rect.Centre()));
    ChooseInList(layout::kResoList, k1080i50Entry, kFormatEntries);

    ASSERT_TRUE(WaitForReceived(devlink::CMD_OUTPUT_RESO, 1));
    EXPECT_EQ(Received(devlink::CMD_OUTPUT_RESO)[0].Payload(),
              std::vector<std::uint8_t>{k1080i50Code});
    ASSERT_TRUE(WaitForTrace("RESO = 1 \n")) << "the acknowledgement was not taken";
    EXPECT_EQ(trace_.Count("send ok \n"), 1u);
    EXPECT_EQ(SimState(0).outputReso, k1080i50Code);
}

TEST_F(E2ePages, PipOnShowsItsPageWhoseListAndSliderAreAcknowledged) {
    SearchAndOpenFirstPanel();
    const devlink::SwitcherAllData before = SimState(0);
    ASSERT_EQ(before.PIP_State, 0);
    // PIP_Size picks the slider's maximum from kHorizontalMax, which has entries for 0 to 2 only.
    ASSERT_LT(before.PIP_Size, 3);
    ASSERT_NE(before.PIP_Bor_Color, kBlueCode);

    ASSERT_TRUE(Click(layout::kPip.rect.Centre()));
    ASSERT_TRUE(WaitForReceived(devlink::CMD_PIP, 1));
    EXPECT_EQ(Received(devlink::CMD_PIP)[0].Payload(), std::vector<std::uint8_t>{1});
    EXPECT_TRUE(WaitUntil([&] { return SimState(0).PIP_State == 1; }));
    ExpectLamps({{layout::kPip, Lamp::kGreen}});

    ChooseInList(layout::kPipBorderColourList, kBlueEntry, kColourEntries);
    ASSERT_TRUE(WaitForReceived(devlink::CMD_PIP_BOR_COLOR, 1));
    EXPECT_EQ(Received(devlink::CMD_PIP_BOR_COLOR)[0].Payload(),
              std::vector<std::uint8_t>{kBlueCode});
    // Trace lines are counted from the program's start, so the colour waits for one
    // acknowledgement and the position below for two.
    ASSERT_TRUE(WaitForTrace("send ok \n", 1)) << "the border colour was not acknowledged";
    EXPECT_EQ(SimState(0).PIP_Bor_Color, kBlueCode);

    // Drag the horizontal position towards the left end and release it.
    const int from = devlink::PipPosition(before.PIP_Rect_X_H, before.PIP_Rect_X_L);
    // At zero the handle has no room to go left, and the released value could not be smaller.
    ASSERT_GT(from, 0);
    // With size 0 and position 720 the handle's centre is 7 + 720 * 105 / 1440 = 59 pixels into
    // the slider, at x 1059 on the screen. Dragging 20 pixels then moves the value by roughly 274.
    const ScreenPoint handle =
        layout::SliderHandle(layout::kPipHorizontal.rect, from, kHorizontalMax[before.PIP_Size]);
    ASSERT_TRUE(Drag(handle, {handle.x - kSliderDragPixels, handle.y}));
    ASSERT_TRUE(WaitForReceived(devlink::CMD_PIP_X, 1)) << "the release sent no position";
    const std::vector<std::uint8_t> position = Received(devlink::CMD_PIP_X)[0].Payload();
    ASSERT_EQ(position.size(), 2u);
    // PipPosition takes the high byte first, so the two payload bytes are passed in reverse.
    const int released = devlink::PipPosition(position[1], position[0]);  // low byte first
    // Only the direction is checked, as pixels do not map exactly to values. The value actually
    // sent then becomes the one the trace and the simulator must agree on.
    EXPECT_LT(released, from);
    ASSERT_TRUE(WaitForTrace("send ok \n", 2)) << "the position was not acknowledged";
    EXPECT_TRUE(WaitForTrace("XPOS = " + std::to_string(released) + " \n"));
    const devlink::SwitcherAllData after = SimState(0);
    EXPECT_EQ(devlink::PipPosition(after.PIP_Rect_X_H, after.PIP_Rect_X_L), released);

    ASSERT_TRUE(Click(layout::kPip.rect.Centre()));
    ASSERT_TRUE(WaitForReceived(devlink::CMD_PIP, 2));
    // The PIP key sends the state it wants, 1 for on and 0 for off, so the two presses differ in
    // their payload.
    EXPECT_EQ(Received(devlink::CMD_PIP)[1].Payload(), std::vector<std::uint8_t>{0});
    EXPECT_TRUE(WaitUntil([&] { return SimState(0).PIP_State == 0; }));
    ExpectLamps({{layout::kPip, Lamp::kUnlit}});
}

}  // namespace
}  // namespace e2e
