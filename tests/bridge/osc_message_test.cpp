// OSC messages through our codec: golden datagrams both ways, and datagrams
// that are no message the bridge takes. (osc_liblo_agreement_test.cpp checks
// it against liblo.)
#include "bridge/osc_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hex.h"

namespace {

using bridge::OscMessage;
using testing_support::FromHex;
using testing_support::ToHex;

// One message beside its datagram in spaced hex. The same rows are used for encoding and for
// decoding, so a row must hold both ways: its integers fit in an int32 and its reals, such as
// -0.5, are exact as a float32.
struct GoldenCase {
    OscMessage message;
    const char* hex;
};

// Addresses and type tags NUL-ended and padded to four bytes; numbers big-endian.
const std::vector<GoldenCase>& GoldenCases() {
    // Padding adds at least one NUL. "/vaz/pgm" is 8 bytes and takes four more to reach 12, while
    // "/vaz/transition" is 15 and takes just one. The tags ",i" fill up to 4 bytes, and the 3
    // follows as 00 00 00 03.
    static const std::vector<GoldenCase> cases = {
        {{"/vaz/pgm", {std::int64_t{3}}},
         "2F 76 61 7A 2F 70 67 6D 00 00 00 00  2C 69 00 00  00 00 00 03"},
        {{"/vaz/cut", {}}, "2F 76 61 7A 2F 63 75 74 00 00 00 00  2C 00 00 00"},
        {{"/vaz/transition", {std::string("mix")}},
         "2F 76 61 7A 2F 74 72 61 6E 73 69 74 69 6F 6E 00  2C 73 00 00  6D 69 78 00"},
        {{"/vaz/volume", {std::int64_t{1}, std::int64_t{80}}},
         "2F 76 61 7A 2F 76 6F 6C 75 6D 65 00  2C 69 69 00  00 00 00 01  00 00 00 50"},
        {{"/vaz/rate", {2.0}}, "2F 76 61 7A 2F 72 61 74 65 00 00 00  2C 66 00 00  40 00 00 00"},
        {{"/vaz/online", {std::int64_t{-1}}},
         "2F 76 61 7A 2F 6F 6E 6C 69 6E 65 00  2C 69 00 00  FF FF FF FF"},
        // A button's press and release: no argument bytes.
        {{"/vaz/cut", {true}}, "2F 76 61 7A 2F 63 75 74 00 00 00 00  2C 54 00 00"},
        {{"/vaz/cut", {false}}, "2F 76 61 7A 2F 63 75 74 00 00 00 00  2C 46 00 00"},
        // Strings of 3 and 4 bytes: one NUL, then a whole word of them.
        {{"/x", {std::string("afv"), std::string("wipe"), true, std::int64_t{2}}},
         "2F 78 00 00  2C 73 73 54 69 00 00 00  61 66 76 00  77 69 70 65 00 00 00 00  "
         "00 00 00 02"},
        {{"/vaz/pip", {-0.5, std::int64_t{2147483647}}},
         "2F 76 61 7A 2F 70 69 70 00 00 00 00  2C 66 69 00  BF 00 00 00  7F FF FF FF"},
    };
    return cases;
}

TEST(OscMessage, EncodesGoldenDatagrams) {
    for (const GoldenCase& c : GoldenCases()) {
        // The expected hex goes through FromHex and ToHex, so the spacing in the table plays no
        // part in the comparison, and a mismatch prints as hex on both sides.
        EXPECT_EQ(ToHex(bridge::EncodeOscMessage(c.message)), ToHex(FromHex(c.hex)))
            << c.message.address;
    }
}

TEST(OscMessage, DecodesGoldenDatagrams) {
    for (const GoldenCase& c : GoldenCases()) {
        const auto decoded = bridge::DecodeOscMessage(FromHex(c.hex));
        // Checked before std::get, which throws on the wrong alternative; a refused datagram then
        // fails with its address named.
        ASSERT_TRUE(std::holds_alternative<OscMessage>(decoded)) << c.message.address;
        EXPECT_EQ(std::get<OscMessage>(decoded), c.message);
    }
}

// These types can be checked in the decoding direction only: in the golden rows ours sends
// integers as i, reals as f and text as s, so no encoded message would hold h, d or S.
TEST(OscMessage, TakesEveryNumberAndTextType) {
    struct Case {
        const char* hex;
        bridge::OscValue value;
    };
    // The double reads as follows: 40 04 gives an exponent of 1 and a fraction of 0.25, so the
    // value is 1.25 times 2, which is 2.5. The last row would come out wrong if only one half of
    // the int64 were kept or its sign were lost.
    const std::vector<Case> cases = {
        // int64 5
        {"2F 78 00 00  2C 68 00 00  00 00 00 00 00 00 00 05", std::int64_t{5}},
        // double 2.5
        {"2F 78 00 00  2C 64 00 00  40 04 00 00 00 00 00 00", 2.5},
        // symbol "bar"
        {"2F 78 00 00  2C 53 00 00  62 61 72 00", std::string("bar")},
        // int64 -2, all 64 bits of it
        {"2F 78 00 00  2C 68 00 00  FF FF FF FF FF FF FF FE", std::int64_t{-2}},
    };
    for (const Case& c : cases) {
        const auto decoded = bridge::DecodeOscMessage(FromHex(c.hex));
        ASSERT_TRUE(std::holds_alternative<OscMessage>(decoded)) << c.hex;
        const OscMessage& message = std::get<OscMessage>(decoded);
        // A wrong count stops the test here, before the first argument is indexed.
        ASSERT_EQ(message.arguments.size(), 1u) << c.hex;
        EXPECT_EQ(message.arguments[0], c.value) << c.hex;
    }
}

TEST(OscMessage, RefusesWhatIsNoMessageItTakes) {
    // The bundle, blob, time tag and array are well-formed OSC that the bridge has no value for;
    // the others break the format itself. In "a type tag without its argument" two i tags share
    // four bytes, so the second has nothing left to read. "Address padding cut short" ends after
    // 10 bytes, two short of a full word.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"a bundle", "23 62 75 6E 64 6C 65 00  00 00 00 00 00 00 00 01"},
        {"address not ended", "2F 76 61 7A"},
        {"type tags missing their comma", "2F 78 00 00  69 00 00 00  00 00 00 03"},
        {"an int32 cut short", "2F 78 00 00  2C 69 00 00  00 00"},
        {"a string not ended", "2F 78 00 00  2C 73 00 00  62 61 72 21"},
        {"a blob", "2F 78 00 00  2C 62 00 00  00 00 00 01 41 00 00 00"},
        {"a time tag", "2F 78 00 00  2C 74 00 00  00 00 00 00 00 00 00 01"},
        {"an array", "2F 78 00 00  2C 5B 69 5D 00 00 00 00  00 00 00 01"},
        {"an unknown type", "2F 78 00 00  2C 51 00 00  00 00 00 01"},
        {"an address without its slash", "76 61 7A 00  2C 00 00 00"},
        {"an empty address", "00 00 00 00  2C 00 00 00"},
        {"no type tags at all", "2F 78 00 00"},
        {"address padding not NUL", "2F 78 00 41  2C 00 00 00"},
        {"address padding cut short", "2F 76 61 7A 2F 63 75 74 00 00"},
        {"a string's padding not NUL", "2F 78 00 00  2C 73 00 00  61 00 62 00"},
        {"a float cut short", "2F 78 00 00  2C 66 00 00  3F 80"},
        {"an int64 cut short", "2F 78 00 00  2C 68 00 00  00 00 00 00 00 00 00"},
        {"a double cut short", "2F 78 00 00  2C 64 00 00  40 04 00 00"},
        {"a type tag without its argument", "2F 78 00 00  2C 69 69 00  00 00 00 01"},
        {"bytes after the last argument", "2F 78 00 00  2C 69 00 00  00 00 00 01  00 00 00 02"},
        {"bytes after no argument", "2F 78 00 00  2C 00 00 00  00"},
    };
    for (const auto& [name, hex] : cases) {
        const auto decoded = bridge::DecodeOscMessage(FromHex(hex));
        ASSERT_TRUE(std::holds_alternative<bridge::OscDecodeError>(decoded)) << name;
        // A refusal has to carry a reason, but its wording is left free.
        EXPECT_NE(std::get<bridge::OscDecodeError>(decoded).reason, "") << name;
    }
}

TEST(OscMessage, ShownForTheLogWithoutControlBytes) {
    // The text holds a newline, a real backslash and the lone byte 9B. The backslash is shown
    // doubled, so a backslash in the message cannot pass for the start of an escape such as \x0a.
    const OscMessage message{"/vaz/\x1b[2Jpgm",
                             {std::int64_t{3}, 0.5, std::string("b\na\\r\x9b"), true, false}};
    EXPECT_EQ(bridge::ShownOscMessage(message),
              "/vaz/\\x1b[2Jpgm 3 0.5 \"b\\x0aa\\\\r\\x9b\" true false");
}

// However many arguments or however long their text, a message is shown
// in a bounded length, with the count of the arguments left out.
TEST(OscMessage, ShownCutShort) {
    std::string trues;
    for (int i = 0; i < 22; ++i) trues += " true";
    // The short last argument is there on purpose. After sixteen numbers the line is 6 + 16 * 7 =
    // 118 characters, so " 1" would still fit in 120, yet it is counted among the 7 left out:
    // showing stops at the first argument that does not fit and does not look for smaller ones
    // behind it.
    std::vector<bridge::OscValue> twenty_three(22, std::int64_t{100000});
    twenty_three.emplace_back(std::int64_t{1});
    std::string numbers;
    for (int i = 0; i < 16; ++i) numbers += " 100000";
    struct Case {
        OscMessage message;
        std::string shown;
    };
    // Whole arguments are shown or left out by length. "/vaz/sync" with 22 trues is 119 characters
    // and one more would make 124; the last row reaches 120 with three cut strings. A string is
    // cut to 32 characters and an address to 64, here "/vaz/" and 59 more.
    const Case cases[] = {
        {{"/vaz/sync", std::vector<bridge::OscValue>(1000, true)},
         "/vaz/sync" + trues + " \u2026 978 more arguments"},
        {{"/vaz/x", twenty_three}, "/vaz/x" + numbers + " \u2026 7 more arguments"},
        {{"/vaz/x", {std::string(100, 'y')}}, "/vaz/x \"" + std::string(32, 'y') + "...\""},
        {{"/vaz/" + std::string(100, 'z'), {}}, "/vaz/" + std::string(59, 'z') + "..."},
        {{"/vaz/x",
          {std::string(100, 'y'), std::string(100, 'y'), std::string(100, 'y'),
           std::string(100, 'y')}},
         "/vaz/x \"" + std::string(32, 'y') + "...\" \"" + std::string(32, 'y') + "...\" \"" +
             std::string(32, 'y') + "...\" \u2026 1 more argument"},
    };
    for (const Case& c : cases) {
        const std::string shown = bridge::ShownOscMessage(c.message);
        EXPECT_EQ(shown, c.shown);
    }
}

// A NUL would end the string for every receiver, so it ends it in the
// datagram too, rather than leaving the rest to be read as arguments.
TEST(OscMessage, TextIsSentUpToANulInIt) {
    // The length 9 is needed: three letters, four NULs and ",i". Without it the string would be
    // built only up to its first NUL, and the test would send plain "mix".
    const OscMessage message{"/vaz/transition", {std::string("mix\0\0\0\0,i", 9)}};
    const auto decoded = bridge::DecodeOscMessage(bridge::EncodeOscMessage(message));
    ASSERT_TRUE(std::holds_alternative<OscMessage>(decoded));
    EXPECT_EQ(std::get<OscMessage>(decoded), (OscMessage{"/vaz/transition", {std::string("mix")}}));
}

}  // namespace
