// Received text made safe to print: every control shown as an escape, the
// rest kept as it is.
#include "link/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

// True when text holds a C0 control, DEL or a C1 control in UTF-8.
bool HoldsControl(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test below
        // 0x20, so each letter beyond ASCII would count as a control.
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) return true;
        // UTF-8 writes U+0080 to U+009F as C2 80 to C2 9F, while C2 A0 and up are no C1 controls.
        // The bound on i + 1 keeps a C2 at the very end from reading past the text.
        if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F)
            return true;
    }
    return false;
}

TEST(TerminalText, EscapesControlsAndKeepsTheRest) {
    struct Case {
        std::string utf8;
        std::string shown;
    };
    // The case with a NUL needs the s suffix, since a plain literal would end at it. A backslash
    // in the text is doubled, so that received "\x1b" cannot pass for an escape made here. Bytes
    // that are no valid UTF-8 are escaped one by one: stray FF FE, the overlong C0 80, the cut-off
    // E2 82, the surrogate ED A0 80 and a lone C2.
    const Case cases[] = {
        {"CAM1", "CAM1"},
        {"\x1b[2J\x1b[H", "\\x1b[2J\\x1b[H"},
        {"\x1b]52;c;SGk=\x07", "\\x1b]52;c;SGk=\\x07"},
        {"A\r\nB\tC", "A\\x0d\\x0aB\\x09C"},
        {"A\0B"s, "A\\x00B"},
        {"\x7f", "\\x7f"},
        {"\xc2\x80\xc2\x9b\xc2\x9f", "\\x80\\x9b\\x9f"},
        {"\xc2\xa0\xc3\xa9\xc3\xbf", "\xc2\xa0\xc3\xa9\xc3\xbf"},
        {"\xe2\x82\xac \xef\xbc\x8c", "\xe2\x82\xac \xef\xbc\x8c"},
        {"a\\x1b", "a\\\\x1b"},
        {"\xff\xfe", "\\xff\\xfe"},
        {"\xc0\x80", "\\xc0\\x80"},
        {"\xe2\x82", "\\xe2\\x82"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"\xc2", "\\xc2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(devlink::TerminalSafe(c.utf8), c.shown) << c.shown;
    }
}

// Characters that draw nothing but reorder, hide or break what is around
// them: a log line must read as what was received.
TEST(TerminalText, EscapesInvisibleUnicodeAndKeepsItsNeighbours) {
    struct Case {
        const char* name;
        std::string utf8;
        std::string shown;
    };
    const Case cases[] = {
        {"a right-to-left override makes tuc read as cut", "/vaz/\xe2\x80\xaetuc",
         "/vaz/\\u202etuc"},
        {"line and paragraph separators",
         "A\xe2\x80\xa8"
         "B\xe2\x80\xa9"
         "C",
         "A\\u2028B\\u2029C"},
        {"zero-width space and joiner, direction marks",
         "c\xe2\x80\x8bu\xe2\x80\x8dt\xe2\x80\x8e\xe2\x80\x8f", "c\\u200bu\\u200dt\\u200e\\u200f"},
        {"isolates and invisible operators",
         "\xe2\x81\xa6\xe2\x81\xa9\xe2\x81\xa0\xe2\x81\xa4\xe2\x81\xaf",
         "\\u2066\\u2069\\u2060\\u2064\\u206f"},
        {"byte order mark, soft hyphen, Arabic letter mark, Mongolian vowel separator",
         "\xef\xbb\xbf\xc2\xad\xd8\x9c\xe1\xa0\x8e", "\\ufeff\\u00ad\\u061c\\u180e"},
        {"format characters past the first plane, Unicode 15's hieroglyph controls among them",
         "\xf3\xa0\x80\x81\xf3\xa0\x81\xbf\xf0\x93\x90\xb9\xf0\x9d\x85\xb3",
         "\\U000e0001\\U000e007f\\U00013439\\U0001d173"},
        {"their visible neighbours are kept",
         "\xc2\xac\xe2\x80\x8a\xe2\x80\xa7\xe2\x80\xb0\xe2\x81\xb0\xef\xbb\xbe\xf0\x93\x91\x80",
         "\xc2\xac\xe2\x80\x8a\xe2\x80\xa7\xe2\x80\xb0\xe2\x81\xb0\xef\xbb\xbe\xf0\x93\x91\x80"},
        {"an escape in the text itself stays apart from ours", "\\u202e", "\\\\u202e"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(devlink::TerminalSafe(c.utf8), c.shown) << c.name;
    }
    // The single Latin-1 byte AD becomes U+00AD first and is escaped after that, so the invisible
    // characters are caught in names too.
    EXPECT_EQ(devlink::ShownName("soft\xadhyphen"), "soft\\u00adhyphen");
}

TEST(TerminalText, NamesReadAsLatin1) {
    // A Latin-1 byte is its own code point, so E9 turns into C3 A9 and 80 into C2 80. This step
    // only converts; ShownName also escapes, as 9B in the next line shows.
    EXPECT_EQ(devlink::Utf8FromLatin1("Cam\xe9\xff\x80"), "Cam\xc3\xa9\xc3\xbf\xc2\x80");
    EXPECT_EQ(devlink::ShownName("Cam\xe9\x9b\x1b"), "Cam\xc3\xa9\\x9b\\x1b");
}

TEST(TerminalText, NoByteOfANameReachesTheTerminalAsAControl) {
    for (int byte = 0; byte < 256; ++byte) {
        // The count-and-char constructor keeps byte 0 in the name, where a C string would stop. A
        // and B on either side show that the byte under test takes neither neighbour with it.
        const std::string name = "A" + std::string(1, static_cast<char>(byte)) + "B";
        const std::string shown = devlink::ShownName(name);
        EXPECT_FALSE(HoldsControl(shown)) << byte;
        EXPECT_EQ(shown.front(), 'A');
        EXPECT_EQ(shown.back(), 'B');
    }
}

}  // namespace
