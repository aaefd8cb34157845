/*
 * Turns scene text into a Scene and back, with the settings table deciding which keys exist and
 * what they take. Reading feeds the parser's events to SceneReader, which checks each value as it
 * arrives, so the caller gets either a complete Scene or a single SceneError. The reader follows
 * the current line through a reference shared with the input iterators, and so can name a fault's
 * line without a parsed tree. Writing walks the table and puts out only the settings held, undoing
 * the offset and wording that reading applies.
 */
#include "scene_file.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "file_lines.h"
#include "link/command_catalogue.h"
#include "link/terminal_text.h"

namespace scene {
namespace {

using Json = nlohmann::ordered_json;

// Counted in bytes, not characters, for the switcher and saved texts alike.
constexpr std::size_t kMaxInformationBytes = 256;
constexpr int kJsonIndent = 2;

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The parameter is unsigned char because tolower is undefined for negative values, which a
    // plain char above 127 may have.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// "small, medium or large"; "a number from 1 to 3".
std::string WhatItTakes(const SceneSetting& setting) {
    if (setting.words.empty()) {
        const devlink::CommandEffect& effect = *devlink::FindEffect(setting.code);
        // Both bounds are shifted, so the message speaks in written numbers: a record's low bound
        // of 0 with an offset of 1 reads "from 1".
        const int offset = ShownOffset(setting);
        return "a number from " + std::to_string(effect.low + offset) + " to " +
               std::to_string(effect.high + offset);
    }
    std::string text;
    for (std::size_t i = 0; i < setting.words.size(); ++i) {
        // Of three words, the second follows a comma and the last follows "or".
        if (i > 0) text += i + 1 == setting.words.size() ? " or " : ", ";
        text += Lower(setting.words[i].text);
    }
    return text;
}

// On and off may be written true and false.
bool TakesBooleans(const SceneSetting& setting) {
    return setting.toggles || setting.code == devlink::CMD_PIP ||
           setting.code == devlink::CMD_PIP_BOR_EN;
}

// The parser's events, checked as they come: the first fault stops it.
class SceneReader final : public nlohmann::json_sax<Json> {
  public:
    // Keeps a reference, not a copy, so the counter must outlive the reader and is read afresh at
    // each event.
    explicit SceneReader(const int& line) : line_(line) {}

    std::optional<SceneError> error;
    Scene scene;
    bool version_seen = false;

    bool null() override { return Value(Given::Other()); }
    bool boolean(bool value) override { return Value(Given::Boolean(value)); }
    bool number_integer(number_integer_t value) override {
        // A negative number is refused as a wrong kind; converted to unsigned it would become a
        // huge one.
        return value < 0 ? Value(Given::Other()) : Value(Given::Number(std::uint64_t(value)));
    }
    bool number_unsigned(number_unsigned_t value) override { return Value(Given::Number(value)); }
    bool number_float(number_float_t, const string_t&) override { return Value(Given::Other()); }
    bool string(string_t& value) override { return Value(Given::Text(value)); }
    bool binary(binary_t&) override { return Value(Given::Other()); }
    bool start_object(std::size_t) override {
        // The depth is tested before it grows: the outermost object passes and one inside it is
        // refused.
        if (depth_++ == 0) return true;
        return Refuse("a scene holds no groups: one setting a key");
    }
    bool end_object() override {
        --depth_;
        // Kept for a missing version, which is known only after the object closes.
        end_line_ = line_;
        return true;
    }
    bool start_array(std::size_t) override {
        return Refuse(depth_ == 0 ? "a scene is one object: { ... }"
                                  : "a scene holds no lists: one setting a key");
    }
    bool end_array() override { return true; }
    bool key(string_t& key) override {
        key_ = key;
        key_line_ = line_;
        // JSON parsers let a repeated key through, and the later value would silently replace the
        // earlier. The key's line is already noted, so the message points at the repetition.
        if (!seen_.insert(key).second) return Refuse("\"" + ShownKey(key) + "\" given twice");
        return true;
    }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        error = SceneError{0, "not JSON: " + ParserReason(ex.what())};
        position_ = position;
        return false;
    }

    std::size_t error_position() const { return position_; }
    int end_line() const { return end_line_; }

  private:
    // One shape for every kind of JSON value, so that a single function does the checking.
    struct Given {
        enum class Kind { kText, kNumber, kBoolean, kOther } kind;
        std::string text;
        std::uint64_t number = 0;
        static Given Text(std::string text) { return {Kind::kText, std::move(text), 0}; }
        static Given Number(std::uint64_t n) { return {Kind::kNumber, {}, n}; }
        static Given Boolean(bool b) { return {Kind::kBoolean, {}, b ? 1u : 0u}; }
        static Given Other() { return {Kind::kOther, {}, 0}; }
    };

    bool Refuse(std::string reason) {
        // A value may stand on a later line than its key, so the key's line is preferred; before
        // any key there is only the current line. Returning false stops the parser.
        error = SceneError{key_line_ > 0 ? key_line_ : line_, std::move(reason)};
        return false;
    }

    bool Value(const Given& given) {
        // Reached by a bare value, such as a text consisting of just 5.
        if (depth_ == 0) return Refuse("a scene is one object: { ... }");
        if (key_ == "version") {
            version_seen = true;
            if (given.kind != Given::Kind::kNumber) return Refuse("version is a number");
            // The version may come anywhere in the object, so settings before it have already been
            // checked and stored by now.
            if (given.number != kSceneFileVersion) {
                return Refuse("version " + std::to_string(given.number) +
                              " is not one this program reads (" +
                              std::to_string(kSceneFileVersion) + ")");
            }
            return true;
        }
        if (key_ == "switcher" || key_ == "saved") {
            if (given.kind != Given::Kind::kText || given.text.size() > kMaxInformationBytes) {
                return Refuse(key_ + " is a text of at most " +
                              std::to_string(kMaxInformationBytes) + " bytes");
            }
            (key_ == "switcher" ? scene.switcher : scene.saved) = given.text;
            return true;
        }
        const SceneSetting* setting = FindSetting(key_);
        if (setting == nullptr) return Refuse("unknown key \"" + ShownKey(key_) + "\"");
        const std::optional<std::uint16_t> value = SettingValue(*setting, given);
        if (!value) return Refuse(key_ + " takes " + WhatItTakes(*setting));
        SetValue(*setting, scene.values, *value);
        scene.held.set(IndexOf(*setting));
        return true;
    }

    static std::optional<std::uint16_t> SettingValue(const SceneSetting& setting,
                                                     const Given& given) {
        if (setting.words.empty()) {
            const std::uint64_t offset = ShownOffset(setting);
            // A number below the offset is refused before the subtraction, which is unsigned and
            // would wrap: 0 with an offset of 1 has no record value.
            if (given.kind != Given::Kind::kNumber || given.number < offset) return std::nullopt;
            const std::uint64_t value = given.number - offset;
            // Checked at full width first, since 65536 cut to 16 bits would become 0.
            if (value > 0xFFFF || !Valid(setting, static_cast<std::uint16_t>(value))) {
                return std::nullopt;
            }
            return static_cast<std::uint16_t>(value);
        }
        std::optional<std::uint8_t> code;
        if (given.kind == Given::Kind::kText) code = devlink::CodeOf(setting.words, given.text);
        // A word that is a number ("pgm": 3, "pip-width": 4) may be written as one.
        if (given.kind == Given::Kind::kNumber && given.number <= 0xFF) {
            // The number is matched as a word, not taken as a code: 3 selects the entry whose text
            // is "3", whatever code that has.
            code = devlink::CodeOf(setting.words, std::to_string(given.number));
        }
        if (given.kind == Given::Kind::kBoolean && TakesBooleans(setting)) {
            // Stores 1 for true and 0 for false directly, without a lookup in the words.
            code = static_cast<std::uint8_t>(given.number);
        }
        if (!code) return std::nullopt;
        return *code;
    }

    const int& line_;
    int depth_ = 0;
    std::string key_;
    int key_line_ = 0;
    int end_line_ = 1;
    std::size_t position_ = 0;
    std::set<std::string> seen_;
};

}  // namespace

std::variant<Scene, SceneError> ReadScene(std::string_view text) {
    if (text.size() > kMaxSceneFileBytes) {
        return SceneError{
            0, "longer than " + std::to_string(kMaxSceneFileBytes) + " bytes: no scene is"};
    }
    // The parser takes a NUL byte for the end of its input: what follows
    // would go unread.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        return SceneError{LineAt(text, nul), "a NUL byte: a scene is text"};
    }
    // Starts at 1, so a line of 0 in an error can only mean unknown.
    int line = 1;
    SceneReader reader(line);
    const LineCountingIterator begin(text.data(), text.data(), &line);
    const LineCountingIterator end(text.data(), text.data() + text.size(), &line);
    // The result can be ignored: each event that returns false has set the reader's error first.
    Json::sax_parse(begin, end, &reader);
    if (reader.error) {
        SceneError error = *reader.error;
        if (error.line == 0) error.line = LineAt(text, reader.error_position());
        return error;
    }
    if (!reader.version_seen)
        return SceneError{reader.end_line(), "no version: a scene says \"version\": 1"};
    // A version alone is enough: the scene then holds no settings.
    return reader.scene;
}

std::string WriteScene(const Scene& scene) {
    // The ordered JSON type keeps insertion order, so the version comes first and the settings
    // follow in table order.
    Json json = Json::object();
    json["version"] = kSceneFileVersion;
    if (!scene.switcher.empty()) json["switcher"] = scene.switcher;
    if (!scene.saved.empty()) json["saved"] = scene.saved;
    for (const SceneSetting& setting : kSceneSettings) {
        if (!scene.Holds(setting)) continue;
        const std::uint16_t value = ValueOf(setting, scene.values);
        if (setting.words.empty()) {
            // Reverses the reader's subtraction: a record value of 0 with an offset of 1 is
            // written 1.
            json[setting.key] = value + ShownOffset(setting);
        } else {
            json[setting.key] = WrittenValue(setting, value);
        }
    }
    // Bytes that are not valid UTF-8 are replaced; the default handler would throw.
    return json.dump(kJsonIndent, ' ', /*ensure_ascii=*/true, Json::error_handler_t::replace) +
           '\n';
}

std::string WrittenValue(const SceneSetting& setting, std::uint16_t value) {
    // A word made of digits is written as a text, "3" rather than 3; the reader takes either.
    return setting.words.empty() ? ShownValue(setting, value) : Lower(ShownValue(setting, value));
}

std::string Describe(const SceneError& error) {
    if (error.line == 0) return error.reason;
    return "line " + std::to_string(error.line) + ": " + error.reason;
}

}  // namespace scene
