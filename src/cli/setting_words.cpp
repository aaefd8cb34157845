/*
 * Puts command codes and their values into words for the operator. SettingName and SettingValue
 * look in one small table first and fall back on the link's catalogue or the plain number, while
 * RequestName relies on the catalogue except for an IP address. Nothing here keeps state.
 */
#include "setting_words.h"

#include <array>
#include <cctype>
#include <span>

#include "link/command_catalogue.h"
#include "link/command_effects.h"
#include "link/value_codes.h"

namespace cli {
namespace {

using devlink::CodedValue;

constexpr CodedValue kOffOn[] = {{"off", 0}, {"on", 1}};

// The words are only a view, so the list behind them must live as long as the table.
struct Setting {
    std::uint8_t code;
    const char* name;
    std::span<const CodedValue> words;  // empty: the value is a number
};

// The count must match the rows: a spare entry would have code 0 and a null name, which
// SettingName would then turn into a string.
constexpr std::array<Setting, 7> kSettings = {{
    {devlink::CMD_OUTPUT_RESO, "output format", devlink::kOutputFormats},
    {devlink::CMD_PIP_BOR_EN, "PIP border", kOffOn},
    {devlink::CMD_PIP_BOR_COLOR, "PIP border colour", devlink::kPipBorderColors},
    {devlink::CMD_PIP_BOR_WIDTH, "PIP border width", {}},
    {devlink::CMD_PIP_SIZE, "PIP size", devlink::kPipSizes},
    {devlink::CMD_PIP_X, "PIP x", {}},
    {devlink::CMD_PIP_Y, "PIP y", {}},
}};

const Setting* FindSetting(std::uint8_t code) {
    for (const Setting& setting : kSettings) {
        if (setting.code == code) return &setting;
    }
    return nullptr;
}

std::string Lower(std::string_view text) {
    std::string lower;
    // The cast to unsigned char matters, since tolower is undefined for a negative char.
    for (const char c : text)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

}  // namespace

std::string SettingName(std::uint8_t code) {
    if (const Setting* setting = FindSetting(code)) return setting->name;
    const devlink::CommandInfo* command = devlink::FindCommand(code);
    return command != nullptr ? command->name : "code " + std::to_string(code);
}

std::string SettingValue(std::uint8_t code, unsigned value) {
    const Setting* setting = FindSetting(code);
    // The range is tested before narrowing: 257 would otherwise become 1 and read "on" for the PIP
    // border. A PIP x of 300 skips the words and is shown as "300".
    if (setting != nullptr && value <= 0xFF) {
        if (const auto word = devlink::TextOf(setting->words, static_cast<std::uint8_t>(value))) {
            return Lower(*word);
        }
    }
    return std::to_string(value);
}

std::string RequestName(const DeviceRequest& request) {
    // The length test guards the four indexes; a shorter payload falls through to the catalogue's
    // name.
    if (request.code == devlink::CMD_SET_IP && request.payload.size() >= 4) {
        return "SET IP " + std::to_string(request.payload[0]) + "." +
               std::to_string(request.payload[1]) + "." + std::to_string(request.payload[2]) + "." +
               std::to_string(request.payload[3]);
    }
    devlink::OperatorRequest named{request.code, std::nullopt};
    // Only a payload of exactly one byte is an argument; with any other length the request is
    // named without one.
    if (request.payload.size() == 1) named.argument = request.payload[0];
    return devlink::NameOf(named);
}

}  // namespace cli
