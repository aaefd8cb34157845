/*
 * Writes an as-run line as JSON and reads it back. The writer shortens long fields and replaces
 * bad bytes rather than fail, while the reader gives nothing for a line with a required field
 * missing or of the wrong type.
 */
#include "as_run_line.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "as_run_time.h"

namespace asrun {
namespace {

using Json = nlohmann::ordered_json;

// ParseLine refuses a change that is not in this list, so a new kind must be added here to be read
// back.
constexpr std::array<std::string_view, 7> kChanges = {
    kProgramChange,   kFadeToBlackChange, kStillChange,  kPipChange,
    kAutoStartChange, kAutoEndChange,     kLogFullChange};

// At most kMaxFieldBytes, never cutting a UTF-8 character in two.
std::string Bounded(const std::string& text) {
    if (text.size() <= kMaxFieldBytes) return text;
    // text[end] is the first byte dropped; if it continues a character, the cut moves back to that
    // character's start. A two-byte character at bytes 199 and 200 is left out whole, and 199
    // bytes remain.
    std::size_t end = kMaxFieldBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

std::optional<std::string> StringField(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

}  // namespace

std::string LineText(const AsRunLine& line) {
    Json json;
    // ordered_json keeps the order of insertion, so these assignments set the order of the fields
    // in the file.
    json["time"] = line.time;
    json["switcher"] = Bounded(line.switcher);
    json["change"] = line.change;
    json["value"] = Bounded(line.value);
    json["by"] = Bounded(line.by);
    json["confirmed"] = line.confirmed;
    if (!line.format.empty()) json["format"] = line.format;
    // An asker's bytes need not be UTF-8: what is not is written as U+FFFD.
    return json.dump(-1, ' ', /*ensure_ascii=*/true, Json::error_handler_t::replace) + "\n";
}

std::optional<AsRunLine> ParseLine(std::string_view text) {
    const Json json = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    // With exceptions off, text that is not JSON gives a discarded value, which is no object and
    // is refused here too.
    if (!json.is_object()) return std::nullopt;
    AsRunLine line;
    const auto time = StringField(json, "time");
    const auto switcher = StringField(json, "switcher");
    const auto change = StringField(json, "change");
    const auto value = StringField(json, "value");
    const auto by = StringField(json, "by");
    const auto confirmed = json.find("confirmed");
    if (!time || !switcher || !change || !value || !by || confirmed == json.end() ||
        !confirmed->is_boolean() || !ParseTimeText(*time) ||
        std::find(kChanges.begin(), kChanges.end(), *change) == kChanges.end()) {
        return std::nullopt;
    }
    std::string format;
    // The format may be absent, as LineText leaves out an empty one, but if present it must be a
    // string.
    if (json.contains("format")) {
        const auto given = StringField(json, "format");
        if (!given) return std::nullopt;
        format = *given;
    }
    return AsRunLine{*time, *switcher, *change, *value, *by, confirmed->get<bool>(), format};
}

}  // namespace asrun
