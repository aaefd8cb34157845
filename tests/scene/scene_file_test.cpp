// The scene file: what is written reads back the same, every way a hand
// edit can go wrong refuses the whole file with its line, and names from
// outside are never paths.
#include "scene/scene_file.h"

#include <gtest/gtest.h>

#include <string>

#include "scene/scene_folder.h"

namespace {

using namespace std::string_view_literals;
using scene::kSceneSettings;
using scene::ReadScene;
using scene::Scene;
using scene::SceneError;

// A record in which every setting has a value the scene file can express, so that a round trip
// leaves none untested. A setting added to the table needs such a value here too, or the count
// check in the first test fails.
devlink::SwitcherAllData Varied() {
    devlink::SwitcherAllData record;
    record.pgmCh = 3;
    record.pvwCh = 9;
    record.AudioType = devlink::kAudioTypeMix;
    record.AudioCh1 = 4;
    record.AudioVol1 = 80;
    record.AudioCh2 = 0;
    record.AudioVol2 = 100;
    record.TransType = devlink::kTransTypeWipe;
    record.WipeType = 6;
    record.FTB = 1;
    record.PIP_State = 1;
    record.PIP_Bor_En = 1;
    record.PIP_Bor_Color = 2;
    record.PIP_Bor_Width = 7;
    record.PIP_Size = 2;
    // High and low byte of one number: 0x05A0 is 1440, which is written as "pip-x": 1440 and is
    // the largest value taken, since 1441 is refused further down.
    record.PIP_Rect_X_H = 0x05;
    record.PIP_Rect_X_L = 0xA0;
    record.PIP_Rect_Y_H = 0x01;
    record.PIP_Rect_Y_L = 0x0E;
    record.StillState = 1;
    // The record counts rates from 0 and the file from 1, so this 2 is written as "rate": 3.
    record.Rate = 2;
    record.outputReso = 0x0B;
    return record;
}

TEST(SceneFile, WhatIsWrittenReadsBackTheSame) {
    // The name holds a two-byte UTF-8 character, so the round trip covers text beyond ASCII as
    // well.
    const Scene saved = scene::SceneOf(Varied(), "SIM\xC3\xA9 1", "2026-12-17T20:41:07Z");
    ASSERT_EQ(saved.held.count(), kSceneSettings.size()) << "every setting of a varied record";
    const std::string text = scene::WriteScene(saved);
    const auto read = ReadScene(text);
    // The streamed message is evaluated only when the check fails; on success the variant holds a
    // Scene and std::get<SceneError> would throw.
    ASSERT_TRUE(std::holds_alternative<Scene>(read)) << scene::Describe(std::get<SceneError>(read));
    EXPECT_EQ(std::get<Scene>(read), saved);
    // In the words vaz-ctl and OSC use, one setting a line.
    EXPECT_NE(text.find("\"pgm\": \"3\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"pvw\": \"bar\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"rate\": 3"), std::string::npos) << text;
    EXPECT_NE(text.find("\"pip-x\": 1440"), std::string::npos) << text;
    EXPECT_NE(text.find("\"audio-source-1\": \"in 2\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"format\": \"1080p50\""), std::string::npos) << text;
}

TEST(SceneFile, ValuesTheDeviceDoesNotCodeAreLeftOutOfASavedScene) {
    devlink::SwitcherAllData record = Varied();
    record.pgmCh = 0;     // no source
    record.PIP_Size = 7;  // no size
    const Scene saved = scene::SceneOf(record, "", "");
    EXPECT_FALSE(saved.Holds(*scene::FindSetting("pgm")));
    EXPECT_FALSE(saved.Holds(*scene::FindSetting("pip-size")));
    // Exactly the two uncoded settings are missing; a bad value does not take its neighbours with
    // it.
    EXPECT_EQ(saved.held.count(), kSceneSettings.size() - 2);
    // A scene that holds only some of the settings is still a valid file.
    EXPECT_TRUE(std::holds_alternative<Scene>(ReadScene(scene::WriteScene(saved))));
}

TEST(SceneFile, HandWrittenFormsAreTaken) {
    // Forms that differ from what WriteScene puts out: a bare number for a source, a boolean for
    // on, capitals, and "IN1" without the space of "in 2".
    const auto read = ReadScene(R"({"version": 1, "pgm": 4, "pip": true, "pip-width": 5,
        "audio-source-1": "IN1", "pip-color": "RED", "switcher": "front"})");
    ASSERT_TRUE(std::holds_alternative<Scene>(read)) << scene::Describe(std::get<SceneError>(read));
    const Scene& held = std::get<Scene>(read);
    EXPECT_EQ(held.values.pgmCh, 4);
    EXPECT_EQ(held.values.PIP_State, 1);
    EXPECT_EQ(held.values.PIP_Bor_Width, 5);
    // Input 1 is coded 3 in the record, just as the 4 in Varied() is written as "in 2".
    EXPECT_EQ(held.values.AudioCh1, 3);
    EXPECT_EQ(held.values.PIP_Bor_Color, 1);
    // pgm, pip, pip-width, audio-source-1 and pip-color; version and switcher are not settings and
    // do not count.
    EXPECT_EQ(held.held.count(), 5u);
    EXPECT_EQ(held.switcher, "front");
}

struct Refusal {
    // A view with its own length, because some cases hold a NUL, where a plain C string would end.
    // Those cases need the sv suffix.
    std::string_view text;
    int line;
    const char* reason;  // the start of it
};

TEST(SceneFile, AFaultRefusesTheWholeFileWithItsLine) {
    const Refusal cases[] = {
        {"{\n  \"pgm\": \"2\"\n}\n", 3, "no version"},
        {"{\n  \"version\": 2,\n  \"pgm\": \"2\"\n}", 2, "version 2 is not one"},
        {"{\n  \"version\": \"1\"\n}", 2, "version is a number"},
        {"{\n  \"version\": 1,\n  \"pip-sise\": \"large\"\n}", 3, "unknown key \"pip-sise\""},
        {"{\n  \"version\": 1,\n  \"pgm\": \"2\",\n  \"pgm\": \"3\"\n}", 4, "\"pgm\" given twice"},
        {"{\n  \"version\": 1,\n  \"pip\": {\"size\": 1}\n}", 3, "a scene holds no groups"},
        {"{\n  \"version\": 1,\n  \"pgm\": [1]\n}", 3, "a scene holds no lists"},
        {"[1]", 1, "a scene is one object"},
        {"{\n  \"version\": 1,\n  \"rate\": 2.5\n}", 3, "rate takes a number from 1 to 3"},
        {"{\n  \"version\": 1,\n  \"pgm\": -1\n}", 3, "pgm takes 1, 2, 3, 4 or bar"},
        {"{\n  \"version\": 1,\n  \"switcher\": 5\n}", 3, "switcher is a text"},
        {"{\n  \"version\": 1,\n  \"pgm\": \"2\",\n}", 4, "not JSON"},
        {"{\n  \"version\": 1,\n  \"pgm\": \"2\"", 3, "not JSON"},
        {"", 1, "not JSON"},
        // The parser would end its input at the NUL and take the scene before it.
        {"{\"version\":1,\"pgm\":\"2\"}\0garbage"sv, 1, "a NUL byte"},
        {"{\n  \"version\": 1,\n  \"pgm\": \"2\"\n}\n\0"sv, 5, "a NUL byte"},
        {"{\n  \"version\": 1,\n  \"switcher\": \"a\0b\"\n}"sv, 3, "a NUL byte"},
    };
    for (const Refusal& refusal : cases) {
        const auto read = ReadScene(refusal.text);
        ASSERT_TRUE(std::holds_alternative<SceneError>(read)) << refusal.text;
        const SceneError& error = std::get<SceneError>(read);
        EXPECT_EQ(error.line, refusal.line) << refusal.text << "\n" << error.reason;
        // Only the start is compared, so the wording after it may change without breaking the
        // cases.
        EXPECT_TRUE(error.reason.starts_with(refusal.reason))
            << refusal.text << "\ngave: " << error.reason;
    }
}

TEST(SceneFile, EverySettingRefusesAValueOutsideItsCoding) {
    for (const scene::SceneSetting& setting : kSceneSettings) {
        // A word no table has, and a number past every setting's last.
        for (const std::string_view bad : {"\"sideways\"", "1442", "true"}) {
            // These settings take true as a value, so it is no fault for them; every other setting
            // must refuse it.
            const bool on_off = setting.toggles || setting.key == std::string("pip") ||
                                setting.key == std::string("pip-border");
            if (bad == "true" && on_off) continue;  // on and off may be written as booleans
            // The setting stands on the third line of the text, which is the line the error has to
            // name.
            const std::string text = std::string("{\n  \"version\": 1,\n  \"") + setting.key +
                                     "\": " + std::string(bad) + "\n}\n";
            const auto read = ReadScene(text);
            ASSERT_TRUE(std::holds_alternative<SceneError>(read)) << text;
            EXPECT_EQ(std::get<SceneError>(read).line, 3) << text;
            EXPECT_TRUE(
                std::get<SceneError>(read).reason.starts_with(std::string(setting.key) + " takes "))
                << std::get<SceneError>(read).reason;
        }
    }
    // Each number just past its bound.
    for (const auto& [key, bad] : {std::pair{"rate", 4},
                                   {"rate", 0},
                                   {"volume-1", 101},
                                   {"pip-x", 1441},
                                   {"pip-y", 811},
                                   {"pip-width", 8}}) {
        // Rate has both ends tried, 0 and 4 around its range of 1 to 3; the others are tried one
        // above their highest value.
        const std::string text =
            std::string("{\"version\": 1, \"") + key + "\": " + std::to_string(bad) + "}";
        EXPECT_TRUE(std::holds_alternative<SceneError>(ReadScene(text))) << text;
    }
}

TEST(SceneFile, ReceivedTextInARefusalIsShownEscaped) {
    // The JSON escape decodes to a real ESC character in the key. The refusal quotes that key, so
    // it must spell the character out as the four characters \x1b, or printing the reason would
    // send a control sequence to the terminal.
    const auto read = ReadScene("{\"version\": 1, \"\\u001b[2J\": 1}");
    ASSERT_TRUE(std::holds_alternative<SceneError>(read));
    const std::string& reason = std::get<SceneError>(read).reason;
    EXPECT_EQ(reason.find('\x1b'), std::string::npos) << reason;
    EXPECT_NE(reason.find("\\x1b[2J"), std::string::npos) << reason;
}

TEST(SceneFile, ALongFileIsRefusedUnread) {
    // The name alone fills the limit and the JSON around it goes past it. The text is otherwise
    // well formed, so its size is the only ground for refusal.
    const std::string text =
        "{\"version\": 1, \"switcher\": \"" + std::string(scene::kMaxSceneFileBytes, 'a') + "\"}";
    const auto read = ReadScene(text);
    ASSERT_TRUE(std::holds_alternative<SceneError>(read));
    EXPECT_EQ(std::get<SceneError>(read).line, 0);
}

TEST(SceneNames, OnlyPlainNamesAreTaken) {
    for (const char* name : {"Sermon", "break-2", "the interview_1", "A"}) {
        EXPECT_TRUE(scene::IsPlainSceneName(name)) << name;
    }
    // Separators, a drive colon, dots, a leading space, a control character and bytes outside
    // ASCII are each refused, as is the empty name. A space inside a name is fine, as "the
    // interview_1" shows.
    for (const std::string& name :
         {std::string(), std::string("../etc/passwd"), std::string("a/b"), std::string("a\\b"),
          std::string("C:x"), std::string(" lead"), std::string("."), std::string(".."),
          std::string("caf\xC3\xA9"), std::string("a\nb"), std::string(65, 'x')}) {
        EXPECT_FALSE(scene::IsPlainSceneName(name)) << name;
    }
    // The longest name taken is 64 characters; the list above refuses 65.
    EXPECT_TRUE(scene::IsPlainSceneName(std::string(64, 'x')));
}

}  // namespace
