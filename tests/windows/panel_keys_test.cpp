// The panel's keys: the frame each sends and the lamps it changes at once.
#include "panel_fixture.h"

namespace vaz::windows_test {
namespace {

using S = devlink::SwitcherAllData;
using Requests = std::vector<std::string>;

// Clicks the panel's keys and compares what went out with what the panel shows. A table of cases
// drives one parameterised test for single presses on a fresh panel, and the tests after it cover
// sequences in which an earlier press, a running timer or the state at opening changes the result.
// OpenPanel sets the starting state and the point from which requests count; MarkRequests moves
// that point when a test needs presses to prepare the panel. Time passes in these tests through
// Tick, so durations are counted in ticks.
struct KeyCase {
    int key;
    const char* request;  // bytes 16 up to the checksum; empty: nothing sent
    // Pairs of a control and the bitmap it must show afterwards. Keys that must go dark are listed
    // beside the one that lights; a lamp left out is not checked.
    std::vector<std::pair<int, int>> images;
};

// All rows start from source 1 on program and 2 on preview. That is why PGM BAR also expects PGM1
// dark, and PVW4 expects PVW2 dark. The program and preview rows share their unlit bitmaps,
// counted up from IDB_SRC1. AUTO is still unlit here because its lamp waits for the first tick.
const KeyCase kKeyCases[] = {
    {IDC_BTN_PGM_BAR, "80 09", {{IDC_BTN_PGM_BAR, IDB_PGM_BAR_RED}, {IDC_BTN_PGM1, IDB_SRC1}}},
    {IDC_BTN_PVW4, "81 04", {{IDC_BTN_PVW4, IDB_PVW4_GREEN}, {IDC_BTN_PVW2, IDB_SRC1 + 1}}},
    {IDC_BTN_RATE2, "B1 01", {{IDC_BTN_RATE2, IDB_RATE2_GREEN}, {IDC_BTN_RATE1, IDB_RATE1}}},
    {IDC_BTN_RATE3, "B1 02", {{IDC_BTN_RATE3, IDB_RATE3_GREEN}}},
    {IDC_BTN_TRANS_MIX, "8D", {{IDC_BTN_TRANS_MIX, IDB_MIX_GREEN}}},
    {IDC_BTN_FADE, "8E", {{IDC_BTN_FADE, IDB_FADE_GREEN}, {IDC_BTN_TRANS_MIX, IDB_MIX}}},
    {IDC_BTN_WIPE_U, "92 25", {{IDC_BTN_WIPE_U, IDB_WIPE_U_GREEN}, {IDC_BTN_TRANS_MIX, IDB_MIX}}},
    {IDC_BTN_WIPE_D, "92 29", {{IDC_BTN_WIPE_D, IDB_WIPE_D_GREEN}}},
    {IDC_BTN_WIPE_L, "92 23", {{IDC_BTN_WIPE_L, IDB_WIPE_L_GREEN}}},
    {IDC_BTN_WIPE_R, "92 27", {{IDC_BTN_WIPE_R, IDB_WIPE_R_GREEN}}},
    {IDC_BTN_FTB, "85", {{IDC_BTN_FTB, IDB_FTB_RED}}},
    {IDC_BTN_STILL, "CD", {{IDC_BTN_STILL, IDB_STILL_GREEN}}},
    {IDC_BTN_PIP, "86 01", {{IDC_BTN_PIP, IDB_PIP_GREEN}}},
    {IDC_BTN_AFV, "CC", {{IDC_BTN_AFV, IDB_AFV_GREEN}}},
    {IDC_BTN_AUDIO_MIX, "CB", {{IDC_BTN_AUDIO_MIX, IDB_MIX_GREEN}, {IDC_BTN_AFV, IDB_AFV}}},
    {IDC_BTN_F1, "", {}},
    {IDC_BTN_F1 + 1, "D0", {}},
    {IDC_BTN_F1 + 2, "22", {}},
    {IDC_BTN_F1 + 4, "", {}},
    {IDC_BTN_CUT, "83", {{IDC_BTN_CUT, IDB_CUT}}},
    {IDC_BTN_AUTO, "84", {{IDC_BTN_AUTO, IDB_AUTO}}},
};

// GoogleTest finds this by argument lookup and prints the control in a failure instead of the raw
// bytes of the struct. It has to stay in the namespace of KeyCase to be found.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << "control " << c.key;
}

// PanelTest is a plain fixture, so the parameter comes from a second base.
class KeyTest : public PanelTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTest, SendsItsFrameAndChangesItsLamp) {
    const KeyCase& c = GetParam();
    OpenPanel(Sources(1, 2));
    Click(c.key);
    // A row without a request expects an empty list, which differs from a list holding one empty
    // string.
    EXPECT_EQ(RequestsSinceMark(), c.request[0] ? Requests{c.request} : Requests{});
    for (const auto& [control, bitmap] : c.images) {
        EXPECT_EQ(Image(control), bitmap) << "control " << control;
    }
    if (c.request[0]) {
        // The last datagram of all must have gone to device A. A key that sends nothing is left
        // out, as the last datagram would then be an older one.
        EXPECT_EQ(fake.sent().back().to, testing_support::kDeviceA);
    }
}

// Names each case by its control id, because test names must be unique and free of punctuation. A
// key can therefore have one row in the table; a second would repeat the name.
INSTANTIATE_TEST_SUITE_P(Keys, KeyTest, ::testing::ValuesIn(kKeyCases), [](const auto& test) {
    return "Control" + std::to_string(test.param.key);
});

TEST_F(PanelTest, CutSwapsTheRowsAndTracesTheSend) {
    struct Case {
        std::uint8_t pgm, pvw;
        std::vector<std::pair<int, int>> images;
    };
    // The three rows are an ordinary swap, the same source on both rows, where both lamps stay
    // lit, and an empty preview. In the last one program ends on 0, so PGM1 goes dark and PVW1
    // lights.
    const Case cases[] = {
        {2,
         3,
         {{IDC_BTN_PGM3, IDB_PGM1_RED + 2},
          {IDC_BTN_PVW2, IDB_PVW1_GREEN + 1},
          {IDC_BTN_PGM2, IDB_SRC1 + 1},
          {IDC_BTN_PVW3, IDB_SRC1 + 2}}},
        {9, 9, {{IDC_BTN_PGM_BAR, IDB_PGM_BAR_RED}, {IDC_BTN_PVW_BAR, IDB_PVW_BAR_GREEN}}},
        {1, 0, {{IDC_BTN_PGM1, IDB_SRC1}, {IDC_BTN_PVW1, IDB_PVW1_GREEN}}},
    };
    for (const Case& c : cases) {
        OpenPanel(Sources(c.pgm, c.pvw));
        Click(IDC_BTN_CUT);
        EXPECT_EQ(RequestsSinceMark(), Requests{"83"});
        // Compares the whole trace in order, so the rows must swap after the send. The 20 fits a
        // frame without payload: 16 bytes, the code and a checksum of 3.
        EXPECT_EQ(trace.lines(),
                  (std::vector<std::string>{"sendRet 20\n", "send cut\n", "SwitchPvmPgm  \n"}));
        for (const auto& [control, bitmap] : c.images) {
            // The sources are cast to int below because a uint8_t would print as a character.
            EXPECT_EQ(Image(control), bitmap)
                << int(c.pgm) << "/" << int(c.pvw) << " control " << control;
        }
        EXPECT_EQ(Lamps().pgmLamp, c.pvw);
        EXPECT_EQ(Lamps().pvwLamp, c.pgm);
    }
}

TEST_F(PanelTest, AutoLightsRedRunsFiftyTicksAndSwapsOnce) {
    OpenPanel(Sources(1, 2));
    Click(IDC_BTN_AUTO);
    EXPECT_EQ(RequestsSinceMark(), Requests{"84"});
    // The click sends the frame and starts the timer, but progress begins with the first tick.
    EXPECT_EQ(hub->panel_state().c_nb_auto, 0);
    Tick(VA_ZERIDIVE_6284::kAutoTimer);
    EXPECT_EQ(Image(IDC_BTN_AUTO), IDB_AUTO_RED);
    // With the tick before, this makes 49 of 50: the last moment at which the key is still red and
    // the rows are unchanged.
    Tick(VA_ZERIDIVE_6284::kAutoTimer, 48);
    EXPECT_EQ(Image(IDC_BTN_AUTO), IDB_AUTO_RED);
    EXPECT_EQ(Image(IDC_BTN_PGM1), IDB_PGM1_RED);  // not swapped yet
    // The fiftieth tick ends the transition: the lamp goes dark, the rows swap and the timer
    // stops, all in one step.
    Tick(VA_ZERIDIVE_6284::kAutoTimer);
    EXPECT_EQ(Image(IDC_BTN_AUTO), IDB_AUTO);
    EXPECT_EQ(Image(IDC_BTN_PGM2), IDB_PGM1_RED + 1);
    EXPECT_EQ(Image(IDC_BTN_PVW1), IDB_PVW1_GREEN);
    EXPECT_FALSE(panel()->IsTimerRunning(VA_ZERIDIVE_6284::kAutoTimer));
    EXPECT_EQ(trace.Count("SwitchPvmPgm  \n"), 1);
    // The counter rises by 2 a tick, so fifty ticks trace 2, 4 and so on up to 100, and a repeated
    // or skipped value would break a count.
    for (int value = 2; value <= 100; value += 2) {
        EXPECT_EQ(trace.Count("m_p_glo_main_set_or_get_dlg->c_nb_auto = " + std::to_string(value) +
                              " \n"),
                  1);
    }
}

TEST_F(PanelTest, SecondAutoWhileRunningSendsNothing) {
    OpenPanel(Sources(1, 2));
    Click(IDC_BTN_AUTO);
    // The second press comes after a tick, when the transition is under way, and the frame list
    // must still hold the first press alone.
    Tick(VA_ZERIDIVE_6284::kAutoTimer);
    Click(IDC_BTN_AUTO);
    EXPECT_EQ(RequestsSinceMark(), Requests{"84"});
    EXPECT_EQ(trace.Count(" is auto now ,return \n"), 1);
}

TEST_F(PanelTest, CutDuringAutoSwapsAtOnceAndBackAtTheEnd) {
    OpenPanel(Sources(1, 2));
    Click(IDC_BTN_AUTO);
    Tick(VA_ZERIDIVE_6284::kAutoTimer);
    Click(IDC_BTN_CUT);
    EXPECT_EQ(Lamps().pgmLamp, 2);
    // These 49 ticks and the one before the cut complete the fifty. The sources go from 1/2 to 2/1
    // at the cut and back to 1/2 at the end, because the end swaps whatever is there and does not
    // remember the start.
    Tick(VA_ZERIDIVE_6284::kAutoTimer, 49);
    EXPECT_EQ(Lamps().pgmLamp, 1);
    EXPECT_EQ(Image(IDC_BTN_PGM1), IDB_PGM1_RED);
    EXPECT_EQ(Image(IDC_BTN_PVW2), IDB_PVW1_GREEN + 1);
}

TEST_F(PanelTest, RateKeysDuringAutoSendButKeepTheirLamps) {
    OpenPanel(Sources(1, 2));
    Click(IDC_BTN_RATE2);
    Click(IDC_BTN_AUTO);
    Tick(VA_ZERIDIVE_6284::kAutoTimer);
    // Leaves the frames of the preparing RATE2 and AUTO out of the comparison.
    MarkRequests();
    Click(IDC_BTN_RATE3);
    Click(IDC_BTN_RATE2);
    EXPECT_EQ(RequestsSinceMark(), (Requests{"B1 02", "B1 01"}));
    EXPECT_EQ(Image(IDC_BTN_RATE2), IDB_RATE2_GREEN);
    EXPECT_EQ(Image(IDC_BTN_RATE3), IDB_RATE3);
}

TEST_F(PanelTest, SourceKeyPressedTwiceSendsTwiceAndLightsOnce) {
    OpenPanel(Sources(1, 2));
    Click(IDC_BTN_PVW4);
    // Darkens the key behind the panel's back. The second press still sends, but as the source has
    // not changed it does not draw the lamp again.
    hub->key_buttons().ShowKeyImage(IDC_BTN_PVW4, IDB_SRC4);  // a second lighting would show again
    Click(IDC_BTN_PVW4);
    EXPECT_EQ(RequestsSinceMark(), (Requests{"81 04", "81 04"}));
    EXPECT_EQ(Image(IDC_BTN_PVW4), IDB_SRC4);
}

TEST_F(PanelTest, MixAfterLeftDarkensTheArrowsAndLeftAgainDarkensMix) {
    OpenPanel({});
    Click(IDC_BTN_WIPE_L);
    Click(IDC_BTN_TRANS_MIX);
    for (const int arrow : {IDC_BTN_WIPE_U, IDC_BTN_WIPE_D, IDC_BTN_WIPE_L, IDC_BTN_WIPE_R}) {
        // The unlit bitmap comes from the same table the panel model offers, so every control used
        // here must have an entry in it.
        EXPECT_EQ(Image(arrow), FindKeyImages(arrow)->unlit) << arrow;
    }
    EXPECT_EQ(Image(IDC_BTN_TRANS_MIX), IDB_MIX_GREEN);
    Click(IDC_BTN_WIPE_L);
    EXPECT_EQ(Image(IDC_BTN_WIPE_L), IDB_WIPE_L_GREEN);
    EXPECT_EQ(Image(IDC_BTN_TRANS_MIX), IDB_MIX);
    EXPECT_EQ(Image(IDC_BTN_FADE), IDB_FADE);
}

TEST_F(PanelTest, FtbTogglesItsLampBlinkAndExpectedRecord) {
    OpenPanel({});
    Click(IDC_BTN_FTB);
    EXPECT_EQ(Image(IDC_BTN_FTB), IDB_FTB_RED);
    EXPECT_TRUE(panel()->IsTimerRunning(VA_ZERIDIVE_6284::kFtbBlinkTimer));
    EXPECT_EQ(panel()->TimerPeriod(VA_ZERIDIVE_6284::kFtbBlinkTimer), 500);
    // Two records are kept apart here: the press changes the expected one at once, while the
    // link's own waits for a read.
    EXPECT_EQ(hub->session().expected_record().FTB, 1);
    EXPECT_EQ(Link().record().FTB, 0) << "the record is only ever what was read";
    // The comma runs the tick first and then yields the image it left, so both values are taken
    // after a blink step.
    const int first = (Tick(VA_ZERIDIVE_6284::kFtbBlinkTimer), Image(IDC_BTN_FTB));
    const int second = (Tick(VA_ZERIDIVE_6284::kFtbBlinkTimer), Image(IDC_BTN_FTB));
    EXPECT_NE(first, second);
    // Exactly one of the two images is the unlit one. This proves the blinking without fixing
    // which phase comes first.
    EXPECT_TRUE((first == IDB_FTB) != (second == IDB_FTB));
    Click(IDC_BTN_FTB);
    EXPECT_EQ(Image(IDC_BTN_FTB), IDB_FTB);
    // A timer left running would light the dark key again at its next tick.
    EXPECT_FALSE(panel()->IsTimerRunning(VA_ZERIDIVE_6284::kFtbBlinkTimer));
    EXPECT_EQ(hub->session().expected_record().FTB, 0);
    EXPECT_EQ(RequestsSinceMark(), (Requests{"85", "85"}));
}

TEST_F(PanelTest, FirstPressAfterTheSwitcherReportedAKeyOnSwitchesItOff) {
    // The key states are taken from the reported record at opening, so the first press turns off
    // instead of on. PIP shows it in its payload, 00 for off; FTB and STILL send the same frame
    // either way, and their lamps have to show it.
    devlink::SwitcherAllData on;
    on.FTB = 1;
    on.PIP_State = 1;
    on.StillState = 1;
    OpenPanel(on);
    Click(IDC_BTN_FTB);
    Click(IDC_BTN_PIP);
    Click(IDC_BTN_STILL);
    EXPECT_EQ(RequestsSinceMark(), (Requests{"85", "86 00", "CD"}));
    EXPECT_EQ(Image(IDC_BTN_FTB), IDB_FTB);
    EXPECT_FALSE(panel()->IsTimerRunning(VA_ZERIDIVE_6284::kFtbBlinkTimer));
    EXPECT_EQ(Image(IDC_BTN_PIP), IDB_PIP);
    EXPECT_EQ(Image(IDC_BTN_STILL), IDB_STILL);
    EXPECT_NE(ShownPage<Class_switcher_init>(), nullptr);
}

TEST_F(PanelTest, PipKeyShowsAndLeavesThePipPage) {
    OpenPanel({});
    Click(IDC_BTN_PIP);
    EXPECT_NE(ShownPage<class_switcher_pip>(), nullptr);
    // The page has a fixed place inside the panel: 320 by 360 pixels, with its corner at 920, 100.
    EXPECT_EQ(panel()->page()->geometry(), QRect(920, 100, 320, 360));
    Click(IDC_BTN_PIP);
    EXPECT_NE(ShownPage<Class_switcher_init>(), nullptr);
    EXPECT_EQ(Link().record().PIP_State, 0);  // the key leaves the record alone
}

TEST_F(PanelTest, AudioModeKeysSetTheMixerControls) {
    OpenPanel({});
    Click(IDC_BTN_AUDIO_MIX);
    EXPECT_TRUE(panel()->channel_list(1)->isEnabled());
    EXPECT_TRUE(panel()->volume_slider(2)->isEnabled());
    Click(IDC_BTN_AFV);
    // The second press sends again but does not toggle: AFV stays lit and MIX stays dark.
    Click(IDC_BTN_AFV);
    EXPECT_EQ(RequestsSinceMark(), (Requests{"CB", "CC", "CC"}));
    EXPECT_EQ(Image(IDC_BTN_AFV), IDB_AFV_GREEN);
    EXPECT_EQ(Image(IDC_BTN_AUDIO_MIX), IDB_MIX);
    EXPECT_FALSE(panel()->channel_list(1)->isEnabled());
    EXPECT_FALSE(panel()->channel_list(2)->isEnabled());
    EXPECT_FALSE(panel()->volume_slider(2)->isEnabled());
    // Volume 1 remains usable in AFV, while the channel lists and volume 2 are switched off.
    EXPECT_TRUE(panel()->volume_slider(1)->isEnabled());
}

TEST_F(PanelTest, ChannelListsSendTheSourceCodeNotTheIndex) {
    OpenPanel({});
    // The channel lists are enabled in MIX, so this press has to come before the choices.
    Click(IDC_BTN_AUDIO_MIX);
    MarkRequests();
    // Setting the index in code does not raise activated, which Qt keeps for the user's own
    // choice, so the helper emits it as well.
    const auto choose = [](QComboBox* list, int index) {
        list->setCurrentIndex(index);
        emit list->activated(index);
    };
    choose(panel()->channel_list(1), 6);  // MIC2
    choose(panel()->channel_list(1), 0);  // RCA
    choose(panel()->channel_list(2), 1);  // IN 1
    // The codes do not follow the list order: entry 6 sends 00, entry 0 sends 07, and entry 1 of
    // the second list sends 03. The first byte tells the two lists apart.
    EXPECT_EQ(RequestsSinceMark(), (Requests{"B9 00", "B9 07", "BA 03"}));
}

TEST_F(PanelTest, VolumeDragSendsOnceOnRelease) {
    devlink::SwitcherAllData mixer;
    mixer.AudioType = 1;
    mixer.AudioVol2 = 100;
    OpenPanel(mixer);
    QSlider* slider = panel()->volume_slider(2);
    // The label follows through 90, 60 and 35, but no frame leaves until the release.
    for (const int position : {90, 60, 35}) slider->setValue(position);
    EXPECT_EQ(panel()->volume_value_label(2).GetWindowText(), "35");
    EXPECT_TRUE(RequestsSinceMark().empty());
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(5, 5));
    // 35 is 23 in hex, and the positions passed on the way are never sent. Channel 2 has the code
    // CF, channel 1 the CE used below.
    EXPECT_EQ(RequestsSinceMark(), Requests{"CF 23"});
    EXPECT_EQ(Lamps().vol2, 35);
    EXPECT_EQ(trace.Count(" 35  esc  \n"), 1);

    MarkRequests();
    panel()->volume_slider(1)->setValue(7);
    QTest::mouseRelease(panel()->volume_slider(1), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(RequestsSinceMark(), Requests{"CE 07"});
}

TEST_F(PanelTest, EnterAndEscapeAreSwallowedByThePanel) {
    OpenPanel(Sources(1, 2));
    // The keys go to CUT, so a Return that got through as a press would show as a cut frame.
    QWidget* cut = panel()->GetDlgItem(IDC_BTN_CUT);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) QTest::keyClick(cut, key);
    EXPECT_EQ(trace.Count(" mian  esc  \n"), 2);
    EXPECT_TRUE(RequestsSinceMark().empty());
    EXPECT_NE(panel(), nullptr);
    EXPECT_TRUE(hub->HasWindow());
}

TEST_F(PanelTest, FunctionKeysFlashAndGoDarkTogether) {
    OpenPanel({});
    Click(IDC_BTN_F1 + 4);
    // Three ticks pass before the second key is pressed, to show that the press starts the flash
    // time anew for both.
    Tick(VA_ZERIDIVE_6284::kFunctionFlashTimer, 3);
    EXPECT_EQ(Image(IDC_BTN_F1 + 4), IDB_F1_GREEN + 4);
    Click(IDC_BTN_F1 + 5);
    // 19 ticks after the second press both are lit, although the first has had 22. The twentieth
    // darkens them together.
    Tick(VA_ZERIDIVE_6284::kFunctionFlashTimer, 19);
    EXPECT_EQ(Image(IDC_BTN_F1 + 4), IDB_F1_GREEN + 4);
    EXPECT_EQ(Image(IDC_BTN_F1 + 5), IDB_F1_GREEN + 5);
    Tick(VA_ZERIDIVE_6284::kFunctionFlashTimer);
    // Walks the ids from F1 to F8, which must be consecutive, and so also covers keys that were
    // never pressed.
    for (int id = IDC_BTN_F1; id <= IDC_BTN_F8; ++id)
        EXPECT_EQ(Image(id), FindKeyImages(id)->unlit);
    EXPECT_FALSE(panel()->IsTimerRunning(VA_ZERIDIVE_6284::kFunctionFlashTimer));
}

TEST_F(PanelTest, F1ShowsTheResolutionPageOnce) {
    OpenPanel({});
    Click(IDC_BTN_PIP);
    Click(IDC_BTN_F1);
    ASSERT_NE(ShownPage<Class_switcher_reso>(), nullptr);
    // F1 replaces the PIP page but does not switch PIP off, so its key stays lit.
    EXPECT_EQ(Image(IDC_BTN_PIP), IDB_PIP_GREEN);
    // The name marks this very page object. A page built anew by the second press would not carry
    // it.
    panel()->page()->setObjectName("shown");
    Click(IDC_BTN_F1);
    EXPECT_EQ(panel()->page()->objectName(), "shown");
}

}  // namespace
}  // namespace vaz::windows_test
