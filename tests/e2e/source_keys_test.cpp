// The program and preview rows, CUT and AUTO on the panel of the first
// switcher.
#include <algorithm>
#include <initializer_list>

#include "bounded_wait.h"
#include "e2e_fixture.h"
#include "link/command_catalogue.h"
#include "x_input.h"

namespace e2e {
namespace {

using E2eSourceKeys = E2eTest;

// The first source in key order that is none of those given.
std::uint8_t SourceOtherThan(std::initializer_list<std::uint8_t> taken) {
    for (std::uint8_t source : layout::kSources) {
        // With 1 and 2 taken, for instance, the result is the first entry of kSources that is
        // neither.
        if (std::find(taken.begin(), taken.end(), source) == taken.end()) return source;
    }
    // Reached only when each entry of kSources is in the taken list.
    return 0;
}

// The program key of a source; a reference into the layout, so nothing is copied.
const layout::Control& Pgm(std::uint8_t source) {
    return layout::SourceKey(layout::kPgmKeys, source);
}

const layout::Control& Pvw(std::uint8_t source) {
    return layout::SourceKey(layout::kPvwKeys, source);
}

TEST_F(E2eSourceKeys, ProgramAndPreviewKeysSetTheSwitcherAndTheirRows) {
    SearchAndOpenFirstPanel();
    // The baseline is read after the panel has opened and before the first click, so later
    // differences come from the keys pressed here.
    const devlink::SwitcherAllData before = SimState(0);
    const std::uint8_t program = SourceOtherThan({before.pgmCh, before.pvwCh});
    // Leaving out the new program source too keeps the four values involved apart, so a frame or
    // lamp that mixed up the two rows would show.
    const std::uint8_t preview = SourceOtherThan({before.pgmCh, before.pvwCh, program});

    ASSERT_TRUE(Click(Pgm(program).rect.Centre()));
    ASSERT_TRUE(Click(Pvw(preview).rect.Centre()));

    // These waits must pass before the [0] lookups below: a failed ASSERT ends the test, while
    // indexing an empty list would be undefined.
    ASSERT_TRUE(WaitForReceived(devlink::CMD_PGM, 1));
    ASSERT_TRUE(WaitForReceived(devlink::CMD_PVW, 1));
    EXPECT_EQ(Received(devlink::CMD_PGM)[0].Payload(), std::vector<std::uint8_t>{program});
    EXPECT_EQ(Received(devlink::CMD_PGM)[0].to, Ip(0));
    EXPECT_EQ(Received(devlink::CMD_PVW)[0].Payload(), std::vector<std::uint8_t>{preview});
    // Checks the old key of each row as well as the new one, since lighting a key without putting
    // out the last would leave two lit.
    ExpectLamps({{Pgm(program), Lamp::kRed},
                 {Pgm(before.pgmCh), Lamp::kUnlit},
                 {Pvw(preview), Lamp::kGreen},
                 {Pvw(before.pvwCh), Lamp::kUnlit}});
    const devlink::SwitcherAllData after = SimState(0);
    EXPECT_EQ(after.pgmCh, program);
    EXPECT_EQ(after.pvwCh, preview);

    // The key already lit sends again and stays lit.
    ASSERT_TRUE(Click(Pvw(preview).rect.Centre()));
    // Two is the total since the test began, so the repeated press is the frame at index 1.
    ASSERT_TRUE(WaitForReceived(devlink::CMD_PVW, 2));
    EXPECT_EQ(Received(devlink::CMD_PVW)[1].Payload(), std::vector<std::uint8_t>{preview});
    ExpectLamps({{Pvw(preview), Lamp::kGreen}});
}

TEST_F(E2eSourceKeys, CutSwapsTheSwitcherAndTheRowsAtOnce) {
    SearchAndOpenFirstPanel();
    const devlink::SwitcherAllData before = SimState(0);
    // With equal sources a swap would change nothing, and the checks below would pass without one.
    ASSERT_NE(before.pgmCh, before.pvwCh);

    ASSERT_TRUE(Click(layout::kCut.rect.Centre()));

    ASSERT_TRUE(WaitForTrace("sendRet 20\nsend cut\n")) << "CUT not traced as a 20-byte send";
    // With program 1 and preview 2 before the press, the panel must now show program 2 red and
    // preview 1 green. CUT itself stays unlit.
    ExpectLamps({{Pgm(before.pvwCh), Lamp::kRed},
                 {Pgm(before.pgmCh), Lamp::kUnlit},
                 {Pvw(before.pgmCh), Lamp::kGreen},
                 {Pvw(before.pvwCh), Lamp::kUnlit},
                 {layout::kCut, Lamp::kUnlit}});
    // The exact count is taken only after this call, not as soon as the first frame is in, so that
    // a repeated CUT would be counted too.
    Settle();
    const std::vector<ReceivedFrame> cuts = Received(devlink::CMD_CUT);
    ASSERT_EQ(cuts.size(), 1u);
    EXPECT_TRUE(cuts[0].Payload().empty());
    EXPECT_EQ(cuts[0].to, Ip(0));
    const devlink::SwitcherAllData after = SimState(0);
    EXPECT_EQ(after.pgmCh, before.pvwCh);
    EXPECT_EQ(after.pvwCh, before.pgmCh);
}

TEST_F(E2eSourceKeys, AutoSwapsTheSwitcherAfterItsRateAndTheRowsAfterTheProgress) {
    SearchAndOpenFirstPanel();
    const devlink::SwitcherAllData before = SimState(0);
    ASSERT_NE(before.pgmCh, before.pvwCh);
    const std::string ended = " NOTE device=" + Name(0) + " AUTO ended";
    // Counted before the click: the log may already hold such a line, and only one more than this
    // proves that this AUTO ended.
    const std::size_t ended_before = sim_log_.Count(ended);

    ASSERT_TRUE(Click(layout::kAuto.rect.Centre()));

    ASSERT_TRUE(WaitForReceived(devlink::CMD_AUTO, 1));
    EXPECT_TRUE(Received(devlink::CMD_AUTO)[0].Payload().empty());
    // The switcher and the panel each run the transition on their own, so both ends are awaited,
    // in the log and in the trace, before lamps and state are compared.
    ASSERT_TRUE(sim_log_.WaitForMore(ended, ended_before)) << "the switcher's AUTO never ended";
    ASSERT_TRUE(WaitForTrace("m_p_glo_main_set_or_get_dlg->c_nb_auto = 100 \n"))
        << "the panel's progress never ended";
    EXPECT_EQ(trace_.Count(" Auto \nmove over\n"), 1u);
    // Fifty ticks of 2, and one swap at the end.
    EXPECT_EQ(trace_.Count("m_p_glo_main_set_or_get_dlg->c_nb_auto = "), 50u);
    // The prefix counted above matches the tick lines whatever their value (2, 4 and so on to
    // 100); this one must occur once, as a second swap would put the rows back.
    EXPECT_EQ(trace_.Count("SwitchPvmPgm  \n"), 1u);
    ExpectLamps({{Pgm(before.pvwCh), Lamp::kRed},
                 {Pgm(before.pgmCh), Lamp::kUnlit},
                 {Pvw(before.pgmCh), Lamp::kGreen},
                 {Pvw(before.pvwCh), Lamp::kUnlit},
                 {layout::kAuto, Lamp::kUnlit}});
    const devlink::SwitcherAllData after = SimState(0);
    EXPECT_EQ(after.pgmCh, before.pvwCh);
    EXPECT_EQ(after.pvwCh, before.pgmCh);
}

}  // namespace
}  // namespace e2e
