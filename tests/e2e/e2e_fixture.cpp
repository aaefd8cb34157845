/*
 * Runs one scenario against a freshly started program: SetUp launches it and waits for its main
 * window, and TearDown stops it and deletes its folder. The helpers in between click on the
 * screen, then poll the simulator's log, the program's trace or a screenshot until the effect
 * appears or the wait gives up. Frames are counted from a mark taken in SetUp, so the program must
 * not start before that mark is set.
 */
#include "e2e_fixture.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iostream>

#include "bounded_wait.h"
#include "link/command_catalogue.h"

namespace e2e {
namespace {

// The program's windows carry its name as their class.
constexpr const char* kProgramClass = "VA_ZERIDIVE";
constexpr const char* kMainWindowTitle = "KT_6284";
// A dropped-down list is a window of its own, titled with the program's name.
constexpr const char* kListTitle = "VA_ZERIDIVE";
constexpr std::size_t kTraceLinesOnFailure = 40;
// Pixels in from a list's right edge, enough to land on its arrow.
constexpr int kListArrowInset = 8;

// mkdtemp replaces the X's in place, so the pattern itself becomes the folder's path. An empty
// result means failure, which SetUp turns into a failed assertion.
std::string MakeWorkDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vaz-e2e-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

std::optional<XWindow> ShownWithTitle(const std::string& title) {
    for (XWindow& window : VisibleWindows(kProgramClass)) {
        if (window.title == title) return std::move(window);
    }
    return std::nullopt;
}

bool ListDropped() {
    return ShownWithTitle(kListTitle).has_value();
}

}  // namespace

E2eTest::E2eTest()
    : work_dir_(MakeWorkDir()), trace_(work_dir_ + "/trace.txt"), sim_log_(lab::Lab().sim_log) {}

// A fatal failure here skips the scenario's body, but TearDown still runs.
void E2eTest::SetUp() {
    ASSERT_FALSE(work_dir_.empty()) << "no work folder";
    // The log may already hold frames from earlier scenarios. With 12 frames logged, Received
    // starts looking at index 12.
    frames_before_ = ReceivedFrames(sim_log_).size();
    ASSERT_TRUE(
        program_.Start(work_dir_ + "/trace.txt", work_dir_ + "/errors.txt", ProgramArguments()))
        << "the program did not start";
    ASSERT_TRUE(WaitUntil([] { return ShownWithTitle(kMainWindowTitle).has_value(); }))
        << "the main window never appeared";
}

bool E2eTest::FrontPanel(const std::string& command) const {
    std::ofstream control(lab::Lab().sim_control);
    control << command << '\n';
    // Flushed before the stream is tested, so a failed write shows in the result and not only when
    // the file closes.
    control.flush();
    return static_cast<bool>(control);
}

void E2eTest::TearDown() {
    // Stopped first so that the trace and error files are finished when their tails are printed;
    // the folder goes last because both files are in it.
    program_.Stop();
    if (HasFailure()) {
        std::cerr << "--- the program's last trace lines:" << trace_.Tail(kTraceLinesOnFailure)
                  << "\n--- and its errors:"
                  << TraceFile(work_dir_ + "/errors.txt").Tail(kTraceLinesOnFailure) << "\n---\n";
    }
    std::error_code ignored;
    std::filesystem::remove_all(work_dir_, ignored);
}

devlink::SwitcherAllData E2eTest::SimState(std::size_t device) const {
    const auto state = sim_log_.DeviceState(Name(device));
    // ASSERT needs a void function, so a missing state is recorded as a non-fatal failure and the
    // caller carries on with a default state.
    if (!state) ADD_FAILURE() << "no state of " << Name(device) << " in the simulator's log";
    return state.value_or(devlink::SwitcherAllData{});
}

void E2eTest::SearchAndOpenFirstPanel() {
    // Counted before the click, or a quick read could be included in the old count and the wait
    // would then expect one more.
    const std::size_t reads = Received(devlink::CMD_READ_STATE).size();
    ASSERT_TRUE(Click(layout::kScanning.rect.Centre()));
    // One such line is enough, so this suits a scenario's first search; a later one has to wait
    // for a higher count.
    ASSERT_TRUE(WaitForTrace("search  over \n")) << "the search never ended";
    ASSERT_TRUE(WaitForReceived(devlink::CMD_READ_STATE, reads + 1))
        << "the new panel read no state";
    ExpectLampsOf(SimState(0));
}

std::vector<ReceivedFrame> E2eTest::Received(std::uint8_t code) const {
    std::vector<ReceivedFrame> frames = ReceivedFrames(sim_log_);
    std::vector<ReceivedFrame> matching;
    for (std::size_t i = frames_before_; i < frames.size(); ++i) {
        if (frames[i].Code() == code) matching.push_back(std::move(frames[i]));
    }
    return matching;
}

bool E2eTest::WaitForReceived(std::uint8_t code, std::size_t count) const {
    // Reads the log again on each poll. More frames than asked for also pass, so a test that needs
    // an exact number must check it separately.
    return WaitUntil([&] { return Received(code).size() >= count; });
}

void E2eTest::Settle() {
    const std::size_t seen = Received(devlink::CMD_F2).size();
    ASSERT_TRUE(Click(layout::kF2.rect.Centre()));
    ASSERT_TRUE(WaitForReceived(devlink::CMD_F2, seen + 1)) << "F2 never reached the switcher";
}

bool E2eTest::WaitForTrace(std::string_view text, std::size_t count) const {
    return WaitUntil([&] { return trace_.Count(text) >= count; });
}

void E2eTest::ExpectLamps(const std::vector<LampCheck>& checks) {
    std::optional<QImage> screen;  // the last screen grabbed
    const auto all_shown = [&] {
        // If a grab fails, the previous screenshot is kept and judged again.
        if (std::optional<QImage> grabbed = GrabScreen()) screen = std::move(grabbed);
        if (!screen) return false;
        for (const LampCheck& check : checks) {
            if (LampOf(*screen, check.key.rect) != check.lamp) return false;
        }
        return true;
    };
    // After a timeout every key is compared once more, so the failure names each wrong lamp and
    // not just the first.
    if (WaitUntil(all_shown)) return;
    ASSERT_TRUE(screen) << "no screenshot";
    for (const LampCheck& check : checks) {
        EXPECT_STREQ(LampName(LampOf(*screen, check.key.rect)), LampName(check.lamp))
            << check.key.name;
    }
}

void E2eTest::ExpectLampsOf(const devlink::SwitcherAllData& state) {
    std::vector<LampCheck> checks;
    for (std::size_t i = 0; i < std::size(layout::kSources); ++i) {
        const std::uint8_t source = layout::kSources[i];
        // Codes are compared, not positions: pgmCh 9 expects red on the fifth key, BAR, and dark
        // on the other four.
        checks.push_back({layout::kPgmKeys[i], source == state.pgmCh ? Lamp::kRed : Lamp::kUnlit});
        checks.push_back(
            {layout::kPvwKeys[i], source == state.pvwCh ? Lamp::kGreen : Lamp::kUnlit});
    }
    const auto lit = [](bool on) { return on ? Lamp::kGreen : Lamp::kUnlit; };
    checks.push_back({layout::kAfv, lit(state.AudioType == 0)});
    checks.push_back({layout::kAudioMix, lit(state.AudioType == 1)});
    constexpr std::uint8_t kMix = 1, kFade = 2, kWipe = 4;
    checks.push_back({layout::kTransMix, lit(state.TransType == kMix)});
    checks.push_back({layout::kFade, lit(state.TransType == kFade)});
    // The wipe direction counts only while the transition is a wipe; with MIX or FADE chosen all
    // four direction keys must be dark, whatever WipeType holds.
    const bool wipe = state.TransType == kWipe;
    // Wipe codes: 0 left, 2 up, 4 right, 6 down.
    checks.push_back({layout::kWipeLeft, lit(wipe && state.WipeType == 0)});
    checks.push_back({layout::kWipeUp, lit(wipe && state.WipeType == 2)});
    checks.push_back({layout::kWipeRight, lit(wipe && state.WipeType == 4)});
    checks.push_back({layout::kWipeDown, lit(wipe && state.WipeType == 6)});
    for (std::size_t rate = 0; rate < std::size(layout::kRates); ++rate) {
        // Rate counts from zero, so 0 lights RATE1 and 2 lights RATE3.
        checks.push_back({layout::kRates[rate], lit(state.Rate == rate)});
    }
    if (state.FTB != 1) checks.push_back({layout::kFtb, Lamp::kUnlit});
    checks.push_back({layout::kPip, lit(state.PIP_State == 1)});
    checks.push_back({layout::kStill, lit(state.StillState == 1)});
    checks.push_back({layout::kCut, Lamp::kUnlit});
    checks.push_back({layout::kAuto, Lamp::kUnlit});
    ExpectLamps(checks);
}

Lamp E2eTest::LampNow(const layout::Control& key) const {
    const std::optional<QImage> screen = GrabScreen();
    // A failed grab gives kNone, so a caller polling for red or dark simply tries again.
    return screen ? LampOf(*screen, key.rect) : Lamp::kNone;
}

std::optional<XWindow> E2eTest::ProgramWindow(const std::string& title) const {
    return ShownWithTitle(title);
}

// The index starts at zero, and count must equal the number of entries really in the list, since
// the click position is worked out from both.
void E2eTest::ChooseInList(const layout::Control& list, int index, int count) {
    const ScreenRect& rect = list.rect;
    ASSERT_TRUE(Click({rect.x + rect.width - kListArrowInset, rect.y + rect.height / 2}));
    std::optional<XWindow> dropped;
    ASSERT_TRUE(WaitUntil([&] { return (dropped = ShownWithTitle(kListTitle)).has_value(); }))
        << list.name << " did not drop down";
    // The click goes to the middle of the entry: in a window 140 pixels high with 7 entries, index
    // 3 gives 140 * 7 / 14 = 70, halfway down the fourth.
    const std::optional<ScreenRect> entries = GeometryOf(*dropped);
    ASSERT_TRUE(entries);
    // The entries share the dropped-down window's height evenly.
    ASSERT_TRUE(Click({entries->x + entries->width / 2,
                       entries->y + entries->height * (2 * index + 1) / (2 * count)}));
    // Until the old list is gone, a following ChooseInList could find it and take it for its own.
    ASSERT_TRUE(WaitUntil([] { return !ListDropped(); })) << list.name << " stayed open";
}

}  // namespace e2e
