// Show control's scenes that fail are told as failures: the log says "not
// saved" or "not recalled" with the reason and nothing else, the bridge
// sends /vaz/scene/failed NAME REASON, and no /vaz/scene/done, so that a
// cue can tell a failure from a scene done.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bridge/bridge_scenes.h"
#include "bridge_fixture.h"
#include "fake_switcher.h"
#include "link_harness.h"

namespace {

namespace fs = std::filesystem;

// One way for a scene to fail: set_up prepares the folder and the switcher, save picks Save or
// Recall, and reason is compared as a prefix, so that a row can leave out text that follows it.
struct SceneFailure {
    const char* what;
    bool save;
    // Sets the scenes folder (and the switcher) up for the failure.
    std::function<void(const fs::path& scenes, testing_support::FakeSwitcher& switcher)> set_up;
    const char* reason;  // the start of it
};

class BridgeSceneFailures : public testing::Test {
  protected:
    // Finds and chooses the one fake switcher, so that each scene task starts with a switcher in
    // hand. The check is an EXPECT because GoogleTest's ASSERT macros cannot be used in a
    // constructor.
    BridgeSceneFailures() {
        switchers_.Add(testing_support::FakeSwitcher("6284", testing_support::kDeviceA,
                                                     {0x42, 1, 0}, testing_support::State(1, 2)));
        EXPECT_EQ(session_.Search().found, 1u);
        session_.Choose(0);
    }
    // Done here and not at the end of the test, so that the folder also goes when an ASSERT leaves
    // the test early.
    ~BridgeSceneFailures() override { fs::remove_all(data_); }

    void RunTask() {
        // The turns are capped so that a task that never ends fails the test instead of hanging
        // it. The ASSERT below leaves only RunTask; the caller carries on with its own checks.
        for (int turn = 0; turn < 1000 && session_.task_running(); ++turn) session_.RunDue();
        ASSERT_FALSE(session_.task_running());
    }

    // The random number keeps test runs at the same time out of each other's folders.
    fs::path data_ =
        fs::temp_directory_path() / ("vaz-bridge-scenes-" + std::to_string(std::random_device{}()));
    // The order matters: switchers_ and session_ are built from network_, and session_ from
    // windows_ too, so those come first and are destroyed after them.
    net::FakeSystem network_;
    testing_support::FakeSwitchers switchers_{network_};
    testing_support::RecordingWindows windows_;
    testing_support::TraceCapture trace_;
    session::SwitcherSession session_{network_, windows_};
};

TEST_F(BridgeSceneFailures, AFailedSaveOrRecallIsToldAsAFailureAndNeverAsDone) {
    const SceneFailure cases[] = {
        {"save where a file stands in for the scenes folder", true,
         [](const fs::path& scenes, testing_support::FakeSwitcher&) {
             std::ofstream(scenes) << "in the way";
         },
         "cannot make its folder: "},
        {"save onto a folder", true,
         [](const fs::path& scenes, testing_support::FakeSwitcher&) {
             // The folder takes the very name of the scene's file, and the one inside keeps it
             // from being empty, so that a plain remove would not clear it away either.
             fs::create_directories(scenes / "cue.json" / "inside");
         },
         "is a folder"},
        {"save while the switcher does not answer", true,
         [](const fs::path&, testing_support::FakeSwitcher& switcher) {
             switcher.answers_state = false;
         },
         "the switcher did not answer"},
        {"recall of a scene not saved", false,
         [](const fs::path& scenes, testing_support::FakeSwitcher&) {
             // The scenes folder is there but empty, so it is the missing file that fails and not
             // the folder.
             fs::create_directories(scenes);
         },
         "cannot be read: "},
        {"recall of a scene with a bad value", false,
         [](const fs::path& scenes, testing_support::FakeSwitcher&) {
             fs::create_directories(scenes);
             // The bad value stands on the third line of this text, which is the line number the
             // reason must give.
             std::ofstream(scenes / "cue.json")
                 << "{\n  \"version\": 1,\n  \"pip-size\": \"huge\"\n}\n";
         },
         "line 3: pip-size takes small, medium or large"},
        {"recall while the switcher does not answer", false,
         [](const fs::path& scenes, testing_support::FakeSwitcher& switcher) {
             fs::create_directories(scenes);
             // The scene itself is readable, so that the silent switcher is the only cause left
             // for the failure.
             std::ofstream(scenes / "cue.json") << "{\"version\": 1, \"pgm\": \"2\"}";
             switcher.answers_state = false;
         },
         "no state reply"},
    };
    for (const SceneFailure& failure : cases) {
        // Each row starts afresh, since the one before may have left a file or a folder at the
        // scenes path or a switcher that does not answer. The scenes folder is not made here:
        // whether it exists is part of a row's set-up.
        fs::remove_all(data_);
        fs::create_directories(data_);
        const fs::path scenes = data_ / "scenes";
        switchers_.at(0).answers_state = true;
        failure.set_up(scenes, switchers_.at(0));
        // Declared before bridge_scenes, whose callbacks hold references to them, so they outlive
        // it.
        std::vector<std::string> log, done, failed;
        bridge::BridgeScenes bridge_scenes(
            session_, scenes,
            [&done](bool, const std::string& name, int, int, const std::vector<std::string>&) {
                done.push_back(name);
            },
            [&failed](const std::string& name, const std::string& reason) {
                failed.push_back(name + ": " + reason);
            },
            [&log](std::string_view line) { log.emplace_back(line); });
        if (failure.save) {
            bridge_scenes.Save("cue");
        } else {
            bridge_scenes.Recall("cue");
        }
        // Runs whatever task Save or Recall has started. If the failure was told at once and no
        // task is running, this takes no turns.
        RunTask();
        EXPECT_TRUE(done.empty()) << failure.what;
        ASSERT_EQ(failed.size(), 1u) << failure.what;
        EXPECT_TRUE(failed[0].starts_with(std::string("cue: ") + failure.reason))
            << failure.what << ": " << failed[0];
        ASSERT_EQ(log.size(), 1u) << failure.what;
        // The expected line is built from the reason the callback got, so the log and the message
        // to show control must give the same words, for instance "scene cue: is a folder" and then
        // ", not saved".
        EXPECT_EQ(log[0], "scene " + failed[0] + (failure.save ? ", not saved" : ", not recalled"))
            << failure.what;
    }
}

class SceneFailedFeedback : public testing_support::BridgeTest {};

// The other half of the path: the failure is handed straight to the bridge, without a scene or a
// task, to see what goes out as OSC.
TEST_F(SceneFailedFeedback, AFailureIsSentAsFailedAndNotAsDone) {
    Mark();
    bridge_.OnSceneFailed("cue", "is a folder");
    const std::vector<bridge::OscMessage> sent = FeedbackTo(testing_support::kFeedback);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].address, "/vaz/scene/failed");
    EXPECT_EQ(sent[0].arguments,
              (std::vector<bridge::OscValue>{std::string("cue"), std::string("is a folder")}));
    EXPECT_EQ(LogCount("0 of 0"), 0);
}

}  // namespace
