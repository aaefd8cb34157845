/*
 * Turns one line of text into a command, an error, or neither for a blank line or comment.
 * ParseFrontPanelLine cuts the line into words and hands them to Parse, which picks the command by
 * its first word and checks the argument count before reading any argument. Nothing is applied
 * here and no state is kept between lines.
 */
#include "front_panel.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

#include "link/command_catalogue.h"
#include "link/value_codes.h"

namespace sim {
namespace {

using Kind = FrontPanelCommand::Kind;

// No command takes more than three words; a fourth is already an error, so
// splitting stops there.
constexpr std::size_t kTooManyWords = 4;

// The words are views into the line, so they are valid only as long as the text behind it.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size() && words.size() < kTooManyWords) {
        const auto blank = [](char c) { return c == ' ' || c == '\t'; };
        while (i < line.size() && blank(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !blank(line[i])) ++i;
        // Trailing blanks leave an empty stretch here, which is not a word.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Decimal, or hexadecimal with a 0x prefix, 0-255.
std::optional<std::uint8_t> ByteValue(std::string_view text) {
    int base = 10;
    // A bare "0x" is too short to count as a prefix; it is read as decimal, stops at the x and is
    // refused.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // from_chars stops at the first character that does not fit, so the end must be checked too:
    // "12a" would otherwise pass as 12. "0xFF" gives 255, while "256" is refused.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > 255) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(value);
}

// The program and preview rows take 1-4 and BAR, whose code is 9.
std::optional<std::uint8_t> Source(std::string_view text) {
    if (const auto code = devlink::CodeOf(devlink::kVideoSources, text)) return code;
    const auto number = ByteValue(text);
    // The number has to be a code in the source table, not just a byte: "9" is taken as BAR, "5"
    // is refused.
    if (number && devlink::IndexOfCode(devlink::kVideoSources, *number)) return number;
    return std::nullopt;
}

// The result points into the field table, not at the name, so a command can keep it after the line
// is gone.
const devlink::SwitcherField* FieldNamed(std::string_view name) {
    const auto found =
        std::find_if(devlink::kSwitcherFields.begin(), devlink::kSwitcherFields.end(),
                     [name](const devlink::SwitcherField& field) { return field.name == name; });
    return found == devlink::kSwitcherFields.end() ? nullptr : &*found;
}

std::string Joined(const std::vector<std::string_view>& words) {
    std::string text;
    for (const std::string_view word : words) {
        if (!text.empty()) text += ' ';
        text += word;
    }
    return text;
}

ParsedPanelLine Refused(std::string error) {
    return {std::nullopt, std::move(error)};
}

// Needs at least one word, which the caller ensures; with none, words[0] would be out of range and
// the argument count would wrap.
ParsedPanelLine Parse(const std::vector<std::string_view>& words) {
    struct Key {
        std::string_view word;
        std::uint8_t code;
    };
    static constexpr std::array<Key, 3> kPlainKeys = {
        {{"cut", devlink::CMD_CUT}, {"auto", devlink::CMD_AUTO}, {"ftb", devlink::CMD_FTB}}};

    const std::string_view verb = words[0];
    const std::size_t arguments = words.size() - 1;
    FrontPanelCommand command;
    // Copied rather than viewed, since the command may outlive the line. Runs of blanks shrink to
    // one: "set  x   5" becomes "set x 5".
    command.text = Joined(words);
    for (const Key& key : kPlainKeys) {
        if (verb != key.word) continue;
        if (arguments != 0) return Refused(std::string(verb) + " takes no argument");
        command.press.code = key.code;
        return {command, {}};
    }
    if (verb == "pgm" || verb == "pvw") {
        const auto source = arguments == 1 ? Source(words[1]) : std::nullopt;
        if (!source) return Refused(std::string(verb) + " takes one source: 1, 2, 3, 4 or bar");
        command.press.code = verb == "pgm" ? devlink::CMD_PGM : devlink::CMD_PVW;
        command.press.payload = {*source};
        return {command, {}};
    }
    if (verb == "set") {
        if (arguments != 2) return Refused("set takes a field name and a value 0-255");
        command.kind = Kind::kSet;
        command.field = FieldNamed(words[1]);
        if (command.field == nullptr) return Refused("no state field of that name");
        const auto value = ByteValue(words[2]);
        if (!value) return Refused("set takes a value 0-255 (or 0x00-0xFF)");
        command.value = *value;
        return {command, {}};
    }
    if (verb == "silent") {
        if (arguments != 1 || (words[1] != "on" && words[1] != "off")) {
            return Refused("silent takes on or off");
        }
        command.kind = Kind::kSilent;
        command.silent = words[1] == "on";
        return {command, {}};
    }
    if (verb == "device") {
        if (arguments != 1) return Refused("device takes a device name or all");
        command.kind = Kind::kDevice;
        // For "all" the name stays empty, which stands for every device.
        if (words[1] != "all") command.device = std::string(words[1]);
        return {command, {}};
    }
    return Refused("unknown command");
}

}  // namespace

ParsedPanelLine ParseFrontPanelLine(std::string_view line) {
    // Dropped before splitting, as a carriage return is not a blank and would stick to the last
    // word, making "cut\r" unknown.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string_view> words = Words(line);
    // Tested before the word count, so a comment may have any number of words.
    if (words.empty() || words[0].starts_with('#')) return {};
    // Words stops at four, so equality also catches longer lines.
    if (words.size() == kTooManyWords) return Refused("too many words");
    return Parse(words);
}

std::string ShownControlText(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string shown;
    for (const char c : text) {
        // char may be signed; without the cast, bytes from 80 up would be negative and index
        // outside the digits. Byte E9 is shown as \xE9.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            shown += c;
        } else {
            shown += "\\x";
            shown += kDigits[byte >> 4];
            shown += kDigits[byte & 0x0F];
        }
    }
    return shown;
}

}  // namespace sim
