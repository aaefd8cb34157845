// Following the switcher: a change made on the switcher's own front panel
// shows on the panel within two reads; with following off the program reads
// nothing by itself; with a silent switcher a key still leaves at once; and
// the window repaints while a search waits.
#include <QImage>
#include <string>
#include <string_view>

#include "bounded_wait.h"
#include "e2e_fixture.h"
#include "link/command_catalogue.h"
#include "x_input.h"

namespace e2e {
namespace {

constexpr int kFollowPeriodMs = 300;

class E2eFollow : public E2eTest {
  protected:
    std::vector<std::string> ProgramArguments() const override {
        return {"--follow=" + std::to_string(kFollowPeriodMs)};
    }
};

using E2eNoFollow = E2eTest;

constexpr std::string_view kPgmLine = "m_p_glo_main_set_or_get_dlg->m_switcher_all_data.pgmCh = ";

// How many records the program read after the first `skipped` until the one
// whose PGM line is `shown`, that one included.
std::size_t RecordsUntilShown(const std::string& trace, std::size_t skipped,
                              const std::string& shown) {
    std::size_t records = 0;
    std::size_t seen = 0;
    for (std::size_t at = trace.find(kPgmLine); at != std::string::npos;
         at = trace.find(kPgmLine, at + kPgmLine.size())) {
        if (++seen <= skipped) continue;
        ++records;
        if (trace.compare(at, shown.size(), shown) == 0) return records;
    }
    return std::string::npos;
}

// Whether the device list's field shows any text (dark pixels on its face).
bool ListShowsText(const QImage& screen) {
    const ScreenRect& field = layout::kDeviceList.rect;
    for (int y = field.y + 2; y < field.y + field.height - 2; ++y) {
        for (int x = field.x + 4; x < field.x + field.width / 2; ++x) {
            if (qGray(screen.pixel(x, y)) < 80) return true;
        }
    }
    return false;
}

TEST_F(E2eFollow, AChangeOnTheSwitchersFrontPanelShowsWithinTwoReads) {
    SearchAndOpenFirstPanel();
    const devlink::SwitcherAllData before = SimState(0);
    std::uint8_t source = 0;
    for (const std::uint8_t candidate : layout::kSources) {
        if (candidate != before.pgmCh && candidate != before.pvwCh) source = candidate;
    }
    ASSERT_TRUE(WaitForReceived(devlink::CMD_READ_STATE, 2)) << "the panel does not follow";

    ASSERT_TRUE(FrontPanel("device " + Name(0)));
    // Reads are counted in the program's own trace, one PGM line per record
    // read, so a slow screen grab cannot let a later read into the count.
    // One read may be under way as the change is made.
    const std::size_t records_before = trace_.Count(kPgmLine);
    ASSERT_TRUE(FrontPanel("pgm " + std::to_string(source)));
    ASSERT_TRUE(WaitUntil([&] { return SimState(0).pgmCh == source; }));
    ExpectLamps({{layout::SourceKey(layout::kPgmKeys, source), Lamp::kRed},
                 {layout::SourceKey(layout::kPgmKeys, before.pgmCh), Lamp::kUnlit}});
    const std::string shown = std::string(kPgmLine) + std::to_string(source) + " \n";
    ASSERT_TRUE(WaitForTrace(shown));
    // The lamp came with the first or the second read after the change.
    EXPECT_LE(RecordsUntilShown(trace_.Text(), records_before, shown), 2u);
    EXPECT_EQ(Received(devlink::CMD_PGM).size(), 0u) << "the panel sent what it only showed";
}

TEST_F(E2eFollow, KeysLeaveAtOnceWhileASilentSwitcherIsRead) {
    SearchAndOpenFirstPanel();
    ASSERT_TRUE(FrontPanel("silent on"));
    ASSERT_TRUE(WaitForTrace("follow: no answer since ", 1)) << "the silence is not shown";
    // Each CUT is pressed as an unanswered read has just begun to wait.
    for (int i = 0; i < 3; ++i) {
        const std::size_t reads = Received(devlink::CMD_READ_STATE).size();
        ASSERT_TRUE(WaitForReceived(devlink::CMD_READ_STATE, reads + 1));
        ASSERT_TRUE(Click(layout::kCut.rect.Centre()));
        ASSERT_TRUE(WaitForReceived(devlink::CMD_CUT, static_cast<std::size_t>(i) + 1))
            << "CUT did not leave";
    }
    EXPECT_GE(trace_.Count("state read abandoned \n"), 2u);
    ASSERT_TRUE(FrontPanel("silent off"));
    EXPECT_TRUE(WaitForTrace("follow: the switcher answers again \n"));
}

TEST_F(E2eNoFollow, WithoutFollowingTheProgramReadsNothingByItself) {
    SearchAndOpenFirstPanel();
    ASSERT_TRUE(FrontPanel("cut"));
    ASSERT_TRUE(Click(layout::kCut.rect.Centre()));
    Settle();
    ASSERT_TRUE(Click(layout::kCut.rect.Centre()));
    Settle();
    EXPECT_EQ(Received(devlink::CMD_READ_STATE).size(), 1u);
    EXPECT_EQ(trace_.Count("follow: no answer since "), 0u);
}

TEST_F(E2eNoFollow, TheWindowRepaintsWhileASearchWaits) {
    SearchAndOpenFirstPanel();
    const std::optional<QImage> listed = GrabScreen();
    ASSERT_TRUE(listed);
    ASSERT_TRUE(ListShowsText(*listed)) << "no device listed after the first search";
    const std::size_t searches = Received(devlink::CMD_SEARCH).size();

    ASSERT_TRUE(Click(layout::kScanning.rect.Centre()));
    ASSERT_TRUE(WaitForReceived(devlink::CMD_SEARCH, searches + 1));
    // The search waits two seconds; its emptied list is on the screen before
    // the answers are listed.
    const bool emptied = WaitUntil([] {
        const std::optional<QImage> screen = GrabScreen();
        return screen && !ListShowsText(*screen);
    });
    // Only during the wait is the list empty: the answers fill it again.
    EXPECT_TRUE(emptied) << "the window was not repainted during the search";
    EXPECT_TRUE(WaitForTrace("search  over \n", 2));
}

}  // namespace
}  // namespace e2e
