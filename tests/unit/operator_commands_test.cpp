// The operator's words, shared by vaz-ctl and the show-control bridge: each
// gives the code and payload byte the panel's key sends.
#include "link/operator_commands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "link/command_catalogue.h"
#include "link/frame.h"

namespace {

using devlink::OperatorRequest;

// The expected request has an optional argument: std::nullopt means that no payload byte is sent,
// which differs from a payload byte of 0.
struct WordCase {
    std::vector<std::string> words;  // the command's word, then its arguments
    OperatorRequest request;
};

// The table is built on the first call and shared by the tests through the returned reference. It
// also pins how words map to bytes: "BAR" and "D" match whatever their case, and rates count from
// 1 for the operator but from 0 in the payload, so "3" gives 0x02. For "transition", "audio" and
// the first argument of "volume", the argument picks the command code instead of becoming the
// payload.
const std::vector<WordCase>& WordCases() {
    using namespace devlink;
    static const std::vector<WordCase> cases = {
        {{"pgm", "1"}, {CMD_PGM, 0x01}},
        {{"pgm", "bar"}, {CMD_PGM, 0x09}},
        {{"pgm", "BAR"}, {CMD_PGM, 0x09}},
        {{"pvw", "4"}, {CMD_PVW, 0x04}},
        {{"pvw", "9"}, {CMD_PVW, 0x09}},
        {{"cut"}, {CMD_CUT, std::nullopt}},
        {{"auto"}, {CMD_AUTO, std::nullopt}},
        {{"ftb"}, {CMD_FTB, std::nullopt}},
        {{"still"}, {CMD_STILL, std::nullopt}},
        {{"pip", "on"}, {CMD_PIP, 0x01}},
        {{"pip", "off"}, {CMD_PIP, 0x00}},
        {{"pip", "1"}, {CMD_PIP, 0x01}},
        {{"transition", "mix"}, {CMD_TRANS_MIX, std::nullopt}},
        {{"transition", "fade"}, {CMD_TRANS_FADE, std::nullopt}},
        {{"wipe", "l"}, {CMD_TRANS_WIPE, 0x23}},
        {{"wipe", "u"}, {CMD_TRANS_WIPE, 0x25}},
        {{"wipe", "r"}, {CMD_TRANS_WIPE, 0x27}},
        {{"wipe", "D"}, {CMD_TRANS_WIPE, 0x29}},
        {{"rate", "1"}, {CMD_RATE, 0x00}},
        {{"rate", "3"}, {CMD_RATE, 0x02}},
        {{"audio", "afv"}, {CMD_AUDIO_AFV, std::nullopt}},
        {{"audio", "mix"}, {CMD_AUDIO_MIX, std::nullopt}},
        {{"volume", "1", "80"}, {CMD_AUDIO_VOL1, 80}},
        {{"volume", "2", "0"}, {CMD_AUDIO_VOL2, 0}},
        {{"volume", "2", "100"}, {CMD_AUDIO_VOL2, 100}},
        {{"f2"}, {CMD_F2, std::nullopt}},
        {{"f3"}, {CMD_F3, std::nullopt}},
    };
    return cases;
}

// The request of a word and text arguments, or nothing when one is refused.
std::optional<OperatorRequest> FromWords(const std::vector<std::string>& words) {
    const devlink::OperatorCommand* command = devlink::FindOperatorCommand(words.at(0));
    // The exact count is checked before the loop, which keeps words[i + 1] in range. "volume"
    // takes two arguments, so it needs three words; one too many is refused like one too few.
    if (command == nullptr || words.size() != 1u + command->argument_count) return std::nullopt;
    std::vector<std::uint32_t> values;
    for (std::size_t i = 0; i < command->argument_count; ++i) {
        const auto value = devlink::ArgumentValue(command->arguments[i], words[i + 1]);
        // One refused argument refuses the whole request: "volume 3 50" stops at the 3 and never
        // reaches BuildOperatorRequest.
        if (!value) return std::nullopt;
        values.push_back(*value);
    }
    return devlink::BuildOperatorRequest(*command, values);
}

std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += word + " ";
    return text;
}

TEST(OperatorCommands, WordsGiveThePanelKeysRequests) {
    for (const WordCase& c : WordCases()) {
        // The left side is an optional. An empty one equals no request, so a word that is wrongly
        // refused fails here without a separate check.
        EXPECT_EQ(FromWords(c.words), c.request) << Joined(c.words);
    }
}

TEST(OperatorCommands, EveryCommandHasACase) {
    std::set<std::string> covered;
    // Only the command's own word is collected, so one case is enough to cover a command,
    // whichever of its arguments are tried.
    for (const WordCase& c : WordCases()) covered.insert(c.words[0]);
    for (const devlink::OperatorCommand& command : devlink::kOperatorCommands) {
        EXPECT_TRUE(covered.count(std::string(command.word))) << command.word;
    }
}

// Each request is a send-only command of the catalogue whose frame length
// fits the payload it carries.
TEST(OperatorCommands, RequestsAgreeWithTheCatalogue) {
    for (const WordCase& c : WordCases()) {
        const devlink::CommandInfo* info = devlink::FindCommand(c.request.code);
        // This has to be an ASSERT because the lines below read through info. It ends the test at
        // the first code that the catalogue lacks.
        ASSERT_NE(info, nullptr) << Joined(c.words);
        EXPECT_EQ(info->exchange, devlink::Exchange::kSendOnly) << Joined(c.words);
        // The argument is tested for being present, not for its value, so "pip off" with payload
        // 0x00 still counts one byte and expects the longer frame.
        const std::size_t payload = c.request.argument ? 1 : 0;
        EXPECT_EQ(info->length, devlink::kControlFrameLength + payload) << Joined(c.words);
    }
}

TEST(OperatorCommands, RefusesWhatNoKeySends) {
    // Several entries guard against a near miss. "141" is the code of CMD_TRANS_MIX in decimal, so
    // raw codes don't pass as arguments. 4294967297 is 2^32 + 1 and would turn into the valid 1 if
    // cut to 32 bits. " 2" and "2x" show that the whole text must be the number. "fade" is an
    // argument of "transition" and no command by itself.
    const std::vector<std::vector<std::string>> refused = {
        {"pgm", "0"},
        {"pgm", "5"},
        {"pgm", "8"},
        {"pgm", ""},
        {"pip", "2"},
        {"pip", "01x"},
        {"pip", "yes"},
        {"transition", "wipe"},
        {"transition", "141"},
        {"wipe", "2"},
        {"wipe", "x"},
        {"rate", "0"},
        {"rate", "4"},
        {"rate", "-1"},
        {"rate", " 2"},
        {"rate", "2x"},
        {"audio", "on"},
        {"volume", "3", "50"},
        {"volume", "1", "101"},
        {"volume", "0", "50"},
        {"volume", "1", "4294967297"},
        {"fade"},
        {"set-ip"},
    };
    for (const auto& words : refused) EXPECT_EQ(FromWords(words), std::nullopt) << Joined(words);
}

// An empty value means that the number is refused. The input is 64-bit and signed, so negative
// numbers reach ArgumentValue unchanged.
struct NumberCase {
    const char* word;
    std::int64_t number;
    std::optional<std::uint32_t> value;
};

TEST(OperatorCommands, NumbersAreTakenWhereAKeyHasANumber) {
    // 265 is 256 + 9 and would pass as 9 if cut to a byte. "transition", "wipe" and "audio" take
    // words only, so even a real command code is refused. A rate of 3 stays 3 at this stage,
    // though the finished request for it carries 0x02.
    const std::vector<NumberCase> cases = {
        {"pgm", 1, 1},
        {"pgm", 4, 4},
        {"pgm", 9, 9},
        {"pgm", 5, {}},
        {"pgm", 0, {}},
        {"pgm", -9, {}},
        {"pgm", 265, {}},
        {"pip", 1, 1},
        {"pip", 0, 0},
        {"pip", 2, {}},
        {"rate", 3, 3},
        {"rate", 0, {}},
        {"transition", devlink::CMD_TRANS_MIX, {}},
        {"wipe", 2, {}},
        {"audio", 0, {}},
    };
    for (const NumberCase& c : cases) {
        const devlink::OperatorCommand* command = devlink::FindOperatorCommand(c.word);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(devlink::ArgumentValue(command->arguments[0], c.number), c.value)
            << c.word << " " << c.number;
    }
    // The loop above tries only a command's first argument, so "volume", with its second one, is
    // checked separately: 100 is the highest level and 101 is refused.
    const devlink::OperatorCommand* volume = devlink::FindOperatorCommand("volume");
    EXPECT_EQ(devlink::ArgumentValue(volume->arguments[1], std::int64_t{100}), 100u);
    EXPECT_EQ(devlink::ArgumentValue(volume->arguments[1], std::int64_t{101}), std::nullopt);
    EXPECT_EQ(devlink::ArgumentValue(volume->arguments[0], std::int64_t{2}), 2u);
}

}  // namespace
