// FTB: the first press fades the switcher to black and the key blinks red;
// the second brings the picture back and the key goes dark and stays dark.
#include <chrono>

#include "bounded_wait.h"
#include "e2e_fixture.h"
#include "link/command_catalogue.h"
#include "x_input.h"

namespace e2e {
namespace {

using E2eFadeToBlack = E2eTest;

// Longer than two blink periods of 500 ms.
constexpr auto kSteadyWatch = std::chrono::milliseconds(1200);

TEST_F(E2eFadeToBlack, FirstPressBlinksRedSecondPressGoesDark) {
    SearchAndOpenFirstPanel();
    ASSERT_EQ(SimState(0).FTB, 0) << "the switcher should start with its picture up";

    ASSERT_TRUE(Click(layout::kFtb.rect.Centre()));
    ASSERT_TRUE(WaitForReceived(devlink::CMD_FTB, 1));
    ASSERT_TRUE(WaitUntil([&] { return SimState(0).FTB == 1; }));
    ExpectLamps({{layout::kFtb, Lamp::kRed}});
    // Blinking: dark, then red again.
    EXPECT_TRUE(WaitUntil([&] { return LampNow(layout::kFtb) == Lamp::kUnlit; }))
        << "FTB does not blink";
    EXPECT_TRUE(WaitUntil([&] { return LampNow(layout::kFtb) == Lamp::kRed; }))
        << "FTB went dark and stayed dark";

    ASSERT_TRUE(Click(layout::kFtb.rect.Centre()));
    ASSERT_TRUE(WaitForReceived(devlink::CMD_FTB, 2));
    ASSERT_TRUE(WaitUntil([&] { return SimState(0).FTB == 0; }));
    const std::vector<ReceivedFrame> presses = Received(devlink::CMD_FTB);
    EXPECT_EQ(presses[0].bytes, presses[1].bytes) << "on and off are the same frame";
    ExpectLamps({{layout::kFtb, Lamp::kUnlit}});
    const auto watch_end = std::chrono::steady_clock::now() + kSteadyWatch;
    while (std::chrono::steady_clock::now() < watch_end) {
        ASSERT_EQ(LampNow(layout::kFtb), Lamp::kUnlit) << "FTB still blinks after the second press";
    }
}

}  // namespace
}  // namespace e2e
