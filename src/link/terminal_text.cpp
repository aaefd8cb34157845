/*
 * Converts raw name bytes into text that a terminal shows without acting on it. ShownName runs the
 * two stages in order: Utf8FromLatin1 widens the bytes to UTF-8, then TerminalSafe walks that text
 * one code point at a time, copying printable characters and replacing the rest with visible
 * escapes. The helpers decode, classify and write the escapes; no state outlives a call.
 */
#include "terminal_text.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace devlink {
namespace {

constexpr char32_t kFirstPrintable = 0x20;
constexpr char32_t kDelete = 0x7F;
constexpr char32_t kLastC1 = 0x9F;

struct CodeRange {
    char32_t first;
    char32_t last;
};

// Characters that print nothing yet change what is shown around them: the
// format characters (general category Cf, Unicode 15: bidirectional
// overrides and isolates, zero-width ones, the soft hyphen, tag characters)
// and the line and paragraph separators (Zl, Zp). Sorted, for a binary search.
constexpr CodeRange kInvisibleRanges[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
    {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},
    {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},
    {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
    {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

bool IsInvisible(char32_t code_point) {
    // Finds the first range that starts beyond the code point; only the range before it can
    // contain the character. U+200D lands on 2028, steps back to 200B-200F and matches, while
    // U+2010 lies past 200F and does not. This needs the ranges sorted and free of overlap.
    const auto* after = std::upper_bound(
        std::begin(kInvisibleRanges), std::end(kInvisibleRanges), code_point,
        [](char32_t value, const CodeRange& range) { return value < range.first; });
    return after != std::begin(kInvisibleRanges) && code_point <= std::prev(after)->last;
}

void AppendHex(std::string& out, unsigned value, int digits) {
    static constexpr char kDigits[] = "0123456789abcdef";
    // Goes from the highest digit to the lowest, keeping leading zeros: 0x1B with two digits gives
    // "1b". Higher digits that do not fit are dropped, so callers must pass enough digits.
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += kDigits[(value >> shift) & 0xF];
}

void AppendHexEscape(std::string& out, unsigned value) {
    out += "\\x";
    AppendHex(out, value, 2);
}

// \u200e, or \U000e0001 past the first plane.
void AppendCodePointEscape(std::string& out, char32_t code_point) {
    const bool basic = code_point <= 0xFFFF;
    out += basic ? "\\u" : "\\U";
    AppendHex(out, static_cast<unsigned>(code_point), basic ? 4 : 8);
}

// Length of the valid UTF-8 sequence at the start of text and its code
// point; length 0 when the first byte starts no valid sequence (overlong
// forms and surrogates included).
std::size_t DecodeUtf8(std::string_view text, char32_t& code_point) {
    const auto byte = [&text](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    // The text must not be empty, as its first byte is read before any size check. After a result
    // of 0 the code point may hold a partial value and must be ignored.
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        code_point = lead;
        // Leads C0 and C1 are left out because they could only start overlong forms; leads above
        // F4 would pass U+10FFFF.
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code_point = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code_point = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code_point = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code_point = (code_point << 6) | (byte(i) & 0x3F);
    }
    const bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
    // The minimum catches overlong forms that the lead byte alone does not reveal: E0 80 80
    // decodes to 0, below 0x800.
    if (code_point < minimum || code_point > 0x10FFFF || surrogate) return 0;
    return length;
}

}  // namespace

std::string Utf8FromLatin1(std::string_view latin1) {
    std::string text;
    text.reserve(latin1.size() * 2);
    for (const char c : latin1) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte < 0x80) {
            text += c;
        } else {
            // The upper two bits go into the lead byte and the lower six into the second: E9
            // becomes C3 A9.
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

std::string TerminalSafe(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        char32_t code_point = 0;
        const std::size_t length = DecodeUtf8(utf8, code_point);
        if (length == 0) {
            AppendHexEscape(out, static_cast<std::uint8_t>(utf8.front()));
            // Only one byte is skipped, so decoding picks up again at the next one: C3 followed by
            // "A" gives \xc3 and then a plain A.
            utf8.remove_prefix(1);
            continue;
        }
        // The test is on the decoded code point because a C1 control takes two bytes in valid
        // UTF-8. U+0085 and a stray byte 85 both come out as \x85.
        if (code_point < kFirstPrintable || (code_point >= kDelete && code_point <= kLastC1)) {
            AppendHexEscape(out, static_cast<unsigned>(code_point));
        } else if (IsInvisible(code_point)) {
            AppendCodePointEscape(out, code_point);
        } else if (code_point == '\\') {
            out += "\\\\";
        } else {
            out.append(utf8.substr(0, length));
        }
        utf8.remove_prefix(length);
    }
    return out;
}

std::string ShownName(std::string_view name_bytes) {
    return TerminalSafe(Utf8FromLatin1(name_bytes));
}

}  // namespace devlink
