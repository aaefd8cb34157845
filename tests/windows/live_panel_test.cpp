// The live panel on the fake network and clock: input that comes while an
// exchange waits runs after it, in order; following reads the switcher,
// mirrors only a changed record, gives way at once to a key, and shows when
// the switcher stopped answering.
#include <QMouseEvent>
#include <QSettings>
#include <QSlider>
#include <QStandardPaths>

#include "panel_command_line.h"
#include "panel_fixture.h"
#include "vaz_version.h"

namespace vaz::windows_test {
namespace {

using Requests = std::vector<std::string>;

class LivePanelTest : public PanelTest {
  protected:
    // One half of a click, as the window system queues it.
    void QueueMouse(int controlId, QEvent::Type type) {
        QWidget* key = panel()->GetDlgItem(controlId);
        const QPointF at(key->width() / 2.0, key->height() / 2.0);
        const bool press = type == QEvent::MouseButtonPress;
        QCoreApplication::postEvent(
            key, new QMouseEvent(type, at, key->mapToGlobal(at), Qt::LeftButton,
                                 press ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
    }
    // A click that the window system queued: it reaches the key when the
    // program next looks at its events, during a wait at the earliest.
    void QueueClick(int controlId) {
        QueueMouse(controlId, QEvent::MouseButtonPress);
        QueueMouse(controlId, QEvent::MouseButtonRelease);
    }
    // Lets the program run what it held back: the held input is delivered
    // once control is back in the event loop.
    static void ReturnToEventLoop() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    std::size_t CountSent(std::uint8_t code, std::size_t mark) const {
        std::size_t count = 0;
        for (const auto& sent : SentSince(mark)) count += sent.bytes[16] == code;
        return count;
    }
    SwitcherFollower& Follower() { return hub->follower(); }
    // A turn of following's timer and the read it asks for.
    void FollowOnce() {
        Follower().FollowOnce();
        RunQueue();
    }
};

TEST_F(LivePanelTest, InputDuringAWaitRunsAfterTheExchangeInOrder) {
    OpenPanel(Sources(1, 2));
    auto* page = ShowFreshPage<class_switcher_pip>(VA_ZERIDIVE_6284::kPipPage);
    StopAnswering(devlink::CMD_PIP_BOR_COLOR);  // a 500 ms wait in full
    const std::size_t mark = Mark();
    QueueClick(IDC_BTN_PGM3);
    QueueClick(IDC_BTN_PVW4);

    ChooseEntry(page->GetDlgItemAs<QComboBox>(IDC_COMBO_PIP_BOR_COLOR), 1);
    EXPECT_EQ(SentSince(mark).size(), 1u) << "a key ran while the exchange waited";
    ReturnToEventLoop();

    const auto sent = SentSince(mark);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].bytes[16], devlink::CMD_PIP_BOR_COLOR);
    EXPECT_EQ(RequestsSinceMark().back(), "81 04");
    EXPECT_EQ(sent[1].bytes[16], devlink::CMD_PGM);
    EXPECT_GE(sent[1].at_ms, sent[0].at_ms + devlink::kAckWaitMs);
    EXPECT_EQ(Image(IDC_BTN_PGM3), IDB_PGM1_RED + 2);
    EXPECT_EQ(Image(IDC_BTN_PVW4), IDB_PVW4_GREEN);
    // The wait's own lines come first, whole.
    const auto& lines = trace.lines();
    const auto timed_out = std::find(lines.begin(), lines.end(), "wait time over \n");
    ASSERT_NE(timed_out, lines.end());
}

TEST_F(LivePanelTest, AKeyAbandonsAFollowReadAndFollowingResumes) {
    OpenPanel(Sources(1, 2));
    DeviceA().answers_state = false;
    const std::size_t mark = Mark();
    const std::uint64_t start = fake.elapsed_ms();
    QueueClick(IDC_BTN_PGM3);

    FollowOnce();

    EXPECT_EQ(trace.Count("state read abandoned \n"), 1);
    EXPECT_EQ(trace.Count("wait time over \n"), 0);
    EXPECT_LT(fake.elapsed_ms() - start, devlink::kStateReadWaitMs);
    EXPECT_EQ(fake.open_socket_count(), 0u);
    ReturnToEventLoop();
    const auto sent = SentSince(mark);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].bytes[16], devlink::CMD_READ_STATE);
    EXPECT_EQ(RequestsSinceMark().back(), "80 03");
    EXPECT_LT(sent[1].at_ms - sent[0].at_ms, devlink::kStateReadWaitMs);
    // The key's own exchange waits as always: its pause is not cut short.
    EXPECT_GE(fake.elapsed_ms() - sent[1].at_ms, devlink::kSendPauseMs);
    EXPECT_FALSE(hub->silent_since().has_value()) << "an abandoned read is no silence";

    // The next turn reads again, in full.
    FollowOnce();
    EXPECT_EQ(CountSent(devlink::CMD_READ_STATE, mark), 2u);
    EXPECT_EQ(trace.Count("wait time over \n"), 1);
}

TEST_F(LivePanelTest, NoReadStartsBetweenAKeysPressAndItsRelease) {
    OpenPanel(Sources(1, 2));
    DeviceA().answers_state = false;  // commands are still taken
    const std::size_t mark = Mark();
    // The press ends a follow read; the release comes a moment later, as
    // the next read would begin.
    QueueMouse(IDC_BTN_PVW3, QEvent::MouseButtonPress);
    FollowOnce();
    ReturnToEventLoop();
    ASSERT_TRUE(panel()->GetDlgItemAs<QAbstractButton>(IDC_BTN_PVW3)->isDown());
    QueueMouse(IDC_BTN_PVW3, QEvent::MouseButtonRelease);
    const std::uint64_t released = fake.elapsed_ms();
    FollowOnce();
    ReturnToEventLoop();

    // The frame leaves as the key is let go; a read comes only after it.
    const auto sent = SentSince(mark);
    const auto pvw = std::find_if(sent.begin(), sent.end(), [](const auto& datagram) {
        return datagram.bytes[16] == devlink::CMD_PVW;
    });
    ASSERT_NE(pvw, sent.end());
    EXPECT_EQ(pvw - sent.begin(), 1) << "a read began under the key";
    EXPECT_EQ(pvw->bytes[17], 3);
    EXPECT_LT(pvw->at_ms - released, 20u);
}

TEST_F(LivePanelTest, OnlyAChangedRecordIsMirrored) {
    OpenPanel(Sources(1, 2));
    trace.Clear();
    FollowOnce();
    EXPECT_EQ(trace.Count("rev sucess \n"), 1);
    EXPECT_EQ(trace.Count("XPOS = 0 \n"), 0) << "the same record was mirrored again";

    DeviceA().SetState(Sources(4, 9));  // changed on the switcher's own panel
    FollowOnce();
    EXPECT_EQ(trace.Count("XPOS = 0 \n"), 1);
    EXPECT_EQ(Image(IDC_BTN_PGM4), IDB_PGM4_RED);
    EXPECT_EQ(Image(IDC_BTN_PVW_BAR), IDB_PVW_BAR_GREEN);
    EXPECT_EQ(Image(IDC_BTN_PGM1), IDB_SRC1);
}

TEST_F(LivePanelTest, NoReadWhileAnAutoRunsOrASliderIsHeld) {
    OpenPanel(Sources(1, 2));
    const std::size_t mark = Mark();
    Click(IDC_BTN_AUTO);
    FollowOnce();
    Tick(VA_ZERIDIVE_6284::kAutoTimer, 50);  // the AUTO ends
    panel()->volume_slider(1)->setSliderDown(true);
    FollowOnce();
    EXPECT_EQ(CountSent(devlink::CMD_READ_STATE, mark), 0u);
    panel()->volume_slider(1)->setSliderDown(false);
    FollowOnce();
    EXPECT_EQ(CountSent(devlink::CMD_READ_STATE, mark), 1u);
}

TEST_F(LivePanelTest, ASilentSwitcherIsShownUntilItAnswersAgain) {
    OpenPanel(Sources(1, 2));
    fake.SetLocalTime({2026, 12, 16, 3, 14, 3, 12});
    DeviceA().answers_state = false;
    FollowOnce();
    ASSERT_TRUE(hub->silent_since().has_value());
    EXPECT_EQ(trace.Count("follow: no answer since 14:03:12 \n"), 1);
    // The doctor says what can be told, with a search at hand.
    EXPECT_TRUE(hub->doctor_note()->text().contains(
        "6284 (10.77.0.11) has not answered a state read since 14:03:12"))
        << hub->doctor_note()->text().toStdString();
    EXPECT_EQ(hub->doctor_note()->fix_caption(), "Search again");
    FollowOnce();  // still silent: said once
    EXPECT_EQ(trace.Count("follow: no answer since 14:03:12 \n"), 1);

    DeviceA().answers_state = true;
    FollowOnce();
    EXPECT_FALSE(hub->silent_since().has_value());
    EXPECT_EQ(trace.Count("follow: the switcher answers again \n"), 1);
    EXPECT_TRUE(hub->doctor_note()->text().isEmpty());
}

TEST_F(LivePanelTest, FollowingIsOffUntilAskedAndTheMenuRemembersIt) {
    QStandardPaths::setTestModeEnabled(true);
    QSettings().remove(kFollowSetting);
    EXPECT_FALSE(Follower().enabled());
    hub->SetFollow(true, 50);
    EXPECT_TRUE(Follower().enabled());
    EXPECT_EQ(Follower().period_ms(), SwitcherFollower::kMinimumPeriodMs);
    hub->SetFollow(false, 1000);
    EXPECT_FALSE(Follower().enabled());
}

TEST(CommandLine, FollowTakesAnOptionalPeriodOfAtLeast200Ms) {
    enum class Outcome { kLine, kAnswer, kError };
    struct Case {
        QStringList arguments;
        std::optional<int> period;  // nullopt: no following
        Outcome outcome;
        QString answer_starts = {};  // kAnswer: how the text to print begins
    };
    const Case cases[] = {
        {{}, std::nullopt, Outcome::kLine},
        {{"--follow"}, 1000, Outcome::kLine},
        {{"--follow=500"}, 500, Outcome::kLine},
        {{"--follow", "500"}, 500, Outcome::kLine},
        {{"--follow", "--osc-port", "9100"}, 1000, Outcome::kLine},
        {{"--follow=20"}, 200, Outcome::kLine},
        {{"--follow", "20"}, 200, Outcome::kLine},
        {{"--follow=0"}, std::nullopt, Outcome::kError},
        {{"--follow", "0"}, std::nullopt, Outcome::kError},
        {{"--follow=fast"}, std::nullopt, Outcome::kError},
        {{"--follow", "fast"}, std::nullopt, Outcome::kError},
        {{"--other"}, std::nullopt, Outcome::kError},
        {{"--help"}, std::nullopt, Outcome::kAnswer, "Usage: VA_ZERIDIVE [options]\n"},
        {{"--follow=0", "--help"}, std::nullopt, Outcome::kAnswer, "Usage: VA_ZERIDIVE"},
        {{"--version"},
         std::nullopt,
         Outcome::kAnswer,
         QString("VA_ZERIDIVE %1\n").arg(vaz::kVersion)},
        {{"--help=1"}, std::nullopt, Outcome::kError},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseCommandLine(c.arguments);
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        ASSERT_EQ(std::holds_alternative<CommandLineError>(parsed), c.outcome == Outcome::kError);
        ASSERT_EQ(std::holds_alternative<CommandLineAnswer>(parsed), c.outcome == Outcome::kAnswer);
        if (const auto* answer = std::get_if<CommandLineAnswer>(&parsed)) {
            EXPECT_TRUE(answer->text.startsWith(c.answer_starts)) << answer->text.toStdString();
            EXPECT_TRUE(answer->text.endsWith('\n'));
        }
        if (const auto* line = std::get_if<CommandLine>(&parsed)) {
            EXPECT_EQ(line->follow_period_ms, c.period);
        }
    }
}

}  // namespace
}  // namespace vaz::windows_test
