#include "report.h"

#include <cstdio>
#include <iomanip>

#include "link/value_codes.h"

namespace cli {
namespace {

using devlink::SwitcherAllData;

// Meaning of a field's value, where the device gives it one.
std::string Meaning(const char* field, std::uint8_t value, const SwitcherAllData& state) {
    using namespace devlink;
    const std::string_view name = field;
    std::optional<std::string_view> text;
    if (name == "pgmCh" || name == "pvwCh") text = TextOf(kVideoSources, value);
    if (name == "AudioType") text = TextOf(kAudioModes, value);
    if (name == "AudioCh1" || name == "AudioCh2") text = TextOf(kAudioSources, value);
    if (name == "TransType") text = TextOf(kTransitionTypes, value);
    if (name == "WipeType") text = TextOf(kWipeDirections, value);
    if (name == "PIP_Bor_Color") text = TextOf(kPipBorderColors, value);
    if (name == "PIP_Size") text = TextOf(kPipSizes, value);
    if (name == "Rate") text = TextOf(kRates, value);
    if (name == "outputReso") text = TextOf(kOutputFormats, value);
    if (name == "FTB" || name == "PIP_State" || name == "StillState" || name == "PIP_Bor_En") {
        text = value == 1 ? "on" : value == 0 ? "off" : std::optional<std::string_view>{};
    }
    if (name == "PIP_Rect_X_L")
        return "x = " + std::to_string(PipPosition(state.PIP_Rect_X_H, value));
    if (name == "PIP_Rect_Y_L")
        return "y = " + std::to_string(PipPosition(state.PIP_Rect_Y_H, value));
    return text ? std::string(*text) : std::string();
}

}  // namespace

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + '"';
}

void PrintDevices(std::ostream& out, const std::vector<FoundDevice>& devices, bool json) {
    if (json) {
        out << '[';
        for (std::size_t i = 0; i < devices.size(); ++i) {
            const FoundDevice& d = devices[i];
            out << (i ? ",\n " : "") << "{\"index\": " << d.index
                << ", \"name\": " << JsonString(d.name)
                << ", \"address\": " << JsonString(devlink::IpTextOf(d.record))
                << ", \"type\": " << int(d.record.devType) << ", \"id\": " << int(d.record.devId)
                << ", \"variant\": " << int(d.record.devVariant) << '}';
        }
        out << "]\n";
        return;
    }
    out << "index  name                  address          type  id    variant\n";
    for (const FoundDevice& d : devices) {
        char identity[32];
        std::snprintf(identity, sizeof identity, "0x%02X  0x%02X  0x%02X", d.record.devType,
                      d.record.devId, d.record.devVariant);
        out << std::left << std::setw(7) << d.index << std::setw(22) << d.name << std::setw(17)
            << devlink::IpTextOf(d.record) << identity << '\n';
    }
}

void PrintState(std::ostream& out, const SwitcherAllData& state, bool json) {
    if (json) out << '{';
    bool first = true;
    for (const devlink::SwitcherField& field : devlink::kSwitcherFields) {
        const std::uint8_t value = state.*field.member;
        const std::string meaning = Meaning(field.name, value, state);
        if (json) {
            out << (first ? "" : ",\n ") << JsonString(field.name) << ": {\"value\": " << int(value)
                << ", \"meaning\": " << JsonString(meaning) << '}';
        } else {
            out << std::left << std::setw(15) << field.name << std::right << std::setw(4)
                << int(value) << (meaning.empty() ? "" : "  ") << meaning << '\n';
        }
        first = false;
    }
    if (json) out << "}\n";
}

}  // namespace cli
