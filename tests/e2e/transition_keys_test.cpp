// Rate keys and the transition group (MIX, FADE, the wipe directions):
// each press sets the switcher and lights its own key alone.
#include <string_view>

#include "bounded_wait.h"
#include "e2e_fixture.h"
#include "link/command_catalogue.h"
#include "x_input.h"

namespace e2e {
namespace {

using E2eTransitionKeys = E2eTest;

TEST_F(E2eTransitionKeys, EachRateKeySetsTheRateAndLightsAlone) {
    SearchAndOpenFirstPanel();
    const std::uint8_t start = SimState(0).Rate;
    // The rate indexes kRates below and the steps wrap at 3, so a larger value would spoil the
    // sequence.
    ASSERT_LT(start, 3);
    // The other two rates, then the first again.
    for (int step = 1; step <= 3; ++step) {
        // From rate 1 the steps give 2, 0 and 1, so each press changes the rate and each key is
        // pressed once.
        const std::uint8_t rate = static_cast<std::uint8_t>((start + step) % 3);
        SCOPED_TRACE(layout::kRates[rate].name);
        ASSERT_TRUE(Click(layout::kRates[rate].rect.Centre()));
        // Each press must add one rate frame, so the total awaited equals the step, and back() is
        // the frame of this press.
        ASSERT_TRUE(WaitForReceived(devlink::CMD_RATE, static_cast<std::size_t>(step)));
        EXPECT_EQ(Received(devlink::CMD_RATE).back().Payload(), std::vector<std::uint8_t>{rate});
        // A received frame does not yet prove that the state has changed, hence a second wait on
        // the state itself.
        ASSERT_TRUE(WaitUntil([&] { return SimState(0).Rate == rate; }));
        std::vector<LampCheck> lamps;
        for (std::uint8_t key = 0; key < 3; ++key) {
            lamps.push_back({layout::kRates[key], key == rate ? Lamp::kGreen : Lamp::kUnlit});
        }
        ExpectLamps(lamps);
    }
}

// One key press and what it must cause: the frame sent (code and payload) and the transition the
// switcher then reports.
struct TransitionCase {
    layout::Control key;
    std::uint8_t code;
    std::vector<std::uint8_t> payload;
    std::uint8_t trans_type;  // 1 MIX, 2 FADE, 4 WIPE
    std::uint8_t wipe_type;   // when a wipe: 0 left, 2 up, 4 right, 6 down
};

TEST_F(E2eTransitionKeys, MixFadeAndAWipeDirectionEachLightAloneInTheGroup) {
    SearchAndOpenFirstPanel();
    const std::vector<layout::Control> group = {layout::kTransMix, layout::kFade,
                                                layout::kWipeUp,   layout::kWipeDown,
                                                layout::kWipeLeft, layout::kWipeRight};
    // The two wipes share a command code and differ only in payload and wipe type. MIX comes last,
    // so its lamp has to light after other keys of the group were chosen.
    const std::vector<TransitionCase> cases = {
        {layout::kFade, devlink::CMD_TRANS_FADE, {}, 2, 0},
        {layout::kWipeLeft, devlink::CMD_TRANS_WIPE, {0x23}, 4, 0},
        {layout::kWipeDown, devlink::CMD_TRANS_WIPE, {0x29}, 4, 6},
        {layout::kTransMix, devlink::CMD_TRANS_MIX, {}, 1, 0},
    };
    for (const TransitionCase& c : cases) {
        SCOPED_TRACE(c.key.name);
        // Counted per code before the click, because the wipes share one: the left wipe waits for
        // one frame more than before, and the down wipe for one beyond that.
        const std::size_t seen = Received(c.code).size();
        ASSERT_TRUE(Click(c.key.rect.Centre()));
        ASSERT_TRUE(WaitForReceived(c.code, seen + 1));
        EXPECT_EQ(Received(c.code).back().Payload(), c.payload);
        constexpr std::uint8_t kWipe = 4;
        // The wipe type is compared only for wipes; for FADE and MIX the switcher may hold any
        // value there, and the 0 in their cases is ignored.
        const auto set = [&] {
            const devlink::SwitcherAllData state = SimState(0);
            return state.TransType == c.trans_type &&
                   (c.trans_type != kWipe || state.WipeType == c.wipe_type);
        };
        EXPECT_TRUE(WaitUntil(set)) << "the switcher's transition is not the one chosen";
        std::vector<LampCheck> lamps;
        for (const layout::Control& key : group) {
            // Compares the names' characters through string_view rather than two pointers, as the
            // case holds its own copy of the control.
            const bool chosen = std::string_view(key.name) == c.key.name;
            lamps.push_back({key, chosen ? Lamp::kGreen : Lamp::kUnlit});
        }
        // Checks the whole group, so a key that stayed lit from the previous case fails here.
        ExpectLamps(lamps);
    }
}

}  // namespace
}  // namespace e2e
