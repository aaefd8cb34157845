// The state record on the panel's lamps and controls, and SYNCHORN.
#include "panel_fixture.h"

namespace vaz::windows_test {
namespace {

// One record and what the panel must show for it. The images name only the controls that matter to
// the row, so a control left out is not checked; ch1 and ch2 are the texts of the two channel
// lists, and page is the expected pageShown.
struct MirrorCase {
    const char* name;
    devlink::SwitcherAllData state;
    std::vector<std::pair<int, int>> images;  // control, bitmap
    QString ch1, ch2;
    bool combos_enabled;
    bool vol2_enabled;
    int vol1, vol2;
    bool blinking;
    std::uint8_t page;
};

// Builds a record from pairs of member pointer and value, so a row names only the fields it is
// about. Fields not named keep their defaults, and for a field named twice the last value stands.
devlink::SwitcherAllData Record(
    std::initializer_list<std::pair<std::uint8_t devlink::SwitcherAllData::*, std::uint8_t>>
        fields) {
    devlink::SwitcherAllData state;
    for (const auto& [field, value] : fields) state.*field = value;
    return state;
}

using S = devlink::SwitcherAllData;

// The rows pin how values map to lamps. In EverythingOn, pvwCh 9 lights the PVW bar and no source
// key, TransType 4 with WipeType 6 lights WIPE_D, Rate 2 lights the third rate key, and PIP_State
// 1 brings page 3. Zero is a value too: in the cleared record AudioType 0 lights AFV and Rate 0
// the first rate key, while pgmCh 0 leaves PGM1 dark.
const MirrorCase kMirrorCases[] = {
    {"ClearedRecord",
     {},
     {{IDC_BTN_PGM1, IDB_SRC1},
      {IDC_BTN_PVW1, IDB_SRC1},
      {IDC_BTN_AFV, IDB_AFV_GREEN},
      {IDC_BTN_AUDIO_MIX, IDB_MIX},
      {IDC_BTN_FTB, IDB_FTB},
      {IDC_BTN_PIP, IDB_PIP},
      {IDC_BTN_STILL, IDB_STILL},
      {IDC_BTN_RATE1, IDB_RATE1_GREEN},
      {IDC_BTN_TRANS_MIX, IDB_MIX},
      {IDC_BTN_FADE, IDB_FADE},
      {IDC_BTN_WIPE_U, IDB_WIPE_U}},
     "MIC2",
     "MIC2",
     false,
     false,
     0,
     0,
     false,
     0},
    {"EverythingOn",
     Record({{&S::pgmCh, 2},
             {&S::pvwCh, 9},
             {&S::AudioType, 1},
             {&S::AudioCh1, 7},
             {&S::AudioCh2, 3},
             {&S::AudioVol1, 35},
             {&S::AudioVol2, 100},
             {&S::TransType, 4},
             {&S::WipeType, 6},
             {&S::FTB, 1},
             {&S::PIP_State, 1},
             {&S::StillState, 1},
             {&S::Rate, 2}}),
     {{IDC_BTN_PGM2, IDB_PGM1_RED + 1},
      {IDC_BTN_PGM1, IDB_SRC1},
      {IDC_BTN_PVW_BAR, IDB_PVW_BAR_GREEN},
      {IDC_BTN_PVW2, IDB_SRC1 + 1},
      {IDC_BTN_AUDIO_MIX, IDB_MIX_GREEN},
      {IDC_BTN_AFV, IDB_AFV},
      {IDC_BTN_WIPE_D, IDB_WIPE_D_GREEN},
      {IDC_BTN_TRANS_MIX, IDB_MIX},
      {IDC_BTN_FADE, IDB_FADE},
      {IDC_BTN_FTB, IDB_FTB_RED},
      {IDC_BTN_PIP, IDB_PIP_GREEN},
      {IDC_BTN_STILL, IDB_STILL_GREEN},
      {IDC_BTN_RATE3, IDB_RATE3_GREEN},
      {IDC_BTN_RATE1, IDB_RATE1}},
     "RCA",
     "IN 1",
     true,
     true,
     35,
     100,
     true,
     3},
    {"Fade",
     Record({{&S::TransType, 2}, {&S::Rate, 1}}),
     {{IDC_BTN_FADE, IDB_FADE_GREEN},
      {IDC_BTN_TRANS_MIX, IDB_MIX},
      {IDC_BTN_RATE2, IDB_RATE2_GREEN}},
     "MIC2",
     "MIC2",
     false,
     false,
     0,
     0,
     false,
     0},
    {"ValuesWithoutMeaningChangeNothing",
     Record({{&S::pgmCh, 5},
             {&S::AudioType, 2},
             {&S::AudioCh1, 1},
             {&S::AudioCh2, 9},
             {&S::TransType, 4},
             {&S::WipeType, 1},
             {&S::PIP_State, 7},
             {&S::Rate, 3}}),
     {{IDC_BTN_PGM1, IDB_SRC1},
      {IDC_BTN_AFV, IDB_AFV},
      {IDC_BTN_AUDIO_MIX, IDB_MIX},
      {IDC_BTN_TRANS_MIX, IDB_MIX},
      {IDC_BTN_WIPE_U, IDB_WIPE_U},
      {IDC_BTN_PIP, IDB_PIP},
      {IDC_BTN_RATE1, IDB_RATE1}},
     // Set-up disables the lists but not volume 2; audio mode 2 changes neither.
     "RCA",
     "RCA",
     false,
     true,
     0,
     0,
     false,
     0},
};

// GoogleTest finds this by the argument's namespace and prints the row's name in a failure instead
// of the bytes of the struct.
void PrintTo(const MirrorCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface rather than TestWithParam, which would bring in testing::Test a second time
// beside the one PanelTest already has.
class MirrorTest : public PanelTest, public ::testing::WithParamInterface<MirrorCase> {};

TEST_P(MirrorTest, ShowsTheRecordOnEveryControl) {
    const MirrorCase& c = GetParam();
    OpenPanel(c.state);
    for (const auto& [control, bitmap] : c.images) {
        EXPECT_EQ(Image(control), bitmap) << "control " << control;
    }
    EXPECT_EQ(panel()->channel_list(1)->currentText(), c.ch1);
    EXPECT_EQ(panel()->channel_list(2)->currentText(), c.ch2);
    // The index is 0 in every row although the text is MIC2 in two of them and RCA in the other
    // two, so only the text tells which channel is shown.
    EXPECT_EQ(panel()->channel_list(1)->currentIndex(), 0);
    EXPECT_EQ(panel()->channel_list(1)->isEnabled(), c.combos_enabled);
    EXPECT_EQ(panel()->channel_list(2)->isEnabled(), c.combos_enabled);
    // Checked apart from the lists, because the two can differ: AudioType 2 leaves the lists
    // disabled and volume 2 enabled.
    EXPECT_EQ(panel()->volume_slider(2)->isEnabled(), c.vol2_enabled);
    EXPECT_TRUE(panel()->volume_slider(1)->isEnabled());
    EXPECT_EQ(panel()->volume_slider(1)->value(), c.vol1);
    EXPECT_EQ(panel()->volume_slider(2)->value(), c.vol2);
    EXPECT_EQ(panel()->volume_value_label(1).GetWindowText(), QString::number(c.vol1));
    EXPECT_EQ(panel()->volume_value_label(2).GetWindowText(), QString::number(c.vol2));
    EXPECT_EQ(panel()->IsTimerRunning(VA_ZERIDIVE_6284::kFtbBlinkTimer), c.blinking);
    EXPECT_EQ(Lamps().pageShown, c.page);
}

// The row's name becomes part of the test's name, so each must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Records, MirrorTest, ::testing::ValuesIn(kMirrorCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PanelTest, MirrorComposesThePipPosition) {
    OpenPanel(Record({{&S::PIP_Rect_X_H, 1},
                      {&S::PIP_Rect_X_L, 44},
                      {&S::PIP_Rect_Y_H, 5},
                      {&S::PIP_Rect_Y_L, 0xA0}}));
    // The high byte counts 256: 1 * 256 + 44 = 300, and for Y 5 * 256 + 160 = 1440.
    EXPECT_EQ(devlink::PipX(Link().record()), 300);
    EXPECT_EQ(devlink::PipY(Link().record()), 1440);
}

TEST_F(PanelTest, SourceRowsAreOnlyRedrawnWhenTheRecordDiffers) {
    OpenPanel(Record({{&S::pgmCh, 2}, {&S::pvwCh, 3}}));
    // Paint the lit keys over; a second read of the same record leaves them.
    hub->key_buttons().ShowKeyImage(IDC_BTN_PGM2, IDB_SRC1 + 1);
    hub->key_buttons().ShowKeyImage(IDC_BTN_PVW3, IDB_SRC1 + 2);
    hub->key_buttons().ShowKeyImage(IDC_BTN_RATE1, IDB_RATE1);
    // Device A still holds the record the panel opened with, so this read brings no difference.
    // The unlit images painted above would turn lit again if the rows were redrawn.
    Click(IDC_BTN_SYNCHORN);
    EXPECT_EQ(Image(IDC_BTN_PGM2), IDB_SRC1 + 1);
    EXPECT_EQ(Image(IDC_BTN_PVW3), IDB_SRC1 + 2);
    EXPECT_EQ(Image(IDC_BTN_RATE1), IDB_RATE1);  // already lit: SetRateLamp returns at once
    EXPECT_EQ(Image(IDC_BTN_AFV), IDB_AFV_GREEN);
}

TEST_F(PanelTest, FollowingRecordsMoveTheTransitionAndFtbLamps) {
    OpenPanel(Record({{&S::TransType, 4}, {&S::WipeType, 6}, {&S::FTB, 1}}));
    EXPECT_EQ(Image(IDC_BTN_WIPE_D), IDB_WIPE_D_GREEN);
    // This changes only what the device will answer; the panel learns of it with the read below.
    // FTB is not named in the new record, so it falls back to its default, which must stop the
    // blinking and restore the plain key.
    DeviceA().SetState(Record({{&S::TransType, 1}}));
    Click(IDC_BTN_SYNCHORN);
    EXPECT_EQ(Image(IDC_BTN_TRANS_MIX), IDB_MIX_GREEN);
    EXPECT_EQ(Image(IDC_BTN_WIPE_D), IDB_WIPE_D);
    EXPECT_FALSE(panel()->IsTimerRunning(VA_ZERIDIVE_6284::kFtbBlinkTimer));
    EXPECT_EQ(Image(IDC_BTN_FTB), IDB_FTB);
}

TEST_F(PanelTest, RateRecordWhileAutoRunsLeavesTheRateLamps) {
    OpenPanel(Record({{&S::Rate, 0}}));
    Click(IDC_BTN_AUTO);
    // One tick puts the automatic transition under way before the new rate is read. Rate 2 would
    // otherwise move the light from the first rate key to the third.
    Tick(VA_ZERIDIVE_6284::kAutoTimer);
    DeviceA().SetState(Record({{&S::Rate, 2}}));
    Click(IDC_BTN_SYNCHORN);
    EXPECT_EQ(Image(IDC_BTN_RATE1), IDB_RATE1_GREEN);
    EXPECT_EQ(Image(IDC_BTN_RATE3), IDB_RATE3);
}

TEST_F(PanelTest, SynchornReplacesThePageByThePlaceholderOrAFreshPipPage) {
    OpenPanel({});
    Click(IDC_BTN_F1);
    ASSERT_NE(ShownPage<Class_switcher_reso>(), nullptr);
    // PIP_State is not set in the record here, so the read replaces the F1 page by the
    // placeholder.
    Click(IDC_BTN_SYNCHORN);
    EXPECT_NE(ShownPage<Class_switcher_init>(), nullptr);
    EXPECT_EQ(Lamps().pageShown, VA_ZERIDIVE_6284::kPlaceholderPage);

    DeviceA().SetState(Record({{&S::PIP_State, 1}, {&S::PIP_Size, 2}}));
    Click(IDC_BTN_SYNCHORN);
    ASSERT_NE(ShownPage<class_switcher_pip>(), nullptr);
    // The name marks this very page object. Comparing addresses would not do, since a new page may
    // be placed where the old one was.
    panel()->page()->setObjectName("earlier PIP page");
    Click(IDC_BTN_SYNCHORN);
    ASSERT_NE(ShownPage<class_switcher_pip>(), nullptr);
    EXPECT_NE(panel()->page()->objectName(), "earlier PIP page");
    // Creating the page twice must leave the size in the record as the device sent it.
    EXPECT_EQ(Link().record().PIP_Size, 2);
}

TEST_F(PanelTest, SynchornWithoutAnswerAppliesTheRecordAsItStands) {
    OpenPanel(Record({{&S::pgmCh, 4}, {&S::PIP_State, 1}}));
    Click(IDC_BTN_PGM1);  // the lamp moves; the record keeps 4
    DeviceA().answers_state = false;
    // Cleared so that the count covers this click alone: exactly one wait may run out.
    trace.Clear();
    Click(IDC_BTN_SYNCHORN);
    EXPECT_EQ(trace.Count("wait time over \n"), 1);
    // The record still says 4, so applying it moves the lamp back from PGM1, and its PIP_State 1
    // still opens the PIP page.
    EXPECT_EQ(Image(IDC_BTN_PGM4), IDB_PGM4_RED);
    EXPECT_EQ(Image(IDC_BTN_PGM1), IDB_SRC1);
    EXPECT_NE(ShownPage<class_switcher_pip>(), nullptr);
}

}  // namespace
}  // namespace vaz::windows_test
