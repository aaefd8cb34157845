/*
 * Searches a value table from the front, so the first matching row wins, and reports a miss as
 * nullopt. Codes must match exactly, texts only loosely; the way from code to text goes through
 * the row lookup.
 */
#include "value_codes.h"

#include <algorithm>
#include <cctype>

namespace devlink {
namespace {

bool SameIgnoringCaseAndBlanks(std::string_view a, std::string_view b) {
    // Gives the next non-blank character in lower case and steps past it, or -1 at the end, which
    // no character yields. So "IN 1" equals "in1", while "IN 1" and "IN" part where '1' meets -1.
    const auto next = [](std::string_view s, std::size_t& i) {
        while (i < s.size() && s[i] == ' ') ++i;
        return i < s.size() ? std::tolower(static_cast<unsigned char>(s[i++])) : -1;
    };
    std::size_t i = 0, j = 0;
    for (;;) {
        const int x = next(a, i), y = next(b, j);
        if (x != y) return false;
        if (x < 0) return true;
    }
}

}  // namespace

std::optional<std::uint8_t> CodeOf(std::span<const CodedValue> table, std::string_view text) {
    const auto found = std::find_if(table.begin(), table.end(), [text](const CodedValue& v) {
        return SameIgnoringCaseAndBlanks(v.text, text);
    });
    if (found == table.end()) return std::nullopt;
    return found->code;
}

std::optional<std::string_view> TextOf(std::span<const CodedValue> table, std::uint8_t code) {
    const auto index = IndexOfCode(table, code);
    if (!index) return std::nullopt;
    return table[*index].text;
}

std::optional<std::size_t> IndexOfCode(std::span<const CodedValue> table, std::uint8_t code) {
    const auto found = std::find_if(table.begin(), table.end(),
                                    [code](const CodedValue& v) { return v.code == code; });
    if (found == table.end()) return std::nullopt;
    return static_cast<std::size_t>(found - table.begin());
}

}  // namespace devlink
