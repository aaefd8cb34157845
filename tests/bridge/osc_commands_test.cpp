// Each OSC address and the request it sends, with the argument types a
// show-control program may use; and the messages refused.
#include "bridge/osc_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "link/command_catalogue.h"

namespace {

using bridge::OscMessage;
using bridge::OscValue;
using bridge::RequestAction;
using devlink::OperatorRequest;

// The argument's type is part of the meaning, so the tables name it with these helpers. On
// /vaz/volume/1 the integer 1 is a level of 1, while the real 1.0 is the full 100.
OscValue I(std::int64_t value) {
    return value;
}
OscValue F(double value) {
    return value;
}
// The string is built explicitly because a char pointer converts to bool in C++, and bool is an
// argument type here too.
OscValue S(const char* value) {
    return std::string(value);
}

// A message and the request it must become: a command code and its value, or nullopt for a command
// that carries none.
struct RequestCase {
    OscMessage message;
    OperatorRequest request;
};

// Two tests share this table: one checks each translation, the other checks that no operator
// command lacks a row. A command added to the catalogue needs a row here with its plain address.
const std::vector<RequestCase>& RequestCases() {
    using namespace devlink;
    // Static, because a reference to it is returned and must outlive the call. Reals go to the
    // nearest whole number: 1.6 is source 2, and 99.6 is level 100. Rates count from 1 in the
    // address but from 0 in the request, so 3 is sent as 2. With the channel as an argument, a
    // real level is on the 0 to 100 scale; on a channel's own address it is multiplied by 100
    // first, so 0.333 becomes 33.
    static const std::vector<RequestCase> cases = {
        {{"/vaz/pgm", {I(1)}}, {CMD_PGM, 1}},
        {{"/vaz/pgm", {I(9)}}, {CMD_PGM, 9}},
        {{"/vaz/pgm", {S("bar")}}, {CMD_PGM, 9}},
        {{"/vaz/pgm", {F(3.0)}}, {CMD_PGM, 3}},
        {{"/vaz/pvw", {I(4)}}, {CMD_PVW, 4}},
        {{"/vaz/pvw", {S("BAR")}}, {CMD_PVW, 9}},
        {{"/vaz/pvw", {S("9")}}, {CMD_PVW, 9}},
        {{"/vaz/pvw", {F(1.6)}}, {CMD_PVW, 2}},
        {{"/vaz/cut", {}}, {CMD_CUT, std::nullopt}},
        {{"/vaz/auto", {}}, {CMD_AUTO, std::nullopt}},
        {{"/vaz/ftb", {}}, {CMD_FTB, std::nullopt}},
        {{"/vaz/still", {}}, {CMD_STILL, std::nullopt}},
        {{"/vaz/pip", {I(1)}}, {CMD_PIP, 1}},
        {{"/vaz/pip", {I(0)}}, {CMD_PIP, 0}},
        {{"/vaz/pip", {F(1.0)}}, {CMD_PIP, 1}},
        {{"/vaz/pip", {S("off")}}, {CMD_PIP, 0}},
        // node-osc sends true and false as T and F.
        {{"/vaz/pip", {true}}, {CMD_PIP, 1}},
        {{"/vaz/pip", {false}}, {CMD_PIP, 0}},
        {{"/vaz/transition", {S("mix")}}, {CMD_TRANS_MIX, std::nullopt}},
        {{"/vaz/transition", {S("fade")}}, {CMD_TRANS_FADE, std::nullopt}},
        {{"/vaz/wipe", {S("l")}}, {CMD_TRANS_WIPE, 0x23}},
        {{"/vaz/wipe", {S("u")}}, {CMD_TRANS_WIPE, 0x25}},
        {{"/vaz/wipe", {S("r")}}, {CMD_TRANS_WIPE, 0x27}},
        {{"/vaz/wipe", {S("d")}}, {CMD_TRANS_WIPE, 0x29}},
        {{"/vaz/rate", {I(1)}}, {CMD_RATE, 0}},
        {{"/vaz/rate", {I(3)}}, {CMD_RATE, 2}},
        {{"/vaz/rate", {F(2.0)}}, {CMD_RATE, 1}},
        {{"/vaz/audio", {S("afv")}}, {CMD_AUDIO_AFV, std::nullopt}},
        {{"/vaz/audio", {S("mix")}}, {CMD_AUDIO_MIX, std::nullopt}},
        {{"/vaz/volume", {I(1), I(80)}}, {CMD_AUDIO_VOL1, 80}},
        {{"/vaz/volume", {I(2), F(99.6)}}, {CMD_AUDIO_VOL2, 100}},
        {{"/vaz/volume", {F(2.0), I(0)}}, {CMD_AUDIO_VOL2, 0}},
        // A fader of its own for each channel: a real is the fraction 0-1.
        {{"/vaz/volume/1", {F(0.7)}}, {CMD_AUDIO_VOL1, 70}},
        {{"/vaz/volume/2", {F(0.7)}}, {CMD_AUDIO_VOL2, 70}},
        {{"/vaz/volume/2", {F(0.0)}}, {CMD_AUDIO_VOL2, 0}},
        {{"/vaz/volume/1", {F(1.0)}}, {CMD_AUDIO_VOL1, 100}},
        {{"/vaz/volume/1", {F(0.333)}}, {CMD_AUDIO_VOL1, 33}},
        {{"/vaz/volume/2", {I(1)}}, {CMD_AUDIO_VOL2, 1}},
        {{"/vaz/volume/1", {I(80)}}, {CMD_AUDIO_VOL1, 80}},
        {{"/vaz/volume/2", {S("45")}}, {CMD_AUDIO_VOL2, 45}},
        {{"/vaz/f2", {}}, {CMD_F2, std::nullopt}},
        {{"/vaz/f3", {}}, {CMD_F3, std::nullopt}},
        // A button's press: one number, not zero.
        {{"/vaz/cut", {F(1.0)}}, {CMD_CUT, std::nullopt}},
        {{"/vaz/f2", {I(127)}}, {CMD_F2, std::nullopt}},
        {{"/vaz/f3", {F(0.7)}}, {CMD_F3, std::nullopt}},
        // A toggle button's press: T.
        {{"/vaz/auto", {true}}, {CMD_AUTO, std::nullopt}},
    };
    return cases;
}

// Names the message in a failure, as the rows have no names of their own.
std::string Shown(const OscMessage& message) {
    return bridge::ShownOscMessage(message);
}

TEST(OscCommands, EachAddressSendsThePanelKeysRequest) {
    for (const RequestCase& c : RequestCases()) {
        const RequestAction action = bridge::InterpretOscMessage(c.message);
        // This must hold before the request is compared, since the request means nothing for
        // another kind. A failure here ends the whole test, so the rows after it are not tried.
        ASSERT_EQ(action.kind, RequestAction::Kind::kRequest)
            << Shown(c.message) << ": " << action.why;
        EXPECT_EQ(action.request, c.request) << Shown(c.message);
    }
}

TEST(OscCommands, EveryOperatorCommandHasAnAddressCase) {
    // Whole addresses are collected, so a row for /vaz/volume/1 does not count for the word
    // "volume"; that needs a row for /vaz/volume itself.
    std::set<std::string> covered;
    for (const RequestCase& c : RequestCases()) covered.insert(c.message.address);
    for (const devlink::OperatorCommand& command : devlink::kOperatorCommands) {
        // The loop goes over the catalogue and not the table, so a missing row fails here with the
        // command's word.
        EXPECT_TRUE(covered.count("/vaz/" + std::string(command.word))) << command.word;
    }
}

// A button on a control surface often sends a number when pressed and 0 when let go. The zero must
// be a kind of its own: taken as a press, it would send CUT twice for one touch, and refused, it
// would raise a complaint at each release.
TEST(OscCommands, SyncSubscribeAndButtonReleases) {
    struct Case {
        OscMessage message;
        RequestAction::Kind kind;
    };
    // No argument, a number that is not zero, and true are all a press; zero and false are a
    // release. The same rule holds for addresses that send nothing to the switcher, such as
    // subscribe.
    const std::vector<Case> cases = {
        {{"/vaz/sync", {}}, RequestAction::Kind::kSync},
        {{"/vaz/sync", {F(1.0)}}, RequestAction::Kind::kSync},
        {{"/vaz/subscribe", {}}, RequestAction::Kind::kSubscribe},
        {{"/vaz/subscribe", {I(1)}}, RequestAction::Kind::kSubscribe},
        {{"/vaz/subscribe", {I(0)}}, RequestAction::Kind::kRelease},
        {{"/vaz/cut", {F(0.0)}}, RequestAction::Kind::kRelease},
        {{"/vaz/auto", {I(0)}}, RequestAction::Kind::kRelease},
        {{"/vaz/sync", {true}}, RequestAction::Kind::kSync},
        {{"/vaz/subscribe", {false}}, RequestAction::Kind::kRelease},
        {{"/vaz/cut", {false}}, RequestAction::Kind::kRelease},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bridge::InterpretOscMessage(c.message).kind, c.kind) << Shown(c.message);
    }
}

// Feedback says /vaz/ftb 1: taken back in, it must set the state, not press
// the key. Without an argument they are the key, as CUT and the rest.
TEST(OscCommands, FtbAndStillWithAnArgumentAskForAState) {
    // The word names the toggle that is expected, and on is the state asked for.
    struct Case {
        OscMessage message;
        const char* word;
        bool on;
    };
    // Reals are rounded before they are judged: 0.6 and 1.4 become 1, while 0.4 and -0.2 become 0.
    // So a slightly negative real is still "off", whereas 1.6 would round to 2 and is among the
    // refused messages below.
    const std::vector<Case> cases = {
        {{"/vaz/ftb", {I(1)}}, "ftb", true},       {{"/vaz/ftb", {I(0)}}, "ftb", false},
        {{"/vaz/ftb", {true}}, "ftb", true},       {{"/vaz/ftb", {false}}, "ftb", false},
        {{"/vaz/ftb", {F(0.6)}}, "ftb", true},     {{"/vaz/ftb", {F(1.4)}}, "ftb", true},
        {{"/vaz/ftb", {F(0.4)}}, "ftb", false},    {{"/vaz/still", {I(1)}}, "still", true},
        {{"/vaz/still", {false}}, "still", false}, {{"/vaz/still", {F(-0.2)}}, "still", false},
    };
    for (const Case& c : cases) {
        const RequestAction action = bridge::InterpretOscMessage(c.message);
        // Without an argument the same address gives kRequest, as in the table above. The kind is
        // what tells a wanted state from a key press.
        ASSERT_EQ(action.kind, RequestAction::Kind::kSetState)
            << Shown(c.message) << ": " << action.why;
        // The next line reads through this pointer, so a null has to end the test here.
        ASSERT_NE(action.toggle, nullptr);
        EXPECT_EQ(action.toggle->word, c.word) << Shown(c.message);
        EXPECT_EQ(action.wanted_on, c.on) << Shown(c.message);
        // The action carries the key's own request next to the wanted state, so whoever acts on it
        // has both at hand.
        EXPECT_EQ(action.request, devlink::OperatorRequestOf(c.word)) << Shown(c.message);
    }
}

// Save and recall share one kind, and scene_save tells them apart. The two names also show that
// spaces, hyphens, underscores and digits are allowed and come through unchanged.
TEST(OscCommands, ScenesAreSavedAndRecalledByName) {
    const RequestAction recall =
        bridge::InterpretOscMessage({"/vaz/scene/recall", {S("the sermon-2")}});
    ASSERT_EQ(recall.kind, RequestAction::Kind::kScene) << recall.why;
    EXPECT_FALSE(recall.scene_save);
    EXPECT_EQ(recall.scene_name, "the sermon-2");
    const RequestAction save = bridge::InterpretOscMessage({"/vaz/scene/save", {S("break_1")}});
    ASSERT_EQ(save.kind, RequestAction::Kind::kScene) << save.why;
    EXPECT_TRUE(save.scene_save);
    EXPECT_EQ(save.scene_name, "break_1");
}

// The token is handed on as it came. Interpreting the message does not judge whether it fits
// anything that waits to be confirmed.
TEST(OscCommands, ConfirmCarriesItsToken) {
    const RequestAction action =
        bridge::InterpretOscMessage({"/vaz/confirm", {S("1f0c9a4e7b2d3c85")}});
    EXPECT_EQ(action.kind, RequestAction::Kind::kConfirm);
    EXPECT_EQ(action.token, "1f0c9a4e7b2d3c85");
}

TEST(OscCommands, BadMessagesAreRefusedWithAReason) {
    // Ordered comparisons with NaN are false, so a range check written as "below the least or
    // above the most" would let it pass. It and infinity therefore have rows of their own.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Several rows stand for a particular slip. 265 is 256 + 9 and would become 9, a valid source,
    // if cut to a byte before the range check. 1e300 does not fit any integer type, so it must be
    // refused before it is converted. "09x" starts like a number but has a tail. 127 is a press
    // for /vaz/f2 but no state for /vaz/ftb. The address is matched by case, although the word BAR
    // is not.
    const std::vector<OscMessage> refused = {
        {"/vaz/pgm", {}},
        {"/vaz/pgm", {I(5)}},
        {"/vaz/pgm", {I(0)}},
        {"/vaz/pgm", {I(265)}},
        {"/vaz/pgm", {S("5")}},
        {"/vaz/pgm", {S("09x")}},
        {"/vaz/pgm", {F(nan)}},
        {"/vaz/pgm", {F(infinity)}},
        {"/vaz/pgm", {F(1e300)}},
        {"/vaz/pgm", {I(1), I(2)}},
        {"/vaz/pip", {I(2)}},
        {"/vaz/transition", {S("wipe")}},
        {"/vaz/transition", {I(1)}},
        {"/vaz/wipe", {S("x")}},
        {"/vaz/rate", {I(0)}},
        {"/vaz/rate", {I(4)}},
        {"/vaz/audio", {S("on")}},
        {"/vaz/volume", {I(1)}},
        {"/vaz/volume", {I(3), I(50)}},
        {"/vaz/volume", {I(1), I(101)}},
        {"/vaz/volume", {I(1), I(-1)}},
        {"/vaz/cut", {S("now")}},
        {"/vaz/cut", {I(1), I(1)}},
        {"/vaz/cut", {true, true}},
        // A state is 0 or 1.
        {"/vaz/ftb", {I(127)}},
        {"/vaz/ftb", {I(2)}},
        {"/vaz/ftb", {I(-1)}},
        {"/vaz/still", {F(1.6)}},
        {"/vaz/ftb", {S("on")}},
        {"/vaz/ftb", {I(1), I(1)}},
        {"/vaz/confirm", {}},
        {"/vaz/confirm", {I(1)}},
        {"/vaz/confirm", {S("a"), S("b")}},
        // T and F are a button's or on and off, not a value's.
        {"/vaz/pgm", {true}},
        {"/vaz/wipe", {false}},
        {"/vaz/volume", {I(1), true}},
        // A channel's fader: one level, a real no more than 1.
        // A scene by its plain name, never a path.
        {"/vaz/scene/recall", {}},
        {"/vaz/scene/recall", {I(1)}},
        {"/vaz/scene/recall", {S("../../etc/passwd")}},
        {"/vaz/scene/recall", {S("C:\\Windows\\win")}},
        {"/vaz/scene/save", {S("a/b")}},
        {"/vaz/scene/save", {S("")}},
        {"/vaz/scene/save", {S(std::string(65, 'x').c_str())}},
        {"/vaz/scene/save", {S("sermon"), S("break")}},
        {"/vaz/scene/save", {S("\x1b[2Jsermon")}},
        {"/vaz/volume/1", {}},
        {"/vaz/volume/1", {F(1.2)}},
        {"/vaz/volume/2", {F(-0.1)}},
        {"/vaz/volume/2", {F(nan)}},
        {"/vaz/volume/1", {I(101)}},
        {"/vaz/volume/1", {true}},
        {"/vaz/volume/1", {I(1), I(50)}},
        {"/vaz/volume/3", {F(0.5)}},
        {"/vaz/volume/", {F(0.5)}},
        {"/vaz/sync", {S("x")}},
        {"/vaz/set-ip", {S("10.0.0.1")}},
        {"/vaz/format", {S("1080p60")}},
        {"/vaz/", {}},
        {"/vaz", {}},
        {"/VAZ/cut", {}},
        {"/vaz/*", {}},
        {"/other/cut", {}},
        {"", {}},
    };
    for (const OscMessage& message : refused) {
        // A refusal is an ordinary result and not an exception, so even the empty address must
        // come back as an action.
        const RequestAction action = bridge::InterpretOscMessage(message);
        EXPECT_EQ(action.kind, RequestAction::Kind::kRefused) << Shown(message);
        // The reason must be there as well as the refusal. Both checks are EXPECT, so one run
        // reports each bad row and not just the first.
        EXPECT_NE(action.why, "") << Shown(message);
    }
}

}  // namespace
